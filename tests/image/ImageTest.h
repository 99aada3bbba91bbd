// Fixture of the image operation tests: a temporary folder, and the current
// directory of the test program, which every test must leave as it found it.
#ifndef MANIFESTMANAGER_TESTS_IMAGE_IMAGETEST_H
#define MANIFESTMANAGER_TESTS_IMAGE_IMAGETEST_H

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>

#include "support/TempDir.h"

class ImageTest : public ::testing::Test {
 protected:
  // Runs before the folder is removed, so the process never stays inside it.
  void TearDown() override { boost::filesystem::current_path(start_); }

  void ExpectCurrentDirectoryKept() const { EXPECT_EQ(boost::filesystem::current_path(), start_); }

  // Runs an operation that reports failures to a stream, checks its result
  // and that the current directory afterwards is the one before, and returns
  // what it wrote.
  static std::string Reported(bool expected,
                              const std::function<bool(std::ostream& err)>& operation) {
    const boost::filesystem::path before = boost::filesystem::current_path();
    std::ostringstream err;
    EXPECT_EQ(operation(err), expected) << err.str();
    EXPECT_EQ(boost::filesystem::current_path(), before);
    return err.str();
  }

  // Path of `relative` below the temporary folder.
  boost::filesystem::path At(const std::string& relative) const { return dir_ / relative; }

  static std::string ReadFile(const boost::filesystem::path& file) {
    std::ifstream in(file.string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  const boost::filesystem::path start_ = boost::filesystem::current_path();
  TempDir dir_;
};

#endif  // MANIFESTMANAGER_TESTS_IMAGE_IMAGETEST_H
