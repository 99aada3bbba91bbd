/*
 * Counts the entries of a tree walk that do not resolve to directories.
 */
#include "image/FileCount.h"

#include <boost/filesystem/operations.hpp>
#include <boost/system/error_code.hpp>

#include "image/TreeWalk.h"

int CountFiles(const boost::filesystem::path& dir) {
  int count = 0;
  WalkTree(dir, UnreadableDirectory::kPassOver,
           [&count](const boost::filesystem::directory_entry& entry) {
             boost::system::error_code ec;
             // A failed status is not a directory either, so a broken link adds one.
             if (!boost::filesystem::is_directory(boost::filesystem::status(entry.path(), ec))) {
               ++count;
             }
             return true;
           });
  return count;
}
