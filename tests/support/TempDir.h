// A temporary folder for one test, removed with everything below it when the
// test ends.
#ifndef MANIFESTMANAGER_TESTS_TEMPDIR_H
#define MANIFESTMANAGER_TESTS_TEMPDIR_H

#include <string>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Native path of the folder, without a trailing slash.
  const std::string& path() const { return path_; }
  // Native path of `relative` below the folder.
  std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

  // Writes `content` to `relative`, creating the folders on the way.
  void Write(const std::string& relative, const std::string& content) const;
  void MakeDirectory(const std::string& relative) const;

 private:
  std::string path_;
};

#endif  // MANIFESTMANAGER_TESTS_TEMPDIR_H
