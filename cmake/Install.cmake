# What `cmake --install` puts in place for a host program: the shared library
# with its version links, the public header, the host program, a CMake package
# (find_package(ManifestManager) gives ManifestManager::ManifestManager) and a
# pkg-config file. The library's dependencies stay private to it, so neither
# the package nor the pkg-config file names them. Every installed path is
# relative to the prefix, so the installed tree can be moved as a whole.
include(CMakePackageConfigHelpers)

set(MM_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ManifestManager)
set(MM_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(TARGETS manifestmanager EXPORT ManifestManagerTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/ManifestManager.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

if(TARGET manifest-host)
  # The host program finds the library beside its own folder wherever the
  # tree is installed.
  file(RELATIVE_PATH MM_BIN_TO_LIB ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
  set_target_properties(manifest-host PROPERTIES INSTALL_RPATH "$ORIGIN/${MM_BIN_TO_LIB}")
  install(TARGETS manifest-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(EXPORT ManifestManagerTargets NAMESPACE ManifestManager::
        DESTINATION ${MM_CMAKE_PACKAGE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/ManifestManagerConfig.cmake.in
  ${PROJECT_BINARY_DIR}/ManifestManagerConfig.cmake
  INSTALL_DESTINATION ${MM_CMAKE_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ManifestManagerConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ManifestManagerConfig.cmake
              ${PROJECT_BINARY_DIR}/ManifestManagerConfigVersion.cmake
        DESTINATION ${MM_CMAKE_PACKAGE_DIR})

# The pkg-config file finds the prefix from its own folder.
file(RELATIVE_PATH MM_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" MM_PC_TO_PREFIX "${MM_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/manifestmanager.pc.in
               ${PROJECT_BINARY_DIR}/manifestmanager.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/manifestmanager.pc DESTINATION ${MM_PKGCONFIG_DIR})
