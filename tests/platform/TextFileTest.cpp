/*
 * Checks how files are read through platform::ReadTextFile and OpenedFile: the conversion of the
 * content, which paths can be read, and which file a path leads to. Each test builds its entries
 * in a TempDir of its own and passes their paths through Wide. A path that cannot be read gives
 * empty text and not an error, so only existence and identity tell a missing file from an empty
 * one.
 */
#include "platform/TextFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "platform/NativePath.h"
#include "support/TempDir.h"

namespace {

// Widens byte by byte, which is right for ASCII only. The path of the temporary folder goes
// through here too, so it must be ASCII as well.
std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// CR LF becomes LF and any other CR stays, so "a\r\r\nb" loses only its second CR. The byte 0x1A
// ends the text, even between a CR and an LF. Zero bytes, a byte order mark and bytes that are not
// UTF-8 pass unchanged.
TEST(TextFile, ReadsByTextModeRules) {
  struct Case {
    std::string content, text;
  } cases[] = {
      {"a\r\nb\r\n", "a\nb\n"},
      {"a\rb", "a\rb"},
      {"a\r\r\nb", "a\r\nb"},
      {"a\n\rb\r", "a\n\rb\r"},
      {"ab\x1A"
       "cd\r\n",
       "ab"},
      {"\x1A", ""},
      {"a\r\x1A\n", "a\r"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"\xEF\xBB\xBF<x/>\xFF", "\xEF\xBB\xBF<x/>\xFF"},
      {"", ""},
  };
  TempDir dir;
  for (const Case& c : cases) {
    dir.Write("file.xml", c.content);
    EXPECT_EQ(platform::ReadTextFile(Wide(dir / "file.xml")), c.text) << "content " << c.content;
  }
}

TEST(TextFile, UnreadablePathsReadAsEmpty) {
  TempDir dir;
  dir.MakeDirectory("folder");
  EXPECT_EQ(platform::ReadTextFile(Wide(dir / "missing.xml")), "");
  EXPECT_EQ(platform::ReadTextFile(Wide(dir / "folder")), "");
  dir.Write("file.xml", "x");
  // Native calls end a path at its first zero, so without a check this one would open file.xml and
  // give "x".
  EXPECT_EQ(platform::ReadTextFile(Wide(dir / "file.xml") + std::u16string(1, u'\0') + u"y"), "");
}

// Only a regular file is read, also through a link; nothing else makes the
// read wait or run on.
TEST(TextFile, OnlyRegularFilesAreRead) {
  TempDir dir;
  dir.Write("file.xml", "x");
  // Opening a FIFO for reading normally waits for a writer, and none comes here; /dev/zero never
  // reaches an end. A reader that did not check the file type would hang on the one and run on
  // with the other.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("/dev/zero", (dir / "device").c_str()), 0);
  ASSERT_EQ(::symlink("file.xml", (dir / "link.xml").c_str()), 0);
  EXPECT_EQ(platform::ReadTextFile(Wide(dir / "fifo")), "");
  EXPECT_EQ(platform::ReadTextFile(Wide(dir / "device")), "");
  EXPECT_EQ(platform::ReadTextFile(Wide(dir / "link.xml")), "x");
}

// The identity names the file opened, however the path was spelled.
TEST(TextFile, IdentityOfTheFileRead) {
  TempDir dir;
  dir.Write("a.xml", "a");
  dir.Write("b.xml", "b");
  dir.MakeDirectory("d");
  ASSERT_EQ(::symlink("a.xml", (dir / "link.xml").c_str()), 0);
  // The optional starts empty and must stay so when no file was read, as the check of missing.xml
  // at the end shows.
  auto identity = [](const std::string& path) {
    std::optional<platform::FileIdentity> file;
    platform::ReadTextFile(Wide(path), &file);
    return file;
  };
  const std::optional<platform::FileIdentity> a = identity(dir / "a.xml");
  ASSERT_TRUE(a.has_value());
  // The first spelling needs the folder "d" to exist, since the system resolves ".." through it.
  for (const std::string& spelling :
       {dir / "d/../a.xml", dir.path() + "\\.\\a.xml", dir / "link.xml"}) {
    const std::optional<platform::FileIdentity> same = identity(spelling);
    ASSERT_TRUE(same.has_value()) << spelling;
    // Identities are compared with < alone, so two are equal when neither is less than the other.
    EXPECT_FALSE(*same < *a || *a < *same) << spelling;
  }
  const std::optional<platform::FileIdentity> b = identity(dir / "b.xml");
  ASSERT_TRUE(b.has_value());
  EXPECT_TRUE(*a < *b || *b < *a);
  EXPECT_FALSE(identity(dir / "missing.xml").has_value());
}

// Opening tells existence as PathExists does, whatever the entry; reading
// then gives what ReadTextFile gives, once.
TEST(TextFile, OpenedFileExistsAsThePathDoes) {
  TempDir dir;
  dir.Write("file.xml", "a\r\nb");
  dir.MakeDirectory("folder");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  // Existence follows links: the link itself is there, but its target is not, so the table expects
  // it to count as missing.
  ASSERT_EQ(::symlink("missing.xml", (dir / "stale.xml").c_str()), 0);
  const struct {
    std::u16string path;
    bool exists;
    std::string text;
  } cases[] = {
      {Wide(dir / "file.xml"), true, "a\nb"},
      {Wide(dir / "folder"), true, ""},
      {Wide(dir / "fifo"), true, ""},
      {Wide(dir / "missing.xml"), false, ""},
      {Wide(dir / "stale.xml"), false, ""},
      {Wide(dir / "file.xml") + std::u16string(1, u'\0'), false, ""},
  };
  for (const auto& c : cases) {
    platform::OpenedFile file(c.path);
    EXPECT_EQ(file.Exists(), c.exists) << std::string(c.path.begin(), c.path.end());
    EXPECT_EQ(file.Exists(), platform::PathExists(c.path));
    EXPECT_EQ(file.Read(), c.text);
    EXPECT_EQ(file.Read(), "");
  }
}

TEST(TextFile, BackslashesReachTheNativeFile) {
  TempDir dir;
  dir.Write("sub/file.xml", "x");
  EXPECT_EQ(platform::ReadTextFile(Wide(dir.path() + "\\sub\\file.xml")), "x");
}

TEST(TextFile, LargeFilesAreReadWhole) {
  TempDir dir;
  // The CR LF pair in the middle is all that shrinks, so 300000 bytes must give 299999.
  std::string content(300000, 'a');
  content[150000] = '\r';
  content[150001] = '\n';
  dir.Write("big.xml", content);
  EXPECT_EQ(platform::ReadTextFile(Wide(dir / "big.xml")).size(), content.size() - 1);
}

}  // namespace
