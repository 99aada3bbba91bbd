#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace {

std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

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
  EXPECT_EQ(platform::ReadTextFile(Wide(dir / "file.xml") + std::u16string(1, u'\0') + u"y"), "");
}

TEST(TextFile, BackslashesReachTheNativeFile) {
  TempDir dir;
  dir.Write("sub/file.xml", "x");
  EXPECT_EQ(platform::ReadTextFile(Wide(dir.path() + "\\sub\\file.xml")), "x");
}

TEST(TextFile, LargeFilesAreReadWhole) {
  TempDir dir;
  std::string content(300000, 'a');
  content[150000] = '\r';
  content[150001] = '\n';
  dir.Write("big.xml", content);
  EXPECT_EQ(platform::ReadTextFile(Wide(dir / "big.xml")).size(), content.size() - 1);
}

}  // namespace
