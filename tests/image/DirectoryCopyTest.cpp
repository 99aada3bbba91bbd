/*
 * Checks a tree copy that first clears its destination and reports a failure as one message on a
 * stream. Cases build their trees below the temporary folder and call Copy, which goes through the
 * fixture's Reported, so that the returned flag, the message and the unchanged current directory
 * are checked together. ExpectCopyOfSource then compares the result with the tree made in SetUp.
 * After refused or failed copies the same check is run on an existing tree, to show that it was
 * not harmed.
 */
#include "image/DirectoryCopy.h"

#include <sys/stat.h>

#include "image/ImageTest.h"

namespace {

namespace fs = boost::filesystem;

// A source tree with files, folders and links of every kind.
class DirectoryCopyTest : public ImageTest {
 protected:
  void SetUp() override {
    dir_.Write("src/a.txt", "A");
    dir_.Write("src/sub/b.txt", "B");
    dir_.MakeDirectory("src/sub/empty");
    fs::create_symlink("a.txt", At("src/file-link"));
    fs::create_symlink("sub", At("src/dir-link"));
    fs::create_symlink("missing", At("src/broken-link"));
  }

  // Returns the text written to the stream, empty on success. The trace names the pair of paths,
  // because a mismatch is reported from inside the shared Reported helper.
  static std::string Copy(const fs::path& source, const fs::path& destination, bool expected) {
    SCOPED_TRACE(source.string() + " -> " + destination.string());
    return Reported(expected,
                    [&](std::ostream& err) { return CopyDirectory(source, destination, err); });
  }

  // Reads the expected link texts from src, so src must still be whole when this runs. Given src
  // itself, it shows that the source has survived.
  void ExpectCopyOfSource(const fs::path& copy) {
    EXPECT_EQ(ReadFile(copy / "a.txt"), "A");
    EXPECT_EQ(ReadFile(copy / "sub/b.txt"), "B");
    // The status is taken without following links, so a link to a folder would not pass for a
    // folder.
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(copy / "sub/empty")));
    // Links are made again with their own text, never followed.
    for (const char* link : {"file-link", "dir-link", "broken-link"}) {
      // read_symlink throws on an entry that is not a link, so the check has to stop here first.
      // ASSERT leaves only this helper, and the calling test goes on.
      ASSERT_TRUE(fs::is_symlink(copy / link)) << link;
      EXPECT_EQ(fs::read_symlink(copy / link), fs::read_symlink(At("src") / link)) << link;
    }
  }
};

TEST_F(DirectoryCopyTest, ReplacesTheDestinationByTheSourceTree) {
  dir_.Write("out/dst/old.txt", "old");
  EXPECT_EQ(Copy(At("src"), At("out/dst"), true), "");
  ExpectCopyOfSource(At("out/dst"));
  EXPECT_FALSE(fs::exists(At("out/dst/old.txt")));

  // Missing ancestors of the destination are made.
  EXPECT_EQ(Copy(At("src"), At("new/deep/dst"), true), "");
  ExpectCopyOfSource(At("new/deep/dst"));
}

TEST_F(DirectoryCopyTest, FileAsSourceLeavesAnEmptyDestination) {
  dir_.Write("out/dst/old.txt", "old");
  // The source exists, so this is no failure: the old content goes and nothing is copied in its
  // place.
  EXPECT_EQ(Copy(At("src/a.txt"), At("out/dst"), true), "");
  EXPECT_TRUE(fs::is_directory(At("out/dst")));
  EXPECT_TRUE(fs::is_empty(At("out/dst")));
}

TEST_F(DirectoryCopyTest, LinkAtTheDestinationIsReplacedNotFollowed) {
  dir_.Write("elsewhere/keep.txt", "kept");
  fs::create_symlink(At("elsewhere"), At("to-elsewhere"));
  EXPECT_EQ(Copy(At("src"), At("to-elsewhere"), true), "");
  EXPECT_FALSE(fs::is_symlink(At("to-elsewhere")));
  ExpectCopyOfSource(At("to-elsewhere"));
  EXPECT_EQ(ReadFile(At("elsewhere/keep.txt")), "kept");
}

TEST_F(DirectoryCopyTest, FailuresWriteOneMessage) {
  dir_.Write("out/keep.txt", "kept");
  dir_.MakeDirectory("odd/sub");
  // A fifo is neither file, folder nor link, which makes the copy fail below the top level, after
  // copy/sub has been made.
  ASSERT_EQ(mkfifo(At("odd/sub/fifo").c_str(), 0644), 0);
  fs::create_symlink(At("src"), At("src-link"));
  // A link whose target is missing counts as no entry and is not removed.
  fs::create_symlink(At("gone"), At("stale"));
  const std::string src = At("src").string();
  struct Row {
    std::string source;
    std::string destination;
    std::string message;
  };
  // The overlap rows cover equal paths, a destination inside the source and a source inside the
  // destination. The last two reach src by another spelling, through "/." and through a link, so
  // comparing the texts alone would not find the overlap.
  const Row rows[] = {
      {At("missing").string(), At("out").string(), "File not found: " + At("missing").string()},
      {src, At("out/keep.txt/dst").string(),
       "Failed to create directory: " + At("out/keep.txt/dst").string() + ". Not a directory"},
      {src, At("stale").string(),
       "Failed to create directory: " + At("stale").string() + ". File exists"},
      {At("odd").string(), At("copy").string(),
       "Failed to copy: " + At("odd/sub/fifo").string() + " -> " + At("copy/sub/fifo").string() +
           ". Function not implemented"},
      // Removing the destination would take the source with it.
      {src, src, "Source and destination overlap: " + src + " -> " + src},
      {src, src + "/sub/dst", "Source and destination overlap: " + src + " -> " + src + "/sub/dst"},
      {src, dir_.path(), "Source and destination overlap: " + src + " -> " + dir_.path()},
      {src + "/.", src, "Source and destination overlap: " + src + "/. -> " + src},
      {At("src-link").string(), src + "/sub",
       "Source and destination overlap: " + At("src-link").string() + " -> " + src + "/sub"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Copy(row.source, row.destination, false), row.message) << row.source;
  }
  EXPECT_EQ(ReadFile(At("out/keep.txt")), "kept");
  // The link keeps its own text, so the failed copy neither replaced it nor made the folder it
  // names.
  EXPECT_EQ(fs::read_symlink(At("stale")), At("gone"));
  ExpectCopyOfSource(At("src"));
  // What came before the failing entry stays in place.
  EXPECT_TRUE(fs::is_directory(At("copy/sub")));
}

TEST_F(DirectoryCopyTest, RelativePathsAreTakenFromTheCallersDirectory) {
  dir_.MakeDirectory("odd");
  ASSERT_EQ(mkfifo(At("odd/fifo").c_str(), 0644), 0);
  // From here on relative paths start at the temporary folder. The messages below repeat them as
  // the caller gave them, not made absolute.
  fs::current_path(dir_.path());
  EXPECT_EQ(Copy("src", "out/dst", true), "");
  ExpectCopyOfSource(At("out/dst"));
  EXPECT_EQ(Copy("odd", "out/odd", false),
            "Failed to copy: odd/fifo -> out/odd/fifo. Function not implemented");
  // The copy made above must outlive this call: a missing source is noticed before the destination
  // is cleared.
  EXPECT_EQ(Copy("missing", "out/dst", false), "File not found: missing");
  ExpectCopyOfSource(At("out/dst"));
}

}  // namespace
