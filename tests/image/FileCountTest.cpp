#include "image/FileCount.h"

#include "image/ImageTest.h"

namespace {

namespace fs = boost::filesystem;

using FileCountTest = ImageTest;

TEST_F(FileCountTest, CountsEverythingButDirectories) {
  dir_.Write("tree/a.txt", "");
  dir_.Write("tree/one/b.txt", "");
  dir_.Write("tree/one/two/c.txt", "");
  EXPECT_EQ(CountFiles(At("tree")), 3);

  fs::create_symlink("nowhere", At("tree/one/broken"));
  EXPECT_EQ(CountFiles(At("tree")), 4);
  fs::create_symlink("a.txt", At("tree/file-link"));
  EXPECT_EQ(CountFiles(At("tree")), 5);
  // A link to a directory is neither counted nor entered.
  fs::create_symlink("one", At("tree/dir-link"));
  EXPECT_EQ(CountFiles(At("tree")), 5);

  EXPECT_EQ(CountFiles(At("missing")), 0);
  EXPECT_EQ(CountFiles(At("tree/a.txt")), 0);
  ExpectCurrentDirectoryKept();
}

// A chain of folders whose full path grows past what the system opens: the
// folder where it does cannot be entered.
TEST_F(FileCountTest, SubdirectoryThatCannotBeOpenedIsPassedOver) {
  const std::string name(250, 'd');
  const int levels = static_cast<int>(4096 / (name.size() + 1)) + 1;
  const int filesPerLevel = 8;
  auto WriteFiles = [&] {
    for (int i = 0; i < filesPerLevel; ++i) std::ofstream("f" + std::to_string(i));
  };
  dir_.MakeDirectory("tree/chain");
  fs::current_path(At("tree"));
  WriteFiles();
  fs::current_path("chain");
  for (int level = 0; level < levels; ++level) {
    WriteFiles();
    fs::create_directory(name);
    fs::current_path(name);
  }
  WriteFiles();  // inside the folder that cannot be opened by its full path
  fs::current_path(start_);

  // Every file outside the last folder, and that folder itself, whose status
  // cannot be read either.
  EXPECT_EQ(CountFiles(At("tree")), (levels + 1) * filesPerLevel + 1);
  ExpectCurrentDirectoryKept();

  // Names this deep cannot be removed by their full path: climb out instead.
  fs::current_path(At("tree/chain"));
  for (int level = 0; level < levels; ++level) fs::current_path(name);
  for (int level = 0; level < levels; ++level) {
    fs::current_path("..");
    fs::remove_all(name);
  }
}

}  // namespace
