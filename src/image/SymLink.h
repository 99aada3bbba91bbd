// Placing a symbolic link with a relative link text into a deployment image.
#ifndef MANIFESTMANAGER_IMAGE_SYMLINK_H
#define MANIFESTMANAGER_IMAGE_SYMLINK_H

#include <boost/filesystem/path.hpp>
#include <ostream>

// Makes `link` a symbolic link to `target` whose link text is the target
// relative to the link's directory, and returns true. Relative `link` and
// `target` are taken against the current directory at the call.
//
// Returns true at once, changing nothing, when `link` already reaches the
// same file or directory as `target`. Otherwise creates the link's missing
// parent directories, removes whatever stands at the link's place (a whole tree
// when the target is a directory; a file, a link or an empty directory when it
// is not) and creates the link there. A failed creation after a removal leaves
// neither. A link at the link's place whose target is missing counts as no
// entry: it is not removed, and creating the link then fails on the name it
// takes ("File exists").
//
// Each failure writes one message to `err`, naming the paths as given, with no
// line break and no flush, and returns false:
//   "Target not found: T. E"            the target does not exist
//   "Link and target are the same: L"   the two paths have the same text
//   "Target lies inside the entry to be replaced: L -> T"
//                                       nothing is removed
//   "Failed to create directory: P. E"  the link's parent could not be made
//   "Failed to get relative path: T. E"
//   "CreateSymLink failed: L -> T. E"   creating the link failed, also for a
//                                       link path ending in "." or ".." and
//                                       for a stale link at the link's place
// where E is the error's text.
//
// The link's parent is the process's current directory while the link is
// made; the previous one is current again on every way out. Raises
// boost::filesystem::filesystem_error when the current directory cannot be
// read or changed, or when the entry at the link's place cannot be examined
// (for a reason other than its absence, such as a loop of links).
bool CreateSymLink(const boost::filesystem::path& link, const boost::filesystem::path& target,
                   std::ostream& err);

#endif  // MANIFESTMANAGER_IMAGE_SYMLINK_H
