// Bundle extension files written into a bundle folder and read by
// ParseBundleExtension: the entries of its Remove, Replace and Add sections,
// their order, the manifests that it adds and how the reading fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/ManifestManagerImpl.h"
#include "collection/ModelRecords.h"
#include "convert/TextEncoding.h"
#include "support/CollectionFolder.h"
#include "support/ErrorText.h"
#include "support/LogCapture.h"

namespace {

using Lines = std::vector<std::string>;
using Log = std::vector<LogEntry>;

// The bundle passed to each ParseExtension call. Its id is also the name of the folder that the
// tests write their files into, and it appears as the bundle in the expected lines.
const BundleEntry kB1{"B1", "B1-bundle"};

// Every removed item as "UPI2|bundle|group|path" and every replaced item as
// "UPI2|bundle|upi2|sourceDir|path|oldGroup|oldPath".
Lines RemovedLines(const ManifestManagerImpl& impl) {
  Lines lines;
  // The lines follow the order of the containers, first by UPI2 and then by bundle id, not the
  // order of the items in the document. A UPI2 gives at most one line for each bundle.
  for (const auto& byUpi2 : impl.removedItems) {
    for (const auto& byBundle : byUpi2.second) {
      lines.push_back(byUpi2.first + "|" + byBundle.first + "|" + byBundle.second.group + "|" +
                      Utf16ToUtf8(byBundle.second.path));
    }
  }
  return lines;
}

Lines ReplacedLines(const ManifestManagerImpl& impl) {
  Lines lines;
  for (const auto& byUpi2 : impl.replacedItems) {
    for (const auto& byBundle : byUpi2.second) {
      const ReplaceItem& item = byBundle.second;
      // The first field is the UPI2 being replaced and the third its replacement. The last two
      // describe the place it was replaced at and stay empty until a manifest that refers to it is
      // read.
      lines.push_back(byUpi2.first + "|" + byBundle.first + "|" + item.upi2 + "|" + item.sourceDir +
                      "|" + Utf16ToUtf8(item.path) + "|" + item.oldGroup + "|" +
                      Utf16ToUtf8(item.oldPath));
    }
  }
  return lines;
}

// Puts the sections in unchanged, so tests can also pass plain text, repeated sections or elements
// that are left open.
std::string Extension(const std::string& sections) {
  return "<BundleExtension>" + sections + "</BundleExtension>";
}

class BundleExtension : public testing::Test {
 protected:
  CollectionFolder folder;
  // Binds to the model inside `folder`, which must therefore be declared first, since members are
  // initialised in the order of their declaration.
  ManifestManagerImpl& impl = folder.impl;
  LogCapture log;
};

TEST_F(BundleExtension, SectionsRunRemoveReplaceAddWhateverTheirOrder) {
  // Packages are written before Applications, and Add comes first: the
  // removal and replacement act on the added manifest's children all the
  // same.
  folder.Write(
      "B1/setup_ext.xml",
      Extension(
          "<Add>" + List("Packages", {Item({{"sourceDir", "extra"}, {"path", "package.xml"}})}) +
          List("Applications", {Item({{"sourceDir", "extra"}, {"path", "added.xml"}})}) +
          "</Add><Replace>" +
          List("Packages", {Item({{"toReplace", "Y"},
                                  {"upi2", "Y-new"},
                                  {"sourceDir", "ext"},
                                  {"path", "y.xml"}})}) +
          "</Replace><Remove>" + List("Applications", {Item({{"upi2", "R"}})}) + "</Remove>"));
  // Neither r.xml nor y-old.xml is ever written. Had the removal or the replacement not been in
  // force when this manifest was read, the missing files would show up in the log.
  folder.Write("B1/extra/added.xml",
               Manifest("Application", "UPI2=\"Added\"",
                        List("Packages", {Item({{"upi2", "R"}, {"path", "r.xml"}}),
                                          Item({{"upi2", "Y"}, {"path", "y-old.xml"}})})));
  folder.Write("B1/extra/package.xml", Manifest("Package", "UPI2=\"Extra\""));
  folder.Write("B1/ext/y.xml", Manifest("Package", "UPI2=\"Y-new\""));

  EXPECT_EQ(folder.ParseExtension(kB1), 0);
  // Applications are added before packages, and a manifest's children are read before the next
  // added item, so y.xml comes between the two added manifests.
  EXPECT_EQ(log.entries(),
            (Log{folder.Parsed("B1\\extra\\added.xml"), folder.Parsed("B1\\ext\\y.xml"),
                 folder.Parsed("B1\\extra\\package.xml")}));
  // The extension names only the UPI2; the group "extra" and the path r.xml come from the child
  // that was removed. R then gets no record and is not among the dependencies of Added.
  EXPECT_EQ(RemovedLines(impl), (Lines{"R|B1|extra|r.xml"}));
  // The first five fields come from the extension; "extra" and y-old.xml were filled in from the
  // child that Y-new replaced.
  EXPECT_EQ(ReplacedLines(impl), (Lines{"Y|B1|Y-new|ext|y.xml|extra|y-old.xml"}));
  // Added manifests are top-level manifests of the bundle, added.
  EXPECT_EQ(RecordLines(impl.packageRecords),
            (Lines{"Added B1:extra Application Add 1 Y-new:ext", "Extra B1:extra Package Add 1",
                   "Y-new B1:ext Package Add 1"}));
  // Manifests are entered under their UPI2, the extension file under its own path with a forward
  // slash.
  EXPECT_EQ(XmlFileLines(impl.xmlFiles),
            (Lines{"Added B1\\extra\\added.xml", "B1/setup_ext.xml B1\\setup_ext.xml",
                   "Extra B1\\extra\\package.xml", "Y-new B1\\ext\\y.xml"}));
}

TEST_F(BundleExtension, AddItemWhoseFileIsMissingEndsTheExtension) {
  folder.Write(
      "B1/setup_ext.xml",
      Extension("<Remove>" + List("Packages", {Item({{"upi2", "R"}})}) + "</Remove><Replace>" +
                List("Packages", {Item({{"toReplace", "Y"}, {"upi2", "Y-new"}})}) +
                "</Replace><Add>" +
                List("Applications", {Item({{"path", "first.xml"}}),
                                      Item({{"sourceDir", "g"}, {"path", "missing.xml"}})}) +
                List("Packages", {Item({{"path", "later.xml"}})}) + "</Add>"));
  // A Package manifest listed under Applications: its record below says Package, so the type
  // follows the manifest and not the list that named it.
  folder.Write("B1/first.xml", Manifest("Package", "UPI2=\"First\""));
  folder.Write("B1/later.xml", Manifest("Package", "UPI2=\"Later\""));

  // The missing file is reported through the return value and the log, not by raising an error.
  EXPECT_EQ(folder.ParseExtension(kB1), 1);
  // The bundle id is the message of the last line.
  EXPECT_EQ(log.entries(), (Log{folder.Parsed("B1\\first.xml"),
                                folder.Parsed("B1\\g\\missing.xml"),
                                {4, "File not found:", folder.Shown("B1\\g\\missing.xml")},
                                {4, "Failed to parse:", folder.Shown("B1\\g\\missing.xml")},
                                {4, "B1", ": failed to add!"}}));
  // What came before the failure stays; the later item is not read.
  EXPECT_EQ(RemovedLines(impl), (Lines{"R|B1||"}));
  EXPECT_EQ(ReplacedLines(impl), (Lines{"Y|B1|Y-new||||"}));
  // Later is absent because the failure among the applications ends the reading before the
  // packages are reached. Without a `sourceDir` the group is empty, which leaves "B1:" as the key.
  EXPECT_EQ(RecordLines(impl.packageRecords), (Lines{"First B1: Package Add 1"}));
  // The missing manifest gets no entry, although its progress line was logged before the file was
  // found to be missing.
  EXPECT_EQ(XmlFileLines(impl.xmlFiles),
            (Lines{"B1/setup_ext.xml B1\\setup_ext.xml", "First B1\\first.xml"}));
}

TEST_F(BundleExtension, FirstRemoveEntryStaysAndLastReplaceEntryWins) {
  // Stands for a removal that already has its group and path. The bare item for X in the extension
  // must not wipe them out.
  impl.removedItems["X"]["B1"] = {"g", u"x.xml"};
  // Each of the five values differs from those in the extension, so anything left over from this
  // entry would show in the result.
  impl.replacedItems["Y"]["B1"] = {"Y-0", "d0", u"y0.xml", "g", u"old.xml"};
  folder.Write(
      "B1/setup_ext.xml",
      Extension(
          "<Replace>" +
          List("Applications", {Item({{"toReplace", "Y"}, {"upi2", "Y-1"}, {"path", "y1.xml"}}),
                                Item({{"toReplace", "Y"}, {"upi2", "Y-2"}, {"path", "y2.xml"}})}) +
          List("Packages", {Item({{"toReplace", "Y"},
                                  {"upi2", "Y-3"},
                                  {"sourceDir", "d3"},
                                  {"path", "y3.xml"}})}) +
          "</Replace><Remove>" +
          List("Applications", {Item({{"upi2", "X"}}), Item({{"upi2", "Z"}})}) +
          List("Packages", {Item({{"upi2", "Z"}, {"sourceDir", "ignored"}})}) + "</Remove>"));

  EXPECT_EQ(folder.ParseExtension(kB1), 0);
  // Nothing is added here, so no manifest is read: y1.xml, y2.xml and y3.xml do not exist and are
  // not missed.
  EXPECT_EQ(log.entries(), Log{});
  // X keeps g and x.xml. Z is named in both lists yet gives one line, and the `sourceDir` of its
  // second item does not appear as a group.
  EXPECT_EQ(RemovedLines(impl), (Lines{"X|B1|g|x.xml", "Z|B1||"}));
  // Y-1, Y-2 and Y-3 are entered in turn and the last one stays. It replaces the whole entry, so
  // the old group and old path held before are empty again.
  EXPECT_EQ(ReplacedLines(impl), (Lines{"Y|B1|Y-3|d3|y3.xml||"}));
}

// Documents of every shape: what they enter and how the reading fails. The
// extension's own entry among the XML files replaces the one held before.
TEST_F(BundleExtension, DocumentShapes) {
  const struct {
    std::string xml;
    Lines removed;
    const char* error;  // the error raised, or "no error"
  } cases[] = {
      {"", {}, "no error"},
      {"<bundleExtension><Remove><Packages><P upi2=\"X\"/></Packages></Remove></bundleExtension>",
       {},
       "no error"},
      {"<Other/>" + Extension("<Remove><Packages><P upi2=\"X\"/></Packages></Remove>"),
       {"X|B1||"},
       "no error"},
      {Extension("<Remove/><Replace/><Add/>"), {}, "no error"},
      {Extension("<Remove><Other><P upi2=\"X\"/></Other></Remove>"), {}, "no error"},
      // One empty item is no item; two are two items with empty values.
      {Extension("<Remove><Packages><P/></Packages></Remove>"), {}, "no error"},
      {Extension("<Remove><Packages><P/><P/></Packages></Remove>"), {"|B1||"}, "no error"},
      {Extension("<Remove><Packages>text</Packages></Remove>"), {}, "no error"},
      {Extension("text"), {}, kNotAnObjectError},
      {Extension("<Remove>text</Remove>"), {}, kNotAnObjectError},
      {Extension("<Remove/><Remove/>"), {}, kNotAnObjectError},
      {Extension("<Remove><Packages><P>a</P><P>b</P></Packages></Remove>"), {}, kNotAnObjectError},
      {Extension("<Remove><Packages><P><upi2 a=\"1\"/></P></Packages></Remove>"),
       {},
       kNotTextError},
  };
  for (const auto& c : cases) {
    // Each case gets its own folder and model, so that removals from one document cannot appear in
    // the result of the next. The log is shared and is cleared instead.
    CollectionFolder single;
    // An older entry under the same key shows whether reading replaces the set of paths or adds to
    // it.
    single.impl.xmlFiles["B1/setup_ext.xml"] = {u"old"};
    single.Write("B1/setup_ext.xml", c.xml);
    log.Clear();
    // Keeps this value when the call raises, so the check for 0 below holds both for a normal
    // return and for an error.
    int status = 0;
    EXPECT_EQ(ErrorTextOf([&] { status = single.ParseExtension(kB1); }), c.error) << c.xml;
    EXPECT_EQ(status, 0) << c.xml;
    EXPECT_EQ(log.entries(), Log{}) << c.xml;
    EXPECT_EQ(RemovedLines(single.impl), c.removed) << c.xml;
    // Holds for the cases that raise as well, so the extension's own entry is written before its
    // sections are read.
    EXPECT_EQ(XmlFileLines(single.impl.xmlFiles), (Lines{"B1/setup_ext.xml B1\\setup_ext.xml"}))
        << c.xml;
  }
}

TEST_F(BundleExtension, FileThatDoesNotConvertEntersNothing) {
  impl.xmlFiles["B1/setup_ext.xml"] = {u"old"};
  // `Packages` and `Remove` are left open, so the document as a whole is malformed although the
  // item for X is complete.
  folder.Write("B1/setup_ext.xml", Extension("<Remove><Packages><P upi2=\"X\"/>"));

  EXPECT_EQ(folder.ParseExtension(kB1), 1);
  // No progress line is logged for an extension.
  EXPECT_EQ(log.entries(), (Log{{4, "Failed to convert XML to JSON:", "unexpected end of data"}}));
  // X is not entered despite its complete item, because the whole file is converted before any
  // section is looked at.
  EXPECT_EQ(RemovedLines(impl), Lines{});
  // The old path stays here, unlike in the documents that convert: the entry is replaced only once
  // the conversion has succeeded.
  EXPECT_EQ(XmlFileLines(impl.xmlFiles), (Lines{"B1/setup_ext.xml old"}));
}

}  // namespace
