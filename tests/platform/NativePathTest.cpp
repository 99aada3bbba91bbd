/*
 * Checks how UTF-16 paths with backslashes become native UTF-8 paths, and how the existence tests
 * answer for files, folders and paths that cannot name an entry.
 */
#include "platform/NativePath.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace {

TEST(NativePath, BackslashesBecomeSlashesAndUnitsUtf8) {
  EXPECT_EQ(platform::ToNativePath(u"C:\\coll\\B1/setup.xml"), "C:/coll/B1/setup.xml");
  // The first unit takes two bytes, C3 A9, and the second three, E2 82 AC.
  EXPECT_EQ(platform::ToNativePath(u"\u00E9\u20AC"), "\xC3\xA9\xE2\x82\xAC");
  // Each half of a surrogate pair is a unit of its own.
  EXPECT_EQ(platform::ToNativePath(u"\xD83D\xDE00"), "\xED\xA0\xBD\xED\xB8\x80");
  EXPECT_EQ(platform::ToNativePath(u""), "");
}

TEST(NativePath, ExistenceOfFilesFoldersAndLinks) {
  TempDir dir;
  dir.Write("file.xml", "x");
  dir.MakeDirectory("folder");
  const std::string base = dir.path();
  // Copies byte by byte, which is right only while the temporary path is plain ASCII.
  const std::u16string wideBase(base.begin(), base.end());
  EXPECT_TRUE(platform::PathExists(wideBase + u"\\file.xml"));
  EXPECT_TRUE(platform::IsRegularFile(wideBase + u"\\file.xml"));
  EXPECT_TRUE(platform::PathExists(wideBase + u"\\folder"));
  EXPECT_FALSE(platform::IsRegularFile(wideBase + u"\\folder"));
  EXPECT_FALSE(platform::PathExists(wideBase + u"\\missing"));
  // Looking below a file is an error to the file system, yet the answer is a plain false.
  EXPECT_FALSE(platform::PathExists(wideBase + u"\\file.xml\\below"));
  EXPECT_FALSE(platform::IsRegularFile(wideBase + u"\\missing"));
}

TEST(NativePath, PathWithANulUnitNamesNoEntry) {
  TempDir dir;
  dir.Write("file.xml", "x");
  const std::u16string base(dir.path().begin(), dir.path().end());
  // The native text would end at the NUL and name the folder or the file.
  for (const std::u16string& path : {base + std::u16string(1, u'\0') + u"\\x",
                                     base + u"\\file.xml" + std::u16string(1, u'\0')}) {
    EXPECT_FALSE(platform::OpenablePath(path).has_value());
    EXPECT_FALSE(platform::PathExists(path));
    EXPECT_FALSE(platform::IsRegularFile(path));
  }
  // The same file without the NUL is converted, so it is the NUL alone that made the path unusable
  // above.
  EXPECT_EQ(platform::OpenablePath(base + u"\\file.xml"), dir.path() + "/file.xml");
}

}  // namespace
