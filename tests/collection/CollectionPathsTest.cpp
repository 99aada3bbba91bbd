// The collection-relative form of the paths listed among the XML files.
#include "collection/CollectionPaths.h"

#include <gtest/gtest.h>

#include <string>

#include "convert/TextEncoding.h"

namespace {

TEST(CollectionPaths, TakesOffTheFolderAndOneSeparator) {
  const struct {
    std::u16string fullPath;
    std::u16string collectionDir;
    std::u16string relative;
  } cases[] = {
      {u"C:\\c\\Collection.xml", u"C:\\c", u"Collection.xml"},
      {u"/tmp/c/Collection.xml", u"/tmp/c", u"Collection.xml"},
      {u"/tmp/c\\B1\\g\\app.xml", u"/tmp/c", u"B1\\g\\app.xml"},
      // Only one separator goes.
      {u"C:\\c\\\\B1\\setup.xml", u"C:\\c", u"\\B1\\setup.xml"},
      // A bare file name has the empty folder; a root keeps its separator, so
      // nothing of the rest is lost.
      {u"Collection.xml", u"", u"Collection.xml"},
      {u"\\B1\\setup.xml", u"", u"\\B1\\setup.xml"},
      {u"C:\\Collection.xml", u"C:\\", u"Collection.xml"},
      {u"/B1\\setup.xml", u"/", u"B1\\setup.xml"},
      {u"C:Collection.xml", u"C:", u"Collection.xml"},
      // A path outside the folder stands as it is.
      {u"D:\\other\\x.xml", u"C:\\c", u"D:\\other\\x.xml"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CollectionRelativePath(c.fullPath, c.collectionDir), c.relative)
        << Utf16ToUtf8(c.fullPath) << " in " << Utf16ToUtf8(c.collectionDir);
  }
}

}  // namespace
