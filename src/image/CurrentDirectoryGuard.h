// Makes a directory the process's current directory for the span of an
// operation, and the previous one current again when the guard ends.
//
// The current directory belongs to the whole process: while a guard lives,
// every thread sees the guard's directory as current.
#ifndef MANIFESTMANAGER_IMAGE_CURRENTDIRECTORYGUARD_H
#define MANIFESTMANAGER_IMAGE_CURRENTDIRECTORYGUARD_H

#include <boost/filesystem/path.hpp>

class CurrentDirectoryGuard {
 public:
  // Saves the current directory, then makes `newDirectory` current. Raises
  // boost::filesystem::filesystem_error when either step fails; the current
  // directory is then as it was.
  explicit CurrentDirectoryGuard(boost::filesystem::path newDirectory);

  // Makes the saved directory current again. Never raises: when the saved
  // directory can no longer be made current (it was removed or renamed
  // meanwhile), the failure is ignored and the guard's directory stays current.
  ~CurrentDirectoryGuard();

  CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
  CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;

 private:
  boost::filesystem::path savedDirectory;
};

#endif  // MANIFESTMANAGER_IMAGE_CURRENTDIRECTORYGUARD_H
