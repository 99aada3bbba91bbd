// Applying one permission set to a whole deployment image tree.
#ifndef MANIFESTMANAGER_IMAGE_PERMISSIONS_H
#define MANIFESTMANAGER_IMAGE_PERMISSIONS_H

#include <boost/filesystem/file_status.hpp>
#include <boost/filesystem/path.hpp>

// Applies `prms` to every entry below `dir` with
// boost::filesystem::permissions, `dir` itself left as it is: the mode bits
// as given, or added to (add_perms) or removed from (remove_perms) each
// entry's own; both flags together change nothing. Symbolic links are left as
// they are: they have no mode of their own, and following them would change
// what they reach, possibly outside the tree.
//
// Returns false at the first entry where applying failed, leaving the entries
// after it untouched; true otherwise, also when `dir` cannot be listed.
// Raises boost::filesystem::filesystem_error when a subdirectory cannot be
// opened.
bool SetPermissions(const boost::filesystem::path& dir, boost::filesystem::perms prms);

#endif  // MANIFESTMANAGER_IMAGE_PERMISSIONS_H
