/*
 * Checks AppendPath and ParentPath against tables of UTF-16 paths with either kind of slash. The
 * paths are plain text; no files are made for them.
 */
#include "platform/WidePath.h"

#include <gtest/gtest.h>

namespace {

struct AppendCase {
  std::u16string left, right, joined;
};

// A backslash goes in only between two non-empty parts with no separator at the joint, and not
// after the bare drive "C:". A colon further inside does not count, so "a:b" and "c" are joined
// with one. Separators already there are kept, even two in a row.
TEST(WidePath, AppendPutsOneBackslashWhereNeeded) {
  const AppendCase cases[] = {
      {u"C:\\coll", u"B1", u"C:\\coll\\B1"},
      {u"C:\\", u"B1", u"C:\\B1"},
      {u"C:", u"B1", u"C:B1"},
      {u"coll/", u"B1", u"coll/B1"},
      {u"coll", u"\\B1", u"coll\\B1"},
      {u"coll", u"/B1", u"coll/B1"},
      {u"coll\\", u"\\B1", u"coll\\\\B1"},
      {u"", u"B1", u"B1"},
      {u"", u"", u""},
      {u"coll", u"", u"coll"},
      {u"coll\\", u"", u"coll\\"},
      {u"a", u"b\\c", u"a\\b\\c"},
      {u"a:b", u"c", u"a:b\\c"},
  };
  for (const AppendCase& c : cases) {
    EXPECT_EQ(platform::AppendPath(c.left, c.right), c.joined)
        << "left \"" << std::string(c.left.begin(), c.left.end()) << "\", right \""
        << std::string(c.right.begin(), c.right.end()) << "\"";
  }
}

struct ParentCase {
  std::u16string path, parent;
};

// The separators before the last element go with it, except at a root: "a\\b" with two backslashes
// gives "a", but "C:\Collection.xml" keeps "C:\". A trailing separator counts as an empty last
// element, so going up from there gives "C:" and then the empty path.
TEST(WidePath, ParentDropsTheLastElement) {
  const ParentCase cases[] = {
      {u"C:\\coll\\Collection.xml", u"C:\\coll"},
      {u"C:\\Collection.xml", u"C:\\"},
      {u"C:/Collection.xml", u"C:/"},
      {u"C:Collection.xml", u"C:"},
      {u"C:\\", u"C:"},
      {u"C:", u""},
      {u"\\Collection.xml", u"\\"},
      {u"/Collection.xml", u"/"},
      {u"\\", u""},
      {u"/", u""},
      {u"Collection.xml", u""},
      {u"", u""},
      {u"a\\g\\", u"a\\g"},
      {u"a\\g\\\\", u"a\\g"},
      {u"a\\\\b", u"a"},
      {u"a/b\\c", u"a/b"},
      {u"C:\\a\\", u"C:\\a"},
      {u"C:\\\\a", u"C:\\"},
      {u"\\\\host\\share", u"\\\\host\\"},
      {u"\\\\host", u""},
      {u"D:\\Img\\image\\B2\\g\\x64\\setup.msi", u"D:\\Img\\image\\B2\\g\\x64"},
  };
  for (const ParentCase& c : cases) {
    EXPECT_EQ(platform::ParentPath(c.path), c.parent)
        << "path \"" << std::string(c.path.begin(), c.path.end()) << "\"";
  }
}

}  // namespace
