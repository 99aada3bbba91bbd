// The walk over every entry below a directory that the image operations share.
#ifndef MANIFESTMANAGER_IMAGE_TREEWALK_H
#define MANIFESTMANAGER_IMAGE_TREEWALK_H

#include <boost/filesystem/directory.hpp>
#include <boost/filesystem/path.hpp>
#include <functional>

// What the walk does at a subdirectory that cannot be opened.
enum class UnreadableDirectory {
  kRaise,     // boost::filesystem::filesystem_error leaves the walk
  kPassOver,  // the subdirectory is yielded but not entered; the walk goes on
};

// Returns false to end the walk early.
using TreeVisitor = std::function<bool(const boost::filesystem::directory_entry& entry)>;

// Calls `visit` for every entry below `dir`, not for `dir` itself: depth first,
// a directory before its contents and its contents before its next sibling,
// entries of one directory in the order the file system lists them. A symbolic
// link is yielded but never entered. Each entry's path is `dir` joined with the
// names below it. A `dir` that cannot be listed gives an empty walk.
//
// Returns false as soon as `visit` does, true when every entry was visited.
bool WalkTree(const boost::filesystem::path& dir, UnreadableDirectory unreadable,
              const TreeVisitor& visit);

#endif  // MANIFESTMANAGER_IMAGE_TREEWALK_H
