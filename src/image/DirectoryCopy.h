// Replacing a directory of a deployment image by a recursive copy of another.
#ifndef MANIFESTMANAGER_IMAGE_DIRECTORYCOPY_H
#define MANIFESTMANAGER_IMAGE_DIRECTORYCOPY_H

#include <boost/filesystem/path.hpp>
#include <ostream>

// Removes `destination` with everything below it, makes it again as an empty
// directory (with any missing ancestors) and copies every entry below `source`
// into it, then returns true. Relative paths are taken against the current
// directory at the call. Each entry is copied as what it is: a symbolic link
// is made again with the same link text (never followed), a directory is made
// empty with the source directory's permissions and filled by the walk, a
// regular file is copied; any other kind of entry fails. A `source` that is
// not a directory copies nothing. A `destination` that is a link whose target
// is missing counts as no entry: it is not removed, and making the destination
// then fails on its name ("File exists").
//
// Each failure writes one message to `err`, naming the paths as given, with no
// line break and no flush, and returns false:
//   "File not found: S"                 nothing is changed
//   "Source and destination overlap: S -> D"
//                                       one tree holds the other (or they are
//                                       the same); nothing is changed
//   "Failed to create directory: D. E"
//   "Failed to copy: S/x -> D/x. E"     the entries copied before stay
// where E is the error's text.
//
// The destination's parent is the process's current directory while the
// entries are copied; the previous one is current again on every way out.
// Raises boost::filesystem::filesystem_error when the current directory
// cannot be read or changed, or when a subdirectory of the source cannot be
// opened.
bool CopyDirectory(const boost::filesystem::path& source,
                   const boost::filesystem::path& destination, std::ostream& err);

#endif  // MANIFESTMANAGER_IMAGE_DIRECTORYCOPY_H
