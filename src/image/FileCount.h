// Counting what a deployment image tree holds besides directories.
#ifndef MANIFESTMANAGER_IMAGE_FILECOUNT_H
#define MANIFESTMANAGER_IMAGE_FILECOUNT_H

#include <boost/filesystem/path.hpp>

// The number of entries below `dir` that are not directories, symbolic links
// followed: regular files, links to files, links whose target is missing and
// entries whose status cannot be read count; directories and links to
// directories do not. A subdirectory that cannot be opened is passed over,
// and a `dir` that cannot be listed gives 0. Never raises a file-system error.
int CountFiles(const boost::filesystem::path& dir);

#endif  // MANIFESTMANAGER_IMAGE_FILECOUNT_H
