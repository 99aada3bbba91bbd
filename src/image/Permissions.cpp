/*
 * Changes the modes of a tree's entries in one walk that the first failure ends.
 */
#include "image/Permissions.h"

#include <boost/filesystem/operations.hpp>
#include <boost/system/error_code.hpp>

#include "image/TreeWalk.h"

bool SetPermissions(const boost::filesystem::path& dir, boost::filesystem::perms prms) {
  return WalkTree(dir, UnreadableDirectory::kRaise,
                  [prms](const boost::filesystem::directory_entry& entry) {
                    boost::system::error_code ec;
                    // Returning true here passes over the link and lets the walk go on.
                    if (boost::filesystem::is_symlink(entry.symlink_status(ec))) return true;
                    boost::filesystem::permissions(entry.path(), prms, ec);
                    return !ec;
                  });
}
