/*
 * Saves the current directory before switching, and switches back through an error code, since a
 * throw from the destructor would end the process.
 */
#include "image/CurrentDirectoryGuard.h"

#include <boost/filesystem/operations.hpp>
#include <boost/system/error_code.hpp>

CurrentDirectoryGuard::CurrentDirectoryGuard(boost::filesystem::path newDirectory)
    : savedDirectory(boost::filesystem::current_path()) {
  boost::filesystem::current_path(newDirectory);
}

CurrentDirectoryGuard::~CurrentDirectoryGuard() {
  boost::system::error_code ignored;
  boost::filesystem::current_path(savedDirectory, ignored);
}
