#include "platform/PathGuard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "image/CurrentDirectoryGuard.h"
#include "support/TempDir.h"

namespace {

// A guarded folder "coll" with a file, a subfolder and a link into each
// direction, beside a folder whose name begins with the guarded one's and a
// file outside.
class PathGuardTest : public ::testing::Test {
 protected:
  PathGuardTest() {
    dir_.Write("coll/file.xml", "x");
    dir_.Write("coll/sub/inner.xml", "x");
    dir_.Write("coll-sibling/file.xml", "x");
    dir_.Write("outside.xml", "x");
    Link("sub", "coll/link-in");
    Link("..", "coll/link-out");
    Link("coll", "link-to-coll");
  }

  void Link(const std::string& target, const std::string& place) const {
    if (::symlink(target.c_str(), (dir_ / place).c_str()) != 0) {
      throw std::runtime_error("cannot link " + place);
    }
  }

  TempDir dir_;
};

TEST_F(PathGuardTest, AdmitsWhatTheFileSystemFindsInsideTheFolder) {
  const platform::PathGuard guard(dir_ / "coll");
  const struct {
    const char* path;  // below the temporary folder
    bool admitted;
  } cases[] = {
      {"coll", true},
      {"coll/file.xml", true},
      {"coll//./sub/../file.xml", true},
      {"coll/../coll/file.xml", true},
      {"coll/link-in/inner.xml", true},
      // The link leads out, and back in.
      {"coll/link-out/coll/file.xml", true},
      {"coll/..", false},
      {"coll/sub/../../outside.xml", false},
      {"coll-sibling/file.xml", false},
      {"coll/link-out/outside.xml", false},
      // The file system takes ".." after the link, lexically the path is
      // coll/file.xml.
      {"coll/link-out/../file.xml", false},
      // Paths that name no entry, though lexically inside.
      {"coll/missing/../file.xml", false},
      {"coll/file.xml/", false},
      {"coll/missing.xml", false},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(guard.Admits(dir_ / row.path), row.admitted) << row.path;
  }
  for (const char* path : {"", "/", "/tmp"}) EXPECT_FALSE(guard.Admits(path)) << path;
}

TEST_F(PathGuardTest, RelativePathsAreTakenAgainstTheCurrentDirectory) {
  const platform::PathGuard guard(dir_ / "coll");
  const CurrentDirectoryGuard current(dir_ / "coll/sub");
  EXPECT_TRUE(guard.Admits("inner.xml"));
  EXPECT_TRUE(guard.Admits("../file.xml"));
  EXPECT_TRUE(guard.Admits("."));
  EXPECT_FALSE(guard.Admits("../../outside.xml"));
  EXPECT_FALSE(guard.Admits("../.."));
}

TEST_F(PathGuardTest, FolderGivenThroughALinkGuardsItsTarget) {
  const platform::PathGuard guard(dir_ / "link-to-coll");
  EXPECT_TRUE(guard.Admits(dir_ / "link-to-coll/file.xml"));
  EXPECT_TRUE(guard.Admits(dir_ / "coll/file.xml"));
  EXPECT_FALSE(guard.Admits(dir_ / "link-to-coll/../outside.xml"));
  EXPECT_THROW(platform::PathGuard(dir_ / "missing"), std::runtime_error);
}

}  // namespace
