// The report of the package records that ends a load: its header, the order
// of its lines and the image location of every record.
#include "collection/PayloadLog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/LogCapture.h"

namespace {

constexpr int kDebug = 1;

PackageRecord Record(const std::string& action, std::int32_t refCount, const std::string& bundleId,
                     const std::string& group, const std::u16string& xmlPath) {
  PackageRecord record;
  record.action = action;
  record.refCount = refCount;
  record.bundleId = bundleId;
  record.group = group;
  record.xmlPath = xmlPath;
  // Never part of a line: the locations use the install source of the record
  // linked to.
  record.installSource = u"own\\install.msi";
  return record;
}

PackageRecord Linked(const std::string& action, const std::string& bundleId,
                     const std::string& group, const std::string& origBundleId,
                     const std::string& origGroup, const std::u16string& origInstallSource) {
  PackageRecord record = Record(action, 1, bundleId, group, u"pkg.xml");
  record.origBundleId = origBundleId;
  record.origGroup = origGroup;
  record.origInstallSource = origInstallSource;
  return record;
}

LogEntry Line(const std::string& message) { return {kDebug, message, ""}; }

std::vector<LogEntry> Logged(const std::u16string& collectionPath, const std::u16string& imagePath,
                             const PackageRecordMap& records) {
  LogCapture log;
  LogPayloadInfo(collectionPath, imagePath, records);
  return log.entries();
}

TEST(PayloadLog, EmptyMapGivesTheHeaderAlone) {
  EXPECT_EQ(Logged(u"C:\\c\\Collection.xml", u"D:\\Img", {}),
            std::vector<LogEntry>({{kDebug, "Payload info:", "C:\\c\\Collection.xml"}}));
}

TEST(PayloadLog, OneLinePerRecordInUpi2AndRecordKeyOrder) {
  PackageRecordMap records;
  // Within one UPI2, "B10:" sorts before "B1:" since ':' follows the digits.
  records["U1"]["B1:"] = Record("Add", 1, "B1", "", u"setup.xml");
  records["U1"]["B10:"] = Record("Skip", 0, "B10", "", u"apps\\a.xml");
  records["U1"]["B1:g"] = Record("Add", 12, "B1", "g", u"pkg/x.xml");
  records["U0"]["B2:"] = Record("link", -3, "B2", "", u"p.xml");
  records["U2"]["B2:g"] = Linked("Link", "B2", "g", "B1", "", u"x64\\setup.msi");
  records["U3"]["B2:g"] = Linked("MoveFrom", "B2", "g", "B1", "", u"x64\\setup.msi");
  records["U4"]["B2:g"] = Linked("Link", "B2", "g", "B1", "", u"");
  records["U4"]["B3:"] = Linked("Link", "B3", "", "B1", "h", u"");

  EXPECT_EQ(
      Logged(u"C:\\c\\Collection.xml", u"D:\\Img", records),
      std::vector<LogEntry>({
          {kDebug, "Payload info:", "C:\\c\\Collection.xml"},
          // A lower-case "link" is no link.
          Line("U0 action: link(-3)\tD:\\Img\\image\\B2\\p.xml"),
          Line("U1 action: Skip(0)\tD:\\Img\\image\\B10\\apps\\a.xml"),
          // The empty group adds no separator.
          Line("U1 action: Add(1)\tD:\\Img\\image\\B1\\setup.xml"),
          // A slash inside a part stays.
          Line("U1 action: Add(12)\tD:\\Img\\image\\B1\\g\\pkg/x.xml"),
          Line("U2 action: Link(1)\tD:\\Img\\image\\B2\\g\\x64 -> D:\\Img\\image\\B1\\x64"),
          Line("U3 action: MoveFrom(1)\tD:\\Img\\image\\B1\\x64 -> D:\\Img\\image\\B2\\g\\x64"),
          // Without an install source the parent drops the group, or the
          // bundle id when the group is empty.
          Line("U4 action: Link(1)\tD:\\Img\\image\\B2 -> D:\\Img\\image"),
          Line("U4 action: Link(1)\tD:\\Img\\image -> D:\\Img\\image\\B1"),
      }));
}

TEST(PayloadLog, ImagePathsAreJoinedByThePathRules) {
  PackageRecordMap records;
  records["U"]["B:"] = Record("Add", 1, "B", "", u"setup.xml");
  const struct {
    std::u16string imagePath;
    std::string line;
  } cases[] = {
      {u"D:\\Img\\", "U action: Add(1)\tD:\\Img\\image\\B\\setup.xml"},
      {u"D:", "U action: Add(1)\tD:image\\B\\setup.xml"},
      {u"", "U action: Add(1)\timage\\B\\setup.xml"},
      {u"/srv/img", "U action: Add(1)\t/srv/img\\image\\B\\setup.xml"},
  };
  for (const auto& c : cases) {
    const std::vector<LogEntry> logged = Logged(u"Collection.xml", c.imagePath, records);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[1], Line(c.line)) << c.line;
  }
}

TEST(PayloadLog, LocationsGoThroughTheCodePageAndTheHeaderThroughUtf8) {
  PackageRecordMap records;
  // The bundle id holds the UTF-8 bytes of "é"; each byte is widened through
  // the code page and narrowed back to itself.
  records["U\xC3\xA9"]["\xC3\xA9:"] = Record("Add", 1, "\xC3\xA9", "", u"\u00E9\u0101.xml");
  const std::vector<LogEntry> logged =
      Logged(u"C:\\\u00E9\u0101\\Collection.xml", u"D:\\\u00E9\u0101", records);
  EXPECT_EQ(logged, std::vector<LogEntry>({
                        {kDebug, "Payload info:", "C:\\\xC3\xA9\xC4\x81\\Collection.xml"},
                        // U+00E9 is the byte 0xE9 of the code page, which lacks U+0101.
                        Line("U\xC3\xA9 action: Add(1)\tD:\\\xE9?\\image\\\xC3\xA9\\\xE9?.xml"),
                    }));
}

}  // namespace
