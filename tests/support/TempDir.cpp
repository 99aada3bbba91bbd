/*
 * Makes a folder of its own under the system's temporary directory, fills it on request and
 * deletes it at the end. Errors while setting up are thrown, so a test does not go on without its
 * files.
 */
#include "support/TempDir.h"

#include <boost/filesystem.hpp>
#include <fstream>
#include <stdexcept>

TempDir::TempDir() {
  const boost::filesystem::path base = boost::filesystem::temp_directory_path();
  // Each percent sign becomes a random hex digit, which keeps tests that run at the same time
  // apart.
  path_ = boost::filesystem::unique_path(base / "mm-test-%%%%-%%%%-%%%%").string();
  boost::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // With an error code remove_all reports failure without throwing, as a destructor must not
  // throw.
  boost::system::error_code ignored;
  boost::filesystem::remove_all(path_, ignored);
}

void TempDir::Write(const std::string& relative, const std::string& content) const {
  const boost::filesystem::path file = boost::filesystem::path(path_) / relative;
  boost::filesystem::create_directories(file.parent_path());
  // An existing file is emptied first, so a second Write to the same name replaces the content.
  std::ofstream out(file.string(), std::ios::binary);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void TempDir::MakeDirectory(const std::string& relative) const {
  boost::filesystem::create_directories(boost::filesystem::path(path_) / relative);
}
