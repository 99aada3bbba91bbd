// Where the paths handed to the image operations lie in the file system, so
// that an operation can resolve them once and tell whether two trees overlap.
#ifndef MANIFESTMANAGER_IMAGE_PATHLOCATION_H
#define MANIFESTMANAGER_IMAGE_PATHLOCATION_H

#include <boost/filesystem/path.hpp>

// `path` made absolute against the current directory. The empty path stays
// empty, so that it still names nothing. Raises
// boost::filesystem::filesystem_error when a relative path is given and the
// current directory cannot be read.
boost::filesystem::path ResolveAgainstCurrent(const boost::filesystem::path& path);

// The entry that an absolute path reaches, every symbolic link on the way
// followed, in normal form; where that cannot be worked out, the path's
// lexically normal form.
boost::filesystem::path ResolveFully(const boost::filesystem::path& absolutePath);

// The place that an absolute path names in its parent directory: the links of
// the parent resolved, a link at the last element not followed, since removing
// that entry removes the link alone. A last element of ".", ".." or a trailing
// separator names the directory itself and is resolved like ResolveFully.
boost::filesystem::path PlaceOf(const boost::filesystem::path& absolutePath);

// True when `inner` is `outer` or lies below it, comparing the elements of the
// two normal forms one by one ("/a/bc" does not lie below "/a/b"). The empty
// path holds nothing and lies nowhere.
bool IsWithin(const boost::filesystem::path& inner, const boost::filesystem::path& outer);

#endif  // MANIFESTMANAGER_IMAGE_PATHLOCATION_H
