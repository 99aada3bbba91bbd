/*
 * Applies a mode to what lies below a folder and reads the modes back entry by entry. SetUp gives
 * the tree known modes, 0644 for files and 0755 for folders, so the expected values can be worked
 * out from them. The cases cover plain modes, the add and remove flags, links, and paths that are
 * not folders.
 */
#include "image/Permissions.h"

#include "image/ImageTest.h"

namespace {

namespace fs = boost::filesystem;

class PermissionsTest : public ImageTest {
 protected:
  // The modes are set explicitly because those of new entries depend on the umask of the process
  // running the tests.
  void SetUp() override {
    dir_.Write("tree/a.txt", "");
    dir_.Write("tree/sub/b.txt", "");
    fs::permissions(At("tree"), fs::perms(0755));
    for (const char* entry : {"tree/a.txt", "tree/sub/b.txt"}) {
      fs::permissions(At(entry), fs::perms(0644));
    }
    fs::permissions(At("tree/sub"), fs::perms(0755));
  }
  // Leaves the tree removable for any user.
  void TearDown() override {
    // Must come before the temporary folder is removed, since a folder without write permission
    // keeps an ordinary user from deleting its entries.
    SetPermissions(At("tree"), fs::all_all);
    ImageTest::TearDown();
  }

  // Reads the mode of the entry itself; a link would not be followed to its target.
  fs::perms ModeOf(const char* entry) const { return fs::symlink_status(At(entry)).permissions(); }
};

TEST_F(PermissionsTest, AppliedToEveryEntryBelowNotToTheFolderItself) {
  const fs::perms readOnly = fs::owner_read | fs::owner_exe | fs::group_read | fs::group_exe |
                             fs::others_read | fs::others_exe;
  EXPECT_TRUE(SetPermissions(At("tree"), readOnly));
  for (const char* entry : {"tree/a.txt", "tree/sub", "tree/sub/b.txt"}) {
    EXPECT_EQ(ModeOf(entry), readOnly) << entry;
  }
  // The folder passed in keeps its 0755, although readOnly is 0555.
  EXPECT_EQ(ModeOf("tree"), fs::perms(0755));
  ExpectCurrentDirectoryKept();
}

TEST_F(PermissionsTest, AddAndRemoveFlagsChangeEachEntrysOwnMode) {
  struct Row {
    fs::perms prms;
    fs::perms file;
    fs::perms folder;
  };
  // The rows build on each other, each starting from the modes the one before left. Taking away
  // 0222 turns 0644 into 0444 and 0755 into 0555; adding 0300 then gives 0744 and 0755. With both
  // flags set nothing changes, so the last row repeats those values.
  const Row rows[] = {
      {fs::remove_perms | fs::owner_write | fs::group_write | fs::others_write, fs::perms(0444),
       fs::perms(0555)},
      {fs::add_perms | fs::owner_write | fs::owner_exe, fs::perms(0744), fs::perms(0755)},
      {fs::add_perms | fs::remove_perms | fs::owner_write, fs::perms(0744), fs::perms(0755)},
  };
  for (const Row& row : rows) {
    EXPECT_TRUE(SetPermissions(At("tree"), row.prms)) << row.prms;
    EXPECT_EQ(ModeOf("tree/a.txt"), row.file) << row.prms;
    EXPECT_EQ(ModeOf("tree/sub/b.txt"), row.file) << row.prms;
    EXPECT_EQ(ModeOf("tree/sub"), row.folder) << row.prms;
  }
}

TEST_F(PermissionsTest, LinksAreLeftAsTheyAre) {
  dir_.Write("outside.txt", "");
  fs::permissions(At("outside.txt"), fs::perms(0644));
  fs::create_symlink(At("outside.txt"), At("tree/outside-link"));
  fs::create_symlink("nowhere", At("tree/sub/broken"));
  // This also takes the search permission from tree/sub, so an ordinary user can no longer examine
  // entries in it. Only tree/a.txt is therefore read back.
  EXPECT_TRUE(SetPermissions(At("tree"), fs::perms(0444)));
  EXPECT_EQ(ModeOf("outside.txt"), fs::perms(0644));
  EXPECT_EQ(ModeOf("tree/a.txt"), fs::perms(0444));
}

TEST_F(PermissionsTest, MissingFolderChangesNothing) {
  EXPECT_TRUE(SetPermissions(At("missing"), fs::perms(0444)));
  // A file given as the folder counts as nothing to do: the call succeeds and the file keeps its
  // own mode.
  EXPECT_TRUE(SetPermissions(At("tree/a.txt"), fs::perms(0444)));
  EXPECT_EQ(ModeOf("tree/a.txt"), fs::perms(0644));
}

}  // namespace
