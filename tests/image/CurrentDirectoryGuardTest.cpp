/*
 * Checks a scope guard that makes a folder the current directory and goes back to the earlier one
 * when it is destroyed, on a normal exit and on an exception alike.
 */
#include "image/CurrentDirectoryGuard.h"

#include <stdexcept>

#include "image/ImageTest.h"

namespace {

namespace fs = boost::filesystem;

using CurrentDirectoryGuardTest = ImageTest;

TEST_F(CurrentDirectoryGuardTest, DirectoryIsCurrentForTheGuardsSpan) {
  dir_.MakeDirectory("work");
  {
    const CurrentDirectoryGuard guard(At("work"));
    EXPECT_EQ(fs::current_path(), fs::canonical(At("work")));
  }
  ExpectCurrentDirectoryKept();
}

TEST_F(CurrentDirectoryGuardTest, RestoresWhenAnErrorPassesThrough) {
  dir_.MakeDirectory("work");
  try {
    const CurrentDirectoryGuard guard(At("work"));
    throw std::runtime_error("passing through");
  } catch (const std::runtime_error&) {
  }
  ExpectCurrentDirectoryKept();
}

TEST_F(CurrentDirectoryGuardTest, DirectoryThatCannotBeMadeCurrentRaises) {
  dir_.Write("file", "x");
  // A constructor that throws leaves no object to destroy, so no destructor would undo a half-made
  // change.
  EXPECT_THROW(CurrentDirectoryGuard guard(At("missing")), fs::filesystem_error);
  EXPECT_THROW(CurrentDirectoryGuard guard(At("file")), fs::filesystem_error);
  ExpectCurrentDirectoryKept();
}

TEST_F(CurrentDirectoryGuardTest, SavedDirectoryGoneMeanwhileIsIgnored) {
  dir_.MakeDirectory("saved");
  dir_.MakeDirectory("work");
  // The guard saves this folder, which is removed before the guard ends. With nothing to return
  // to, the process stays in work until TearDown moves it out.
  fs::current_path(At("saved"));
  {
    const CurrentDirectoryGuard guard(At("work"));
    fs::remove(At("saved"));
  }  // must not raise
  EXPECT_EQ(fs::current_path(), fs::canonical(At("work")));
}

}  // namespace
