/*
 * Checks the creation of symbolic links whose text is relative to the link's own folder. Cases
 * call Link, which goes through the fixture's Reported and so checks the returned flag and the
 * unchanged current directory, and hands back the message. ExpectLink then examines the link that
 * was made. The rest covers what may be replaced at the link's place, what must be refused without
 * loss, and errors that leave as exceptions instead of messages.
 */
#include "image/SymLink.h"

#include <functional>
#include <sstream>

#include "image/ImageTest.h"

namespace {

namespace fs = boost::filesystem;

// An image with a package folder: img/pkgs/a.dll and img/pkgs/lib/b.dll.
class SymLinkTest : public ImageTest {
 protected:
  void SetUp() override {
    dir_.Write("img/pkgs/a.dll", "A");
    dir_.Write("img/pkgs/lib/b.dll", "B");
  }

  // Takes the link first and the target second, the reverse of fs::create_symlink, which the tests
  // also call directly.
  static std::string Link(const fs::path& link, const fs::path& target, bool expected) {
    SCOPED_TRACE(link.string() + " -> " + target.string());
    return Reported(expected, [&](std::ostream& err) { return CreateSymLink(link, target, err); });
  }

  // The text and the entry reached are checked apart: a link can lead to the right place with an
  // absolute text, and a relative text can look right yet lead nowhere.
  void ExpectLink(const fs::path& link, const fs::path& text, const fs::path& target) {
    ASSERT_TRUE(fs::is_symlink(link)) << link;
    EXPECT_EQ(fs::read_symlink(link), text) << link;
    EXPECT_EQ(fs::canonical(link), fs::canonical(target)) << link;
  }
};

TEST_F(SymLinkTest, LinksFilesAndDirectoriesRelativelyCreatingParents) {
  EXPECT_EQ(Link(At("img/b1/app/a.dll"), At("img/pkgs/a.dll"), true), "");
  // The text counts from the folder holding the link: img/b1/app needs two steps up to reach img,
  // then pkgs/a.dll.
  ExpectLink(At("img/b1/app/a.dll"), "../../pkgs/a.dll", At("img/pkgs/a.dll"));

  EXPECT_EQ(Link(At("img/b1/lib"), At("img/pkgs/lib"), true), "");
  ExpectLink(At("img/b1/lib"), "../pkgs/lib", At("img/pkgs/lib"));
  EXPECT_EQ(ReadFile(At("img/b1/lib/b.dll")), "B");

  // A link next to its target.
  EXPECT_EQ(Link(At("img/pkgs/alias.dll"), At("img/pkgs/a.dll"), true), "");
  ExpectLink(At("img/pkgs/alias.dll"), "a.dll", At("img/pkgs/a.dll"));
}

TEST_F(SymLinkTest, LinkThatAlreadyReachesTheTargetIsKept) {
  // One link has an absolute text and the other a relative one; both already lead to their
  // targets, so neither call has anything to do.
  fs::create_symlink(At("img/pkgs/a.dll"), At("img/a.dll"));
  fs::create_symlink("pkgs/lib", At("img/lib"));
  EXPECT_EQ(Link(At("img/a.dll"), At("img/pkgs/a.dll"), true), "");
  EXPECT_EQ(Link(At("img/lib"), At("img/pkgs/lib"), true), "");
  // Untouched: the absolute link text was not made relative.
  EXPECT_EQ(fs::read_symlink(At("img/a.dll")), At("img/pkgs/a.dll"));
  EXPECT_EQ(fs::read_symlink(At("img/lib")), "pkgs/lib");
}

TEST_F(SymLinkTest, ReplacesWhatStandsAtTheLinksPlace) {
  struct Row {
    const char* name;
    std::function<void(const fs::path& place)> occupy;
    const char* target;
  };
  // Each row puts something at the link's place first. A whole tree gives way to a directory link,
  // whereas for a file link only a file or an empty directory is shown to; the failure test below
  // has the full directory that is kept.
  const Row rows[] = {
      {"tree for a directory",
       [](const fs::path& place) {
         fs::create_directories(place / "x");
         std::ofstream((place / "x/y.txt").string()) << "old";
       },
       "img/pkgs/lib"},
      {"file for a file", [](const fs::path& place) { std::ofstream(place.string()) << "old"; },
       "img/pkgs/a.dll"},
      {"empty directory for a file", [](const fs::path& place) { fs::create_directory(place); },
       "img/pkgs/a.dll"},
      {"link elsewhere for a directory",
       [this](const fs::path& place) { fs::create_symlink(At("img/pkgs/a.dll"), place); },
       "img/pkgs/lib"},
  };
  // Needed before the rows run, as opening a file, fs::create_directory and fs::create_symlink do
  // not make missing parents.
  dir_.MakeDirectory("img/b1");
  int index = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A place of its own for each row, place0 to place3, so no row meets the link left by the one
    // before.
    const fs::path place = At("img/b1/place" + std::to_string(index++));
    row.occupy(place);
    EXPECT_EQ(Link(place, At(row.target), true), "");
    // Every place lies directly in img/b1, so one step up reaches img and only the last name
    // differs, as in ../pkgs/lib.
    ExpectLink(place, fs::path("../pkgs") / fs::path(row.target).filename(), At(row.target));
  }
  // What the replaced links reached is still there.
  EXPECT_EQ(ReadFile(At("img/pkgs/a.dll")), "A");
}

TEST_F(SymLinkTest, FailuresWriteOneMessageAndRemoveNothing) {
  dir_.Write("img/full/keep.txt", "kept");
  // A link whose target is missing counts as no entry and is not removed.
  fs::create_symlink("gone", At("img/stale"));
  const std::string stale = At("img/stale").string();
  const std::string a = At("img/pkgs/a.dll").string();
  const std::string lib = At("img/pkgs/lib").string();
  const std::string full = At("img/full").string();
  struct Row {
    std::string link;
    std::string target;
    std::string message;
  };
  // The first row has both a missing target and a missing parent folder, and the message names the
  // target, so that is checked before any folder is made. The row with the empty link has an empty
  // parent path, which is why its message shows nothing between the colon and the full stop.
  const Row rows[] = {
      {At("new/a.dll").string(), At("img/pkgs/missing.dll").string(),
       "Target not found: " + At("img/pkgs/missing.dll").string() + ". No such file or directory"},
      {a, a, "Link and target are the same: " + a},
      {a + "/sub/l.dll", lib, "Failed to create directory: " + a + "/sub. Not a directory"},
      {"", a, "Failed to create directory: . Invalid argument"},
      // A non-empty directory is not removed for a file link.
      {full, a, "CreateSymLink failed: " + full + " -> " + a + ". File exists"},
      {stale, a, "CreateSymLink failed: " + stale + " -> " + a + ". File exists"},
      {stale, lib, "CreateSymLink failed: " + stale + " -> " + lib + ". File exists"},
      // Replacing img/pkgs would remove the target with it.
      {At("img/pkgs").string(), lib,
       "Target lies inside the entry to be replaced: " + At("img/pkgs").string() + " -> " + lib},
      {full + "/.", lib, "CreateSymLink failed: " + full + "/. -> " + lib + ". Invalid argument"},
      {full + "/", lib, "CreateSymLink failed: " + full + "/ -> " + lib + ". Invalid argument"},
  };
  // All rows work on the same tree, so an entry wrongly removed by one would also upset later rows
  // or the checks after the loop.
  for (const Row& row : rows) {
    EXPECT_EQ(Link(row.link, row.target, false), row.message) << row.link;
  }
  // The parent of the first row's link must not be left behind by a call that failed on its
  // target.
  EXPECT_FALSE(fs::exists(At("new")));
  EXPECT_EQ(ReadFile(At("img/full/keep.txt")), "kept");
  EXPECT_EQ(fs::read_symlink(stale), "gone");
  EXPECT_EQ(ReadFile(At("img/pkgs/lib/b.dll")), "B");
  // The type is checked without reading the content: were a.dll replaced by a link to itself, it
  // would no longer count as a regular file.
  EXPECT_TRUE(fs::is_regular_file(At("img/pkgs/a.dll")));
}

TEST_F(SymLinkTest, RelativePathsAreTakenFromTheCallersDirectory) {
  fs::current_path(dir_.path());
  EXPECT_EQ(Link("img/b1/a.dll", "img/pkgs/a.dll", true), "");
  ExpectLink(At("img/b1/a.dll"), "../pkgs/a.dll", At("img/pkgs/a.dll"));
  // A bare name is placed in the caller's directory.
  EXPECT_EQ(Link("lib", "img/pkgs/lib", true), "");
  // The link stands in the temporary folder itself, above img, so its text needs no step up.
  ExpectLink(At("lib"), "img/pkgs/lib", At("img/pkgs/lib"));
  // The messages keep the relative spelling of the caller, even though the link text is worked out
  // from the link's folder.
  EXPECT_EQ(Link("img/b1/c.dll", "img/pkgs/c.dll", false),
            "Target not found: img/pkgs/c.dll. No such file or directory");
  EXPECT_EQ(Link("img/pkgs/a.dll/sub/x", "img/pkgs/lib", false),
            "Failed to create directory: img/pkgs/a.dll/sub. Not a directory");
}

TEST_F(SymLinkTest, ErrorPassingOutRestoresTheCurrentDirectory) {
  // The link's place cannot be examined: its name is longer than the system
  // allows, or it is a link that reaches itself.
  fs::create_symlink("loop", At("img/loop"));
  for (const fs::path& link : {At("img/" + std::string(300, 'n')), At("img/loop")}) {
    // Reported is of no use here: the exception would leave it before its own check of the current
    // directory, so the stream and that check are written out.
    std::ostringstream err;
    EXPECT_THROW(CreateSymLink(link, At("img/pkgs/a.dll"), err), fs::filesystem_error) << link;
    // The failure travels by the exception alone, with no message written besides.
    EXPECT_EQ(err.str(), "") << link;
    ExpectCurrentDirectoryKept();
  }
  EXPECT_EQ(fs::read_symlink(At("img/loop")), "loop");
}

}  // namespace
