#!/usr/bin/env bash
# Installs a build into a temporary prefix, moves the prefix elsewhere and
# checks that the moved tree serves a host: the library's SONAME and exports,
# the host program's run path, and two hosts built outside the tree (one with
# find_package, one with pkg-config) that print what manifest-host prints.
#   check_install.sh BUILD_DIR COLLECTION_FILE CXX BINDIR LIBDIR INCLUDEDIR [CXXFLAGS [LDFLAGS]]
# CXXFLAGS and LDFLAGS (one word list each) are what the build itself was
# compiled and linked with, such as its sanitizer options.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage="usage: check_install.sh BUILD_DIR COLLECTION_FILE CXX BINDIR LIBDIR INCLUDEDIR [CXXFLAGS [LDFLAGS]]"
build_dir=${1:?$usage}
collection=${2:?$usage}
cxx=${3:?$usage}
bindir=${4:?$usage}
libdir=${5:?$usage}
includedir=${6:?$usage}
cxxflags=${7:-}
ldflags=${8:-}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
scratch=$(cd "$scratch" && pwd -P)

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs a command with its output kept back unless it fails.
quiet() {
  local log=$scratch/log
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    fail "$*"
  fi
}

quiet cmake --install "$build_dir" --prefix "$scratch/installed"
# Nothing of the installed tree may depend on where it was installed.
mv "$scratch/installed" "$scratch/prefix"
prefix=$scratch/prefix
unset LD_LIBRARY_PATH

lib=$prefix/$libdir/libmanifestmanager.so
[ "$(readlink "$lib")" = libmanifestmanager.so.1 ] || fail "$lib is not a link to libmanifestmanager.so.1"
[ "$(readlink "$lib.1")" = libmanifestmanager.so.1.0.0 ] ||
  fail "$lib.1 is not a link to libmanifestmanager.so.1.0.0"
[ -f "$lib.1.0.0" ] || fail "$lib.1.0.0 is missing"
soname=$(readelf -d "$lib.1.0.0" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ "$soname" = libmanifestmanager.so.1 ] || fail "SONAME is '$soname'"
quiet "$here/../check_exports.sh" "$lib.1.0.0"

[ "$(ls "$prefix/$includedir")" = ManifestManager.h ] ||
  fail "$prefix/$includedir holds $(ls "$prefix/$includedir")"

manifest_host=$prefix/$bindir/manifest-host
runpath=$(readelf -d "$manifest_host" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
expected_runpath="\$ORIGIN/$(realpath -m --relative-to="$prefix/$bindir" "$prefix/$libdir")"
[ "$runpath" = "$expected_runpath" ] ||
  fail "run path of manifest-host is '$runpath', not '$expected_runpath'"

# Fails unless the program loads the library of the moved prefix.
check_loads_installed_library() {
  local loaded
  loaded=$(ldd "$1" | sed -n 's/.*libmanifestmanager\.so\.1 => \([^ ]*\).*/\1/p')
  [ "$(realpath "$loaded")" = "$(realpath "$lib.1.0.0")" ] ||
    fail "$1 loads the library from '$loaded'"
}
check_loads_installed_library "$manifest_host"

expected=$scratch/manifest-host.out
"$manifest_host" "$collection" >"$expected" || fail "manifest-host failed on $collection"
[ "$(wc -l <"$expected")" -eq 5 ] || fail "manifest-host printed: $(cat "$expected")"

# Fails unless the host program prints what manifest-host printed.
check_host_answers() {
  local host=$1
  check_loads_installed_library "$host"
  "$host" "$collection" >"$scratch/host.out" || fail "$host failed on $collection"
  cmp "$expected" "$scratch/host.out" ||
    fail "$host printed otherwise than manifest-host: $(diff "$expected" "$scratch/host.out")"
}

# A host built with find_package: the package accepts the versions of its own
# major version no newer than itself and turns away the others.
configure_cmake_host() {
  cmake -S "$here/host" -B "$scratch/cmake-host-$1" -DMM_WANTED_VERSION="$1" \
    -DMM_INSTALLED_INCLUDE_DIR="$prefix/$includedir" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
}
for version in 0.9 2; do
  if configure_cmake_host "$version" >"$scratch/log" 2>&1; then
    fail "find_package(ManifestManager $version) accepted version 1.0.0"
  fi
done
quiet configure_cmake_host 1.0
quiet cmake --build "$scratch/cmake-host-1.0"
check_host_answers "$scratch/cmake-host-1.0/host"

# A host built with pkg-config's flags alone, with a run path to the library.
export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
[ "$(pkg-config --modversion manifestmanager)" = 1.0.0 ] || fail "pkg-config version"
pc_flags=$(pkg-config --cflags --libs manifestmanager)
read -r -a words <<<"$pc_flags"
if ! [[ ${#words[@]} -eq 3 && ${words[0]} == -I* && ${words[1]} == -L* &&
        ${words[2]} == -lmanifestmanager &&
        $(realpath "${words[0]#-I}") == "$prefix/$includedir" &&
        $(realpath "${words[1]#-L}") == "$prefix/$libdir" ]]; then
  fail "pkg-config gives '$pc_flags'"
fi
pc_libdir=$(pkg-config --variable=libdir manifestmanager)
# shellcheck disable=SC2086 # the flags are word lists
quiet "$cxx" -std=c++17 -Wall -Wextra -Werror $cxxflags -o "$scratch/pkg-config-host" \
  "$here/host/host.cpp" $pc_flags "-Wl,-rpath,$pc_libdir" $ldflags
check_host_answers "$scratch/pkg-config-host"
echo "installed tree serves find_package and pkg-config hosts"
