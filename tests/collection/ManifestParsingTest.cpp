// Manifest trees written into bundle folders and read by ParseManifest: the
// actions of selected, unselected and core applications, shared packages,
// links across bundles, the upgrade-code test, files whose UPI2 differs from
// their reference, removed and replaced children, cycles, and the rules of
// the root names and paths.
#include <gtest/gtest.h>
#include <json/value.h>

#include <string>
#include <utility>
#include <vector>

#include "collection/AnswerBuffer.h"
#include "collection/CollectionPaths.h"
#include "collection/ManifestManagerImpl.h"
#include "collection/ModelRecords.h"
#include "convert/JsonText.h"
#include "support/CollectionFolder.h"
#include "support/ErrorText.h"
#include "support/JsonDocument.h"
#include "support/LogCapture.h"

namespace {

using Lines = std::vector<std::string>;
using Log = std::vector<LogEntry>;

const BundleEntry kB1{"B1", "B1-bundle"};
const BundleEntry kB2{"B2", "B2-bundle"};

std::string Package(const std::string& upi2, const std::vector<std::string>& dependencies = {}) {
  return Manifest("Package", "UPI2=\"" + upi2 + "\"",
                  dependencies.empty() ? "" : List("Dependencies", dependencies));
}

class ManifestParsing : public testing::Test {
 protected:
  CollectionFolder folder;
  ManifestManagerImpl& impl = folder.impl;
  LogCapture log;
};

TEST_F(ManifestParsing, ApplicationsAreAddedWhenSelectedOrCoreAndPackagesFollowTheirAction) {
  impl.bundleApplications["B1"] = {"App1"};
  folder.Write("B1/setup.xml",
               "<Bundle><Identity UPI2=\"S\" UpgradeCode=\"UC-S\" Type=\"Suite\">"
               "<BuildNumber kind=\"release\">7.1</BuildNumber></Identity>"
               "<Configuration><Attributes majorUpgrade=\"True\"/></Configuration>" +
                   List("Applications", {Ref("App1", "app1.xml"), Ref("App2", "app2.xml"),
                                         Ref("App3", "app3.xml", {{"installAs", "core"}})}) +
                   "</Bundle>");
  folder.Write("B1/app1.xml",
               Manifest("Application", "UPI2=\"App1\"", List("Packages", {Ref("P1", "p1.xml")})));
  folder.Write("B1/app2.xml",
               Manifest("Application", "UPI2=\"App2\"", List("Packages", {Ref("P2", "p2.xml")})));
  folder.Write("B1/app3.xml",
               Manifest("Application", "UPI2=\"App3\"",
                        List("Packages", {Ref("P3", "p3.xml"), Ref("P1", "p1.xml")})));
  // An install file without a payload is not read.
  folder.Write("B1/p1.xml",
               Manifest("Package", "UPI2=\"P1\"",
                        "<Configuration><InstallFile file=\"p1.msi\"/></Configuration>"));
  folder.Write("B1/p2.xml", Package("P2", {Ref("D", "d.xml")}));
  folder.Write("B1/d.xml", Package("D"));
  folder.Write("B1/p3.xml",
               Manifest("Package", "UPI2=\"P3\"",
                        "<Configuration><InstallFile file=\"p3.msi\" contents=\"msi\"/>"
                        "</Configuration><Payload sizePacked=\" 40\" sizeUnpacked=\"+70\">"
                        "<File checkSum=\"c\" sizePacked=\"4\" sizeUnpacked=\"7\">u</File>"
                        "</Payload>"));

  EXPECT_EQ(folder.ParseTop(kB1, "", u"setup.xml"), 0);

  EXPECT_EQ(log.entries(), (Log{folder.Parsed("B1\\setup.xml"), folder.Parsed("B1\\app1.xml"),
                                folder.Parsed("B1\\p1.xml"), folder.Parsed("B1\\app2.xml"),
                                folder.Parsed("B1\\p2.xml"), folder.Parsed("B1\\d.xml"),
                                folder.Parsed("B1\\app3.xml"), folder.Parsed("B1\\p3.xml")}));
  // An unselected application is added all the same; its packages are
  // skipped. The package that two added applications name is read once and
  // counted twice.
  EXPECT_EQ(RecordLines(impl.packageRecords),
            (Lines{"App1 B1: Application Add 1 P1:", "App2 B1: Application Add 1 P2:",
                   "App3 B1: Application Add 1 P3: P1:", "D B1: Package Skip 0",
                   "P1 B1: Package Add 2", "P2 B1: Package Skip 0 D:", "P3 B1: Package Add 1",
                   "S B1: Bundle Add 1 App1: App2: App3:"}));
  EXPECT_EQ(XmlFileLines(impl.xmlFiles),
            (Lines{"App1 B1\\app1.xml", "App2 B1\\app2.xml", "App3 B1\\app3.xml", "D B1\\d.xml",
                   "P1 B1\\p1.xml", "P2 B1\\p2.xml", "P3 B1\\p3.xml", "S B1\\setup.xml"}));
  EXPECT_EQ(impl.bundlePackages["B1"],
            (std::vector<BundlePackageEntry>{{"", "P1"}, {"", "P2"}, {"", "D"}, {"", "P3"}}));

  const BundleUpgradeInfo& upgrade = impl.bundleUpgrades.at("B1");
  EXPECT_EQ(upgrade.upi2, "S");
  EXPECT_EQ(upgrade.buildNumber, "7.1");
  EXPECT_EQ(upgrade.upgradeCode, "UC-S");
  EXPECT_EQ(upgrade.type, "Suite");
  EXPECT_FALSE(upgrade.majorUpgrade);

  const PackageRecord& p1 = impl.packageRecords.at("P1").at("B1:");
  EXPECT_EQ(p1.installSource, u"");
  EXPECT_EQ(p1.xmlPath, u"p1.xml");
  const PackageRecord& p3 = impl.packageRecords.at("P3").at("B1:");
  EXPECT_EQ(p3.installSource, u"p3.msi");
  EXPECT_EQ(p3.installSourceType, "msi");
  EXPECT_EQ(p3.sizePacked, 40u);
  EXPECT_EQ(p3.sizeUnpacked, 70u);
  ASSERT_EQ(p3.files.size(), 1u);
  EXPECT_EQ(p3.files[0].url, "u");
}

TEST_F(ManifestParsing, BundleWithoutSelectionSkipsAllButCoreApplications) {
  folder.Write("B1/setup.xml",
               Manifest("Bundle", "UPI2=\"S\"",
                        List("Applications", {Ref("App1", "app1.xml"),
                                              Ref("App2", "app2.xml", {{"installAs", "Core"}})})));
  folder.Write("B1/app1.xml",
               Manifest("Application", "UPI2=\"App1\"", List("Packages", {Ref("P1", "p1.xml")})));
  folder.Write("B1/app2.xml",
               Manifest("Application", "UPI2=\"App2\"", List("Packages", {Ref("P2", "p2.xml")})));
  folder.Write("B1/p1.xml", Package("P1"));
  folder.Write("B1/p2.xml", Package("P2"));

  EXPECT_EQ(folder.ParseTop(kB1, "", u"setup.xml"), 0);
  EXPECT_EQ(
      RecordLines(impl.packageRecords),
      (Lines{"App1 B1: Application Add 1 P1:", "App2 B1: Application Add 1 P2:",
             "P1 B1: Package Skip 0", "P2 B1: Package Skip 0", "S B1: Bundle Add 1 App1: App2:"}));
  // Without "Attributes" the bundle counts as a major upgrade.
  EXPECT_TRUE(impl.bundleUpgrades.at("B1").majorUpgrade);
}

// A package that two bundles hold: the second bundle's record links to the
// first one's when that is added.
TEST_F(ManifestParsing, PackageAddedInAnotherBundleBecomesALinkToIt) {
  for (const std::string bundleId : {"B1", "B2"}) {
    folder.Write(bundleId + "/setup.xml", Manifest("Bundle", "UPI2=\"S-" + bundleId + "\"",
                                                   List("Applications", {Ref("App", "app.xml")})));
    folder.Write(bundleId + "/app.xml",
                 Manifest("Application", "UPI2=\"App\"", List("Packages", {Ref("P", "p.xml")})));
    folder.Write(bundleId + "/p.xml",
                 Manifest("Package", "UPI2=\"P\"",
                          "<Configuration><InstallFile file=\"" + bundleId +
                              ".msi\"/></Configuration>"
                              "<Payload sizePacked=\"10\" sizeUnpacked=\"20\"/>"));
  }
  // Loads both bundles into a model of their own.
  const auto load = [this](const std::string& firstBundleSelects, ManifestManagerImpl& model) {
    model.collectionDir = impl.collectionDir;
    model.bundleApplications["B1"] = {firstBundleSelects};
    model.bundleApplications["B2"] = {"App"};
    for (const BundleEntry& bundle : {kB1, kB2}) {
      EXPECT_EQ(model.ParseManifest(bundle, BundleFolder(model.collectionDir, bundle.first), "", "",
                                    "", "", u"setup.xml", "Add"),
                0);
    }
  };

  ManifestManagerImpl linked;
  load("App", linked);
  char* text = nullptr;
  BufferDeleter deleter;
  ASSERT_EQ(linked.GetDeploymentInfo(&text, &deleter), KVR::Status::Success);
  const Json::Value answer = JsonDocument(text);
  deleter(text);
  // The records by UPI2: "App", "P", "S-B1", "S-B2"; a link counts towards
  // the totals.
  EXPECT_EQ(JsonToCompactText(answer["Payloads"][1]),
            R"({"Payloads":[{"Action":"Add","BuildNumber":"","BundleID":"B1","DisplayName":"",)"
            R"("Group":"","InstallSource":"B1.msi","InstallSourceType":"","OrigBundleId":"",)"
            R"("OrigGroup":"","OrigInstallSource":"","PayloadType":"Package","ProductCode":"",)"
            R"("RefCount":1,"Type":"","UpgradeCode":"","XmlPath":"p.xml","majorUpgrade":true,)"
            R"("sizePacked":10,"sizeUnpacked":20},)"
            R"({"Action":"Link","BuildNumber":"","BundleID":"B2","DisplayName":"","Group":"",)"
            R"("InstallSource":"B2.msi","InstallSourceType":"","OrigBundleId":"B1","OrigGroup":"",)"
            R"("OrigInstallSource":"B1.msi","PayloadType":"Package","ProductCode":"","RefCount":1,)"
            R"("Type":"","UpgradeCode":"","XmlPath":"p.xml","majorUpgrade":true,"sizePacked":10,)"
            R"("sizeUnpacked":20}],"upi2":"P"})");
  EXPECT_EQ(answer["TotalPackedSize"].asUInt64(), 20u);

  // A skipped record is no link target: the second bundle's is added.
  ManifestManagerImpl unlinked;
  load("other", unlinked);
  EXPECT_EQ(
      RecordLines(unlinked.packageRecords),
      (Lines{"App B1: Application Add 1 P:", "App B2: Application Add 1 P:", "P B1: Package Skip 0",
             "P B2: Package Add 1", "S-B1 B1: Bundle Add 1 App:", "S-B2 B2: Bundle Add 1 App:"}));
  EXPECT_EQ(unlinked.packageRecords.at("P").at("B2:").origBundleId, "");
}

TEST_F(ManifestParsing, UpgradeCodeMismatchFailsEveryEnclosingManifest) {
  folder.Write("B1/setup.xml",
               Manifest("Bundle", "UPI2=\"S\"",
                        List("Applications", {Ref("App", "app.xml", {{"upgradeCode", "UC-A"}})})));
  folder.Write("B1/app.xml",
               Manifest("Application", "UPI2=\"App\" UpgradeCode=\"UC-A\"",
                        List("Packages", {Ref("P", "pkgs\\p.xml", {{"upgradeCode", "UC-P"}}),
                                          Ref("Q", "q.xml")})));
  folder.Write("B1/pkgs/p.xml", Manifest("Package", "UPI2=\"P\" UpgradeCode=\"UC-other\""));
  folder.Write("B1/q.xml", Package("Q"));

  EXPECT_EQ(folder.ParseTop(kB1, "", u"setup.xml"), 1);
  // The message names the path as referenced; the sibling after it is not
  // read.
  EXPECT_EQ(log.entries(), (Log{folder.Parsed("B1\\setup.xml"),
                                folder.Parsed("B1\\app.xml"),
                                folder.Parsed("B1\\pkgs\\p.xml"),
                                {4, "UpgardeCode mismatch:", "pkgs\\p.xml"},
                                folder.FailedToParse("B1\\pkgs\\p.xml"),
                                folder.FailedToParse("B1\\app.xml")}));
  // The failing file stays listed; it has no record, while the dependency
  // entry naming it was made before it was read.
  EXPECT_EQ(XmlFileLines(impl.xmlFiles),
            (Lines{"App B1\\app.xml", "P B1\\pkgs\\p.xml", "S B1\\setup.xml"}));
  EXPECT_EQ(RecordLines(impl.packageRecords),
            (Lines{"App B1: Application Add 1 P:", "S B1: Bundle Add 1 App:"}));
}

TEST_F(ManifestParsing, FileWithAnotherUpi2CorrectsTheParentsDependencyAndIsReadPerReference) {
  folder.Write("B1/setup.xml",
               Manifest("Bundle", "UPI2=\"S\"",
                        List("Applications", {Ref("App1", "app1.xml", {{"installAs", "core"}}),
                                              Ref("App2", "app2.xml", {{"installAs", "core"}})})));
  // Both applications name p.xml under a UPI2 that is not its own, the
  // first one twice.
  folder.Write("B1/app1.xml",
               Manifest("Application", "UPI2=\"App1\"",
                        List("Packages", {Ref("P-ref", "p.xml"), Ref("P-ref", "p.xml")})));
  folder.Write("B1/app2.xml",
               Manifest("Application", "UPI2=\"App2\"", List("Packages", {Ref("P-ref", "p.xml")})));
  folder.Write("B1/p.xml", Package("P"));

  EXPECT_EQ(folder.ParseTop(kB1, "", u"setup.xml"), 0);
  // The reference's UPI2 never finds a record, so the file is read for
  // every reference: no cycle, only the stored record counted again.
  EXPECT_EQ(log.entries(), (Log{folder.Parsed("B1\\setup.xml"), folder.Parsed("B1\\app1.xml"),
                                folder.Parsed("B1\\p.xml"), folder.Parsed("B1\\p.xml"),
                                folder.Parsed("B1\\app2.xml"), folder.Parsed("B1\\p.xml")}));
  EXPECT_EQ(RecordLines(impl.packageRecords),
            (Lines{"App1 B1: Application Add 1 P: P:", "App2 B1: Application Add 1 P:",
                   "P B1: Package Add 3", "S B1: Bundle Add 1 App1: App2:"}));
  EXPECT_EQ(XmlFileLines(impl.xmlFiles),
            (Lines{"App1 B1\\app1.xml", "App2 B1\\app2.xml", "P B1\\p.xml", "S B1\\setup.xml"}));
}

TEST_F(ManifestParsing, ManifestCycleThroughReferencesWithOtherUpi2s) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> parsed;  // the "Parse:" lines, the last one the cycle
  } cases[] = {
      {"two files",
       {{"a.xml", Package("A", {Ref("B-ref", "b.xml")})},
        {"b.xml", Package("B", {Ref("A-ref", "a.xml")})}},
       {"B1\\a.xml", "B1\\b.xml", "B1\\a.xml"}},
      {"itself", {{"a.xml", Package("A", {Ref("A-ref", "a.xml")})}}, {"B1\\a.xml", "B1\\a.xml"}},
      // Another spelling of the same file is another path, once.
      {"itself by another path",
       {{"a.xml", Package("A", {Ref("A-ref", "./a.xml")})}},
       {"B1\\a.xml", "B1\\./a.xml", "B1\\./a.xml"}},
  };
  for (const auto& c : cases) {
    CollectionFolder files;
    for (const auto& file : c.files) files.Write("B1/" + file.first, file.second);
    files.Write("B1/app.xml",
                Manifest("Application", "UPI2=\"App\"", List("Packages", {Ref("A", "a.xml")})));
    log.Clear();
    EXPECT_EQ(files.ParseTop(kB1, "", u"app.xml"), 1) << c.name;

    Log expected{{1, "Parse:", files.Shown("B1\\app.xml")}};
    for (const std::string& path : c.parsed) {
      expected.push_back({1, "Parse:", files.Shown(path)});
    }
    expected.push_back({4, "Manifest cycle:", files.Shown(c.parsed.back())});
    for (auto path = c.parsed.rbegin(); path != c.parsed.rend(); ++path) {
      expected.push_back({4, "Failed to parse:", files.Shown(*path)});
    }
    EXPECT_EQ(log.entries(), expected) << c.name;
  }
}

TEST_F(ManifestParsing, DependencyCycleOfRecordedManifestsEndsTheActionWalk) {
  folder.Write("B1/app.xml",
               Manifest("Application", "UPI2=\"App\"", List("Packages", {Ref("A", "a.xml")})));
  folder.Write("B1/a.xml", Package("A", {Ref("B", "b.xml")}));
  folder.Write("B1/b.xml", Package("B", {Ref("A", "a.xml")}));

  EXPECT_EQ(folder.ParseTop(kB1, "", u"app.xml"), 1);
  // b.xml names the recorded a.xml: its action goes down a's dependencies,
  // which lead back to a.
  EXPECT_EQ(log.entries(), (Log{folder.Parsed("B1\\app.xml"),
                                folder.Parsed("B1\\a.xml"),
                                folder.Parsed("B1\\b.xml"),
                                {4, "Dependency cycle:", "A:B1:"},
                                {4, "Failed to update payload:", "BB1:"},
                                {4, "Failed to update payload:", "AB1:"},
                                folder.FailedToParse("B1\\b.xml"),
                                folder.FailedToParse("B1\\a.xml")}));
  EXPECT_EQ(
      RecordLines(impl.packageRecords),
      (Lines{"A B1: Package Add 2 B:", "App B1: Application Add 1 A:", "B B1: Package Add 2 A:"}));
}

TEST_F(ManifestParsing, RemovedAndReplacedChildrenNoteWhereTheyWereReferenced) {
  impl.removedItems["App2"]["B1"] = {};
  impl.removedItems["R"]["B1"] = {};
  impl.removedItems["P1"]["other bundle"] = {};
  impl.replacedItems["P1"]["B1"] = {"P1-new", "ext", u"p1new.xml", "", u""};
  // Removal comes first: this replacement is never met.
  impl.replacedItems["App2"]["B1"] = {"App2-new", "", u"app2new.xml", "", u""};
  folder.Write("B1/setup.xml",
               Manifest("Bundle", "UPI2=\"S\"",
                        List("Applications", {Ref("App1", "app1.xml", {{"installAs", "core"}}),
                                              Ref("App2", "missing.xml")})));
  // The replacement still has to carry the reference's upgrade code.
  folder.Write("B1/app1.xml",
               Manifest("Application", "UPI2=\"App1\"",
                        List("Packages", {Ref("P1", "p1.xml", {{"upgradeCode", "UC1"}})})));
  folder.Write("B1/ext/p1new.xml",
               Manifest("Package", "UPI2=\"P1-new\" UpgradeCode=\"UC1\"",
                        List("Dependencies", {Ref("R", "r.xml"), Ref("D", "d.xml")})));
  folder.Write("B1/ext/d.xml", Package("D"));

  EXPECT_EQ(folder.ParseTop(kB1, "", u"setup.xml"), 0);
  // Neither the removed nor the replaced file is read; the replacement and
  // its children lie below its own group.
  EXPECT_EQ(log.entries(),
            (Log{folder.Parsed("B1\\setup.xml"), folder.Parsed("B1\\app1.xml"),
                 folder.Parsed("B1\\ext\\p1new.xml"), folder.Parsed("B1\\ext\\d.xml")}));
  EXPECT_EQ(RecordLines(impl.packageRecords),
            (Lines{"App1 B1: Application Add 1 P1-new:ext", "D B1:ext Package Add 1",
                   "P1-new B1:ext Package Add 1 D:ext", "S B1: Bundle Add 1 App1:"}));
  EXPECT_EQ(impl.removedItems["App2"]["B1"].group, "");
  EXPECT_EQ(impl.removedItems["App2"]["B1"].path, u"missing.xml");
  EXPECT_EQ(impl.removedItems["R"]["B1"].group, "ext");
  EXPECT_EQ(impl.removedItems["R"]["B1"].path, u"r.xml");
  const ReplaceItem& replaced = impl.replacedItems["P1"]["B1"];
  EXPECT_EQ(replaced.oldGroup, "");
  EXPECT_EQ(replaced.oldPath, u"p1.xml");
  EXPECT_EQ(replaced.upi2, "P1-new");
  EXPECT_EQ(impl.replacedItems["App2"]["B1"].oldPath, u"");
}

TEST_F(ManifestParsing, ReadingTheSameSetupAgainPropagatesItsOwnActionToRecordedChildren) {
  folder.Write("B1/setup.xml",
               Manifest("Bundle", "UPI2=\"S\"", List("Applications", {Ref("App", "app.xml")})));
  folder.Write("B1/app.xml",
               Manifest("Application", "UPI2=\"App\"", List("Packages", {Ref("P", "p.xml")})));
  folder.Write("B1/p.xml", Package("P"));

  EXPECT_EQ(folder.ParseTop(kB1, "", u"setup.xml"), 0);
  EXPECT_EQ(
      RecordLines(impl.packageRecords),
      (Lines{"App B1: Application Add 1 P:", "P B1: Package Skip 0", "S B1: Bundle Add 1 App:"}));
  log.Clear();
  // The unselected application would be read with "Skip"; being recorded,
  // it gets the bundle's own "Add", and so does its package.
  EXPECT_EQ(folder.ParseTop(kB1, "", u"setup.xml"), 0);
  EXPECT_EQ(log.entries(), (Log{folder.Parsed("B1\\setup.xml")}));
  EXPECT_EQ(RecordLines(impl.packageRecords),
            (Lines{"App B1: Application Add 2 P:", "P B1: Package Add 1",
                   "S B1: Bundle Add 2 App: App:"}));
}

TEST_F(ManifestParsing, PackageInTwoGroupsOfOneBundle) {
  folder.Write("B1/g1/p.xml", Package("P"));
  folder.Write("B1/g2/p.xml", Package("P"));

  EXPECT_EQ(folder.ParseTop(kB1, "g2", u"p.xml"), 0);
  EXPECT_EQ(folder.ParseTop(kB1, "g1", u"p.xml"), 0);
  // Two records, the later one a link; the package list keeps the group
  // met first.
  EXPECT_EQ(RecordLines(impl.packageRecords),
            (Lines{"P B1:g1 Package Link 1", "P B1:g2 Package Add 1"}));
  EXPECT_EQ(impl.packageRecords.at("P").at("B1:g1").origGroup, "g2");
  EXPECT_EQ(impl.bundlePackages.at("B1"), (std::vector<BundlePackageEntry>{{"g2", "P"}}));
}

// One manifest read on its own, by the name of its root element and what it
// holds: the status with its messages, or the error that ends the load.
TEST_F(ManifestParsing, RootNamesAndTheirChildLists) {
  const struct {
    const char* xml;  // null: no file
    int status;
    Log problems;
  } cases[] = {
      {"<Package/>", 0, {}},
      {"<Package><Dependencies/></Package>", 0, {}},
      {"<Package><Dependencies>text</Dependencies></Package>", 0, {}},
      {"<Bundle/>", 1, {{4, "Invalid manifest:", "Applications"}}},
      {"<Bundle><Applications/></Bundle>", 1, {{4, "Unknown manifest type:", "Bundle"}}},
      {"<Application><Dependencies/></Application>", 1, {{4, "Invalid manifest:", "Packages"}}},
      {"<Application><Packages>text</Packages></Application>",
       1,
       {{4, "Unknown manifest type:", "Application"}}},
      {"<Feature/>", 1, {{4, "Unknown manifest type:", "Feature"}}},
      {"<Feature><Dependencies/></Feature>", 1, {{4, "Unknown manifest type:", "Feature"}}},
      {"", 1, {{4, "Unknown manifest type:", ""}}},
      {"<Package/><Application/>", 1, {{4, "Unknown manifest type:", ""}}},
      {"<Package", 1, {{4, "Failed to convert XML to JSON:", "expected >"}}},
      {nullptr, 1, {{4, "File not found:", "(the file's path)"}}},
  };
  for (const auto& c : cases) {
    const std::string row = c.xml != nullptr ? c.xml : "no file";
    CollectionFolder single;
    if (c.xml != nullptr) single.Write("B1/m.xml", c.xml);
    log.Clear();
    EXPECT_EQ(single.ParseTop(kB1, "", u"m.xml"), c.status) << row;
    Log problems = c.problems;
    if (c.xml == nullptr) problems.front().detail = single.Shown("B1\\m.xml");
    EXPECT_EQ(log.Problems(), problems) << row;
  }

  const struct {
    const char* xml;
    const char* error;
  } raising[] = {
      // A top-level CDATA section is the root, named by the empty text.
      {"<![CDATA[text]]>", kNotAnObjectError},
      {"<Package><Identity><UPI2 a=\"1\">P</UPI2></Identity></Package>", kNotTextError},
      {"<Package><Payload/></Package>", "invalid stoll argument"},
      {"<Package><Payload sizePacked=\"1\" sizeUnpacked=\"x\"/></Package>",
       "invalid stoll argument"},
      {"<Package><Dependencies><D>a</D><D>b</D></Dependencies></Package>", kNotAnObjectError},
      // "installAs" is read whatever the root.
      {"<Package><Dependencies><D upi2=\"X\" path=\"x.xml\"><installAs a=\"1\"/></D>"
       "</Dependencies></Package>",
       kNotTextError},
  };
  for (const auto& c : raising) {
    CollectionFolder single;
    single.Write("B1/m.xml", c.xml);
    log.Clear();
    EXPECT_EQ(ErrorTextOf([&] { single.ParseTop(kB1, "", u"m.xml"); }), c.error) << c.xml;
    EXPECT_EQ(log.Problems(), Log{}) << c.xml;
  }
}

// Where a manifest is looked for, how the log names it and how the XML-file
// set lists it, for bundle ids, groups and paths with separators.
TEST_F(ManifestParsing, FilePathsAndTheirCollectionRelativeForm) {
  const struct {
    std::string bundleId;
    std::string group;
    std::u16string relPath;
    std::string file;    // written below the collection folder
    std::string joined;  // the path as the log shows it, after the folder
  } cases[] = {
      {"B1", "", u"m.xml", "B1/m.xml", "B1\\m.xml"},
      {"B1", "g", u"m.xml", "B1/g/m.xml", "B1\\g\\m.xml"},
      {"B1", "g\\", u"m.xml", "B1/g/m.xml", "B1\\g\\m.xml"},
      {"B1", "g/", u"sub\\m.xml", "B1/g/sub/m.xml", "B1\\g/sub\\m.xml"},
      {"B1", "g", u"/m.xml", "B1/g/m.xml", "B1\\g/m.xml"},
      {"B1\\", "", u"m.xml", "B1/m.xml", "B1\\m.xml"},
      // Bundle id and group go through the code page: the byte E9 is é.
      {"B\xE9", "\xE9", u"m\u00E9.xml", "B\u00E9/\u00E9/m\u00E9.xml",
       "B\u00E9\\\u00E9\\m\u00E9.xml"},
  };
  for (const auto& c : cases) {
    CollectionFolder single;
    single.Write(c.file, Package("P"));
    log.Clear();
    EXPECT_EQ(single.ParseTop({c.bundleId, ""}, c.group, c.relPath), 0) << c.joined;
    EXPECT_EQ(log.entries(), (Log{{1, "Parse:", single.Shown(c.joined)}})) << c.joined;
    EXPECT_EQ(XmlFileLines(single.impl.xmlFiles), (Lines{"P " + c.joined})) << c.joined;
  }
}

}  // namespace
