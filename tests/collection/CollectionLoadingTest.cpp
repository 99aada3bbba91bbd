// Loading collections built in temporary folders, from the host's path to the
// last log line and the answers.
#include "collection/CollectionLoading.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ManifestManager.h"
#include "collection/Logger.h"
#include "collection/ManifestManagerImpl.h"
#include "convert/TextEncoding.h"
#include "support/CollectionFolder.h"
#include "support/ErrorText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

// Severities as the plain numbers that LogEntry holds, the same values that casting
// KVR::severity_level gives in a logger callback.
constexpr int kDebug = 1;
constexpr int kError = 4;

LogEntry Debug(const std::string& message, const std::string& detail) {
  return {kDebug, message, detail};
}
// The detail defaults to the empty text because several errors, such as a missing bundle list, are
// logged without one.
LogEntry Error(const std::string& message, const std::string& detail = "") {
  return {kError, message, detail};
}

// Returns the answer as JSON text, which the tests compare character by character. JsonCpp writes
// members sorted by name in byte order, so capitals come first: URLRoot stands before version, and
// a new member belongs in its sorted place.
std::string DeploymentInfo(const ManifestManagerImpl& impl) {
  return AnswerOf(impl, &ManifestManagerImpl::GetDeploymentInfo);
}

// The answer of a manager that has loaded nothing. The settings of format 1.4 and the bundle and
// payload lists are left out here, not shown as empty.
const char kEmptyDeployment[] =
    R"({"DeploymentImagePath":"","Name":"","Symlink":false,"TotalPackedSize":0,)"
    R"("TotalUnpackedSize":0,"UPI2":"","URLRoot":"","version":""})";

// A collection of format 1.4 with the given identity UPI2 and bundles.
std::string CollectionXml(const std::string& upi2, const std::string& bundles) {
  return R"(<Collection version="1.4"><Identity UPI2=")" + upi2 +
         R"(" Name="Dep" DeploymentImagePath="D:\Img"/><URLRoot>https://u/</URLRoot>)"
         R"(<InternalConfiguration><ManifestDownloadUrl>m</ManifestDownloadUrl>)"
         R"(<ComponentUpdateUrl>c</ComponentUpdateUrl><VuskInstallerUpgradeCode>V)"
         R"(</VuskInstallerUpgradeCode><State>S</State><Env>E</Env></InternalConfiguration>)"
         R"(<Bundles>)" +
         bundles + "</Bundles></Collection>";
}

// A bundle of the collection that selects one application.
std::string BundleEntryXml(const std::string& bundleId, const std::string& upi2,
                           const std::string& application) {
  // The application is named by UPI2 alone; which file holds it is said in the bundle's setup.xml.
  return R"(<Bundle BundleID=")" + bundleId + R"(" UPI2=")" + upi2 +
         R"("><Applications><Application UPI2=")" + application + R"("/></Applications></Bundle>)";
}

// The upgrade code is derived from the UPI2, BU1 giving UC-BU1. The application argument is a
// finished reference as Ref builds it, not a UPI2.
std::string BundleXml(const std::string& upi2, const std::string& application) {
  return Manifest(
      "Bundle",
      "UPI2=\"" + upi2 + "\" UpgradeCode=\"UC-" + upi2 + "\" BuildNumber=\"1.0\" Type=\"Suite\"",
      List("Applications", {application}));
}

// The packages are finished references; the manifests they point to have to be written separately.
std::string ApplicationXml(const std::string& upi2, const std::vector<std::string>& packages) {
  return Manifest("Application", "UPI2=\"" + upi2 + "\"", List("Packages", packages));
}

// A package manifest with one payload file; no dependencies leave the list
// out.
std::string PackageXml(const std::string& upi2, const std::vector<std::string>& dependencies = {}) {
  // The sizes feed the deployment totals: two records of one package add up to 2 x 10 = 20 packed
  // and 2 x 30 = 60 unpacked, the linked copy included. The upgrade code is UC- plus the UPI2, and
  // a reference that asks for another one fails to parse.
  return Manifest("Package",
                  "UPI2=\"" + upi2 + "\" UpgradeCode=\"UC-" + upi2 +
                      "\" BuildNumber=\"2.0\" DisplayName=\"Pkg\"",
                  R"(<Configuration><InstallFile file="x64\p.msi" contents="msi"/></Configuration>)"
                  R"(<Payload sizePacked="10" sizeUnpacked="30"><File checkSum="c" sizePacked="10")"
                  R"( sizeUnpacked="30">https://u/p.msi</File></Payload>)" +
                      (dependencies.empty() ? "" : List("Dependencies", dependencies)));
}

// The bundle manifest of `bundleId` naming one application in `file`, which
// names the package P.
void WriteBundle(const TempDir& dir, const std::string& bundleId, const std::string& bundleUpi2,
                 const std::string& application, const std::string& file) {
  // Three files chained by reference: setup.xml names the application's file, that file names
  // p.xml, and all lie in the bundle's folder. Bundles written this way share the package P, so
  // within one collection the second P becomes a link to the first.
  dir.Write(bundleId + "/setup.xml", BundleXml(bundleUpi2, Ref(application, file)));
  dir.Write(bundleId + "/" + file, ApplicationXml(application, {Ref("P", "p.xml")}));
  dir.Write(bundleId + "/p.xml", PackageXml("P"));
}

// A path below the collection folder of a table row, which stands for the
// folder as "%".
std::string At(const std::string& relative) { return "%\\" + relative; }

class CollectionLoading : public testing::Test {
 protected:
  // Writes the collection file and loads it.
  KVR::Status LoadCollection(const std::string& content) {
    // The temporary path string lives until the call returns, so its c_str() stays valid for the
    // length of the load.
    dir.Write("Collection.xml", content);
    return impl.LoadCollectionXml(CollectionPath().c_str());
  }
  std::string CollectionPath() const { return dir / "Collection.xml"; }

  // The two references below point into this object, and members are initialised in declaration
  // order, so folder has to stay ahead of them.
  CollectionFolder folder;
  const TempDir& dir = folder.dir;
  ManifestManagerImpl& impl = folder.impl;
  LogCapture log;
};

TEST(StripTrailingSeparator, RemovesAtMostOneSeparator) {
  const struct {
    std::string text;
    std::string stripped;
  } cases[] = {
      {"https://a/b/", "https://a/b"},
      {"https://a/b\\", "https://a/b"},
      {"https://a/b//", "https://a/b/"},
      {"https://a/b", "https://a/b"},
      {"/", ""},
      {"", ""},
      {"a:", "a:"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    StripTrailingSeparator(text);
    EXPECT_EQ(text, c.stripped) << c.text;
  }
}

TEST_F(CollectionLoading, MissingPathChangesNothing) {
  const std::string missing = dir / "none.xml";
  // Not UTF-8: it converts to the empty path, and the message carries the
  // host's own bytes.
  const std::string notUtf8 = dir / "caf\xE9.xml";
  // A marker value, so that an assignment would show. The path is tested before the collection
  // folder is set and before the "Parse:" line is logged.
  impl.collectionDir = u"untouched";
  for (const std::string& path : {missing, std::string(), notUtf8}) {
    log.Clear();
    EXPECT_EQ(impl.LoadCollectionXml(path.c_str()), KVR::Status::Failure) << path;
    EXPECT_EQ(log.entries(), std::vector<LogEntry>({Error("File not found:", path)})) << path;
    EXPECT_EQ(impl.collectionDir, u"untouched") << path;
    EXPECT_EQ(DeploymentInfo(impl), kEmptyDeployment) << path;
  }
}

// A null pointer is treated like the empty path and ends as an ordinary failure.
TEST_F(CollectionLoading, NullPathIsAMissingFile) {
  EXPECT_EQ(impl.LoadCollectionXml(nullptr), KVR::Status::Failure);
  EXPECT_EQ(log.entries(), std::vector<LogEntry>({Error("File not found:", "")}));
}

// Collection documents that fail before any bundle folder is read: the whole
// log and the deployment answer that the failed load leaves.
TEST_F(CollectionLoading, CollectionDocumentFailures) {
  // The rows follow the order of the load: root test, version, Identity, registration of the file
  // under its UPI2, URL root, the 1.4 settings, then the bundle list. A failure leaves what
  // earlier steps stored. The attribute on URLRoot raises after registration, so xmlFiles has an
  // entry, while the bad Identity raises before it and leaves none.
  const struct {
    const char* name;
    std::string content;
    std::vector<LogEntry> problems;  // after the "Parse:" line
    // For the root in capitals the document says 1.4 but the answer says 1.0: members are looked
    // up under Collection, which that document lacks, so the defaults apply and the URL root is
    // empty.
    std::string deployment;
    XmlFileMap xmlFiles;
  } cases[] = {
      {"empty file",
       "",
       {Error("Invalid collection XML:", CollectionPath())},
       kEmptyDeployment,
       {}},
      {"malformed XML",
       "<Collection version=\"1.4\">",
       {Error("Failed to convert XML to JSON:", "unexpected end of data")},
       kEmptyDeployment,
       {}},
      {"another root",
       "<Deployment/>",
       {Error("Invalid collection XML:", CollectionPath())},
       kEmptyDeployment,
       {}},
      // The root test ignores letter case, every read after it does not.
      {"root in capitals",
       R"(<COLLECTION version="1.4"><Identity UPI2="D1" Name="N"/><URLRoot>u</URLRoot></COLLECTION>)",
       {Error("URl root is empty")},
       R"({"DeploymentImagePath":"","Name":"","Symlink":false,"TotalPackedSize":0,)"
       R"("TotalUnpackedSize":0,"UPI2":"","URLRoot":"","version":"1.0"})",
       {{"", {u"Collection.xml"}}}},
      {"URL root of one slash",
       R"(<Collection version="1.2"><Identity UPI2="D1" Name="Dep" Symlink="true"/>)"
       R"(<URLRoot>/</URLRoot></Collection>)",
       {Error("URl root is empty")},
       R"({"DeploymentImagePath":"","Name":"Dep","Symlink":true,"TotalPackedSize":0,)"
       R"("TotalUnpackedSize":0,"UPI2":"D1","URLRoot":"","version":"1.2"})",
       {{"D1", {u"Collection.xml"}}}},
      // Below 1.4 neither InstallType nor InternalConfiguration is read; the
      // load goes on to the bundle list.
      {"no version",
       R"(<Collection><Identity UPI2="D1" DeploymentImagePath="D:\Img"/>)"
       R"(<URLRoot>https://u//</URLRoot><InstallType>Net</InstallType></Collection>)",
       {Error("Failed to get bundles!"), Error("Failed to parse collection bundles")},
       R"({"DeploymentImagePath":"D:\\Img","Name":"","Symlink":false,"TotalPackedSize":0,)"
       R"("TotalUnpackedSize":0,"UPI2":"D1","URLRoot":"https://u/","version":"1.0"})",
       {{"D1", {u"Collection.xml"}}}},
      {"version 1.4 without InternalConfiguration",
       R"(<Collection version="1.4"><URLRoot>u</URLRoot><InstallType>Net</InstallType>)"
       R"(</Collection>)",
       {Error("InternalConfiguration missing info")},
       R"({"ComponentUpdateUrl":"","DeploymentImagePath":"","Env":"","InstallType":"Net",)"
       R"("ManifestDownloadUrl":"","Name":"","State":"","Symlink":false,"TotalPackedSize":0,)"
       R"("TotalUnpackedSize":0,"UPI2":"","URLRoot":"u","VuskInstallerUpgradeCode":"",)"
       R"("version":"1.4"})",
       {{"", {u"Collection.xml"}}}},
      {"a value written as an element with an attribute",
       R"(<Collection><URLRoot kind="cdn">https://u</URLRoot></Collection>)",
       {Error("Exception:", kNotTextError)},
       R"({"DeploymentImagePath":"","Name":"","Symlink":false,"TotalPackedSize":0,)"
       R"("TotalUnpackedSize":0,"UPI2":"","URLRoot":"","version":"1.0"})",
       {{"", {u"Collection.xml"}}}},
      {"Identity holding only text",
       R"(<Collection><Identity>D1</Identity><URLRoot>u</URLRoot></Collection>)",
       {Error("Exception:", kNotAnObjectError)},
       R"({"DeploymentImagePath":"","Name":"","Symlink":false,"TotalPackedSize":0,)"
       R"("TotalUnpackedSize":0,"UPI2":"","URLRoot":"","version":"1.0"})",
       {}},
  };
  for (const auto& c : cases) {
    // A new manager per row, since a failed load keeps what it has read and would show up in the
    // next answer.
    ManifestManagerImpl fresh;
    log.Clear();
    dir.Write("Collection.xml", c.content);
    EXPECT_EQ(fresh.LoadCollectionXml(CollectionPath().c_str()), KVR::Status::Failure) << c.name;
    std::vector<LogEntry> expected = {Debug("Parse:", CollectionPath())};
    expected.insert(expected.end(), c.problems.begin(), c.problems.end());
    EXPECT_EQ(log.entries(), expected) << c.name;
    EXPECT_EQ(DeploymentInfo(fresh), c.deployment) << c.name;
    EXPECT_EQ(fresh.xmlFiles, c.xmlFiles) << c.name;
    // The folder is set in all these rows, because it is stored once the path is found to exist
    // and before the content is judged.
    EXPECT_EQ(fresh.collectionDir, Utf8ToUtf16(dir.path())) << c.name;
  }
}

TEST_F(CollectionLoading, FolderGivenAsThePathReadsAsAnEmptyDocument) {
  // A folder passes the existence test, so "Parse:" is logged. Its content reads as empty and
  // fails like an empty file, before anything is registered.
  dir.MakeDirectory("Collection.xml");
  EXPECT_EQ(impl.LoadCollectionXml(CollectionPath().c_str()), KVR::Status::Failure);
  EXPECT_EQ(log.entries(),
            std::vector<LogEntry>({Debug("Parse:", CollectionPath()),
                                   Error("Invalid collection XML:", CollectionPath())}));
  EXPECT_TRUE(impl.xmlFiles.empty());
}

TEST_F(CollectionLoading, CollectionFileIsRegisteredUnderItsUpi2ByItsName) {
  impl.xmlFiles["D1"] = {u"old.xml", u"other.xml"};
  // The document has no URL root, so the load fails, but the file has been registered by then.
  EXPECT_EQ(LoadCollection(R"(<Collection><Identity UPI2="D1"/></Collection>)"),
            KVR::Status::Failure);
  // The set held before is replaced, not merged.
  EXPECT_EQ(impl.xmlFiles, (XmlFileMap{{"D1", {u"Collection.xml"}}}));
}

// The six settings of format 1.4 are all assigned before any is checked, and
// below 1.4 none is touched; a missing Symlink leaves the flag as it was.
TEST_F(CollectionLoading, VersionRuleAndKeptSettings) {
  const struct {
    const char* name;
    std::string collection;
    std::vector<std::string> settings;  // install type, five internal values
    bool symlink;
  } cases[] = {
      {"1.3.9 keeps the earlier settings",
       R"(<Collection version="1.3.9"><URLRoot>u</URLRoot><InstallType>Net</InstallType>)"
       R"(<InternalConfiguration><State>S</State></InternalConfiguration></Collection>)",
       {"old", "old", "old", "old", "old", "old"},
       true},
      {"1.10 reads them all, though Env is missing",
       R"(<Collection version="1.10"><Identity Symlink="True"/><URLRoot>u</URLRoot>)"
       R"(<InternalConfiguration><ManifestDownloadUrl>m//</ManifestDownloadUrl>)"
       R"(<ComponentUpdateUrl>c\</ComponentUpdateUrl><VuskInstallerUpgradeCode>V)"
       R"(</VuskInstallerUpgradeCode><State>S</State></InternalConfiguration></Collection>)",
       {"", "m/", "c", "V", "S", ""},
       false},
      {"2 with the digit 1 as Symlink",
       R"(<Collection version="2"><Identity Symlink="1"/><URLRoot>u</URLRoot>)"
       R"(<InternalConfiguration/></Collection>)",
       {"", "", "", "", "", ""},
       false},
  };
  for (const auto& c : cases) {
    ManifestManagerImpl fresh;
    // The seeds differ from the defaults, so a value that was assigned can be told from one left
    // alone.
    fresh.symlink = true;
    for (std::string* field :
         {&fresh.installType, &fresh.manifestDownloadUrl, &fresh.componentUpdateUrl,
          &fresh.vuskInstallerUpgradeCode, &fresh.state, &fresh.env}) {
      *field = "old";
    }
    log.Clear();
    dir.Write("Collection.xml", c.collection);
    // All rows end in failure: the first gets as far as the missing bundle list, the others stop
    // at empty internal settings. The checks below look at what was assigned on the way.
    EXPECT_EQ(fresh.LoadCollectionXml(CollectionPath().c_str()), KVR::Status::Failure) << c.name;
    const std::vector<std::string> settings = {fresh.installType,
                                               fresh.manifestDownloadUrl,
                                               fresh.componentUpdateUrl,
                                               fresh.vuskInstallerUpgradeCode,
                                               fresh.state,
                                               fresh.env};
    EXPECT_EQ(settings, c.settings) << c.name;
    EXPECT_EQ(fresh.symlink, c.symlink) << c.name;
  }
}

TEST_F(CollectionLoading, WithoutALoggerEveryLoadRaisesToTheHost) {
  // Calling an empty std::function throws std::bad_function_call. A missing file raises at "File
  // not found:", an existing one at "Parse:". A load otherwise turns a raised error into an
  // "Exception:" line and Failure, but without a logger that line cannot be written either, so the
  // error reaches the host.
  SetLogger(LogCallback());
  ManifestManager manager;
  EXPECT_THROW(manager.LoadCollectionXml((dir / "none.xml").c_str()), std::bad_function_call);
  dir.Write("Collection.xml", R"(<Collection><URLRoot>u</URLRoot></Collection>)");
  EXPECT_THROW(manager.LoadCollectionXml(CollectionPath().c_str()), std::bad_function_call);
  // The standard leaves the what() text of std::bad_function_call to the implementation, so this
  // fixes the words that the host gets to see.
  EXPECT_EQ(ErrorTextOf<std::bad_function_call>(
                [&] { manager.LoadCollectionXml(CollectionPath().c_str()); }),
            "bad function call");
  // The "Parse:" line raised first: nothing was read.
  char* text = nullptr;
  // The answer comes in a buffer that the caller gives back through the deleter returned with it.
  // The assertion after this ends the test on failure, before the pointer is read.
  BufferDeleter deleter;
  ASSERT_EQ(manager.GetDeploymentInfo(&text, &deleter), KVR::Status::Success);
  EXPECT_STREQ(text, kEmptyDeployment);
  deleter(text);
}

// Two bundles that share a package: the whole log, then every answer.
TEST_F(CollectionLoading, LoadsEveryBundleAndLogsEveryRecord) {
  // The two folders hold the same package P but each its own application, which is what makes the
  // second P record a link.
  WriteBundle(dir, "B1", "BU1", "A1", "a1.xml");
  WriteBundle(dir, "B2", "BU2", "A2", "a2.xml");
  // B1 is written out because BundleEntryXml has no place for custom files. The key p selects the
  // property value cfg\s.ini, which becomes B1\cfg\s.ini in the answer.
  const std::string bundles =
      R"(<Bundle BundleID="B1" UPI2="BU1"><Applications><Application UPI2="A1">)"
      R"(<CustomUserFiles><File SourcePath="s.ini" ImagePath="p"/></CustomUserFiles>)"
      R"(<CustomProperties><Property name="p" value="cfg\s.ini"/></CustomProperties>)"
      R"(</Application></Applications></Bundle>)" +
      BundleEntryXml("B2", "BU2", "A2");

  ASSERT_EQ(LoadCollection(CollectionXml("D1", bundles)), KVR::Status::Success);
  // Files are read depth first in the order of the bundle list, but the records are reported
  // sorted by UPI2: A1, A2, BU1, BU2, P. An Add line shows the image path, built from the
  // deployment path, image, the bundle id and the manifest path. The Link line names folders
  // instead, from the x64 of the copy in B2 to that of B1.
  EXPECT_EQ(log.entries(),
            std::vector<LogEntry>({
                Debug("Parse:", CollectionPath()),
                folder.Parsed("B1\\setup.xml"),
                folder.Parsed("B1\\a1.xml"),
                folder.Parsed("B1\\p.xml"),
                folder.Parsed("B2\\setup.xml"),
                folder.Parsed("B2\\a2.xml"),
                folder.Parsed("B2\\p.xml"),
                Debug("Payload info:", CollectionPath()),
                Debug("A1 action: Add(1)\tD:\\Img\\image\\B1\\a1.xml", ""),
                Debug("A2 action: Add(1)\tD:\\Img\\image\\B2\\a2.xml", ""),
                Debug("BU1 action: Add(1)\tD:\\Img\\image\\B1\\setup.xml", ""),
                Debug("BU2 action: Add(1)\tD:\\Img\\image\\B2\\setup.xml", ""),
                Debug("P action: Add(1)\tD:\\Img\\image\\B1\\p.xml", ""),
                Debug("P action: Link(1)\tD:\\Img\\image\\B2\\x64 -> D:\\Img\\image\\B1\\x64", ""),
            }));

  // One entry per bundle; the applications and the package, though recorded, do not appear.
  EXPECT_EQ(AnswerOf(impl, &ManifestManagerImpl::GetUpgradeInfo),
            R"([{"BuildNumber":"1.0","BundleID":"B1","Type":"Suite","UpgradeCode":"UC-BU1",)"
            R"("majorUpgrade":true,"upi2":"BU1"},{"BuildNumber":"1.0","BundleID":"B2",)"
            R"("Type":"Suite","UpgradeCode":"UC-BU2","majorUpgrade":true,"upi2":"BU2"}])");
  // P is listed directly under each bundle although it is the application that refers to it. The
  // applications themselves are passed through and not listed.
  EXPECT_EQ(AnswerOf(impl, &ManifestManagerImpl::GetBundleUpi2s),
            R"([{"BundleID":"B1","Packages":[{"Group":"","upi2":"P"}],"UPI2":"BU1"},)"
            R"({"BundleID":"B2","Packages":[{"Group":"","upi2":"P"}],"UPI2":"BU2"}])");
  EXPECT_EQ(AnswerOf(impl, &ManifestManagerImpl::GetCustomUserFiles),
            R"([{"ImagePath":"B1\\cfg\\s.ini","SourcePath":"s.ini"}])");
  // Manifests without payload files keep every identity default.
  EXPECT_EQ(
      DeploymentInfo(impl),
      R"({"BundleIdUpi2":[{"BundleID":"B1","UPI2":"BU1"},{"BundleID":"B2","UPI2":"BU2"}],)"
      R"("ComponentUpdateUrl":"c","DeploymentImagePath":"D:\\Img","Env":"E","InstallType":"",)"
      R"("ManifestDownloadUrl":"m","Name":"Dep","Payloads":[)"
      R"({"Payloads":[{"Action":"Add","BuildNumber":"","BundleID":"B1",)"
      R"("Dependencies":[{"Dependency":"P","Group":""}],"DisplayName":"","Group":"",)"
      R"("InstallSource":"","InstallSourceType":"","OrigBundleId":"","OrigGroup":"",)"
      R"("OrigInstallSource":"","PayloadType":"Application","ProductCode":"","RefCount":1,)"
      R"("Type":"","UpgradeCode":"","XmlPath":"a1.xml","majorUpgrade":true,"sizePacked":0,)"
      R"("sizeUnpacked":0}],"upi2":"A1"},)"
      R"({"Payloads":[{"Action":"Add","BuildNumber":"","BundleID":"B2",)"
      R"("Dependencies":[{"Dependency":"P","Group":""}],"DisplayName":"","Group":"",)"
      R"("InstallSource":"","InstallSourceType":"","OrigBundleId":"","OrigGroup":"",)"
      R"("OrigInstallSource":"","PayloadType":"Application","ProductCode":"","RefCount":1,)"
      R"("Type":"","UpgradeCode":"","XmlPath":"a2.xml","majorUpgrade":true,"sizePacked":0,)"
      R"("sizeUnpacked":0}],"upi2":"A2"},)"
      R"({"Payloads":[{"Action":"Add","BuildNumber":"","BundleID":"B1",)"
      R"("Dependencies":[{"Dependency":"A1","Group":""}],"DisplayName":"","Group":"",)"
      R"("InstallSource":"","InstallSourceType":"","OrigBundleId":"","OrigGroup":"",)"
      R"("OrigInstallSource":"","PayloadType":"Bundle","ProductCode":"","RefCount":1,)"
      R"("Type":"","UpgradeCode":"","XmlPath":"setup.xml","majorUpgrade":true,"sizePacked":0,)"
      R"("sizeUnpacked":0}],"upi2":"BU1"},)"
      R"({"Payloads":[{"Action":"Add","BuildNumber":"","BundleID":"B2",)"
      R"("Dependencies":[{"Dependency":"A2","Group":""}],"DisplayName":"","Group":"",)"
      R"("InstallSource":"","InstallSourceType":"","OrigBundleId":"","OrigGroup":"",)"
      R"("OrigInstallSource":"","PayloadType":"Bundle","ProductCode":"","RefCount":1,)"
      R"("Type":"","UpgradeCode":"","XmlPath":"setup.xml","majorUpgrade":true,"sizePacked":0,)"
      R"("sizeUnpacked":0}],"upi2":"BU2"},)"
      R"({"Payloads":[{"Action":"Add","BuildNumber":"2.0","BundleID":"B1",)"
      R"("DisplayName":"Pkg","Group":"","InstallSource":"x64\\p.msi","InstallSourceType":"msi",)"
      R"("OrigBundleId":"","OrigGroup":"","OrigInstallSource":"",)"
      R"("Payload":[{"URL":"https://u/p.msi","checkSum":"c","sizePacked":10,"sizeUnpacked":30}],)"
      R"("PayloadType":"Package","ProductCode":"","RefCount":1,"Type":"","UpgradeCode":"UC-P",)"
      R"("XmlPath":"p.xml","majorUpgrade":true,"sizePacked":10,"sizeUnpacked":30},)"
      R"({"Action":"Link","BuildNumber":"2.0","BundleID":"B2",)"
      R"("DisplayName":"Pkg","Group":"","InstallSource":"x64\\p.msi","InstallSourceType":"msi",)"
      R"("OrigBundleId":"B1","OrigGroup":"","OrigInstallSource":"x64\\p.msi",)"
      R"("Payload":[{"URL":"https://u/p.msi","checkSum":"c","sizePacked":10,"sizeUnpacked":30}],)"
      R"("PayloadType":"Package","ProductCode":"","RefCount":1,"Type":"","UpgradeCode":"UC-P",)"
      R"("XmlPath":"p.xml","majorUpgrade":true,"sizePacked":10,"sizeUnpacked":30}],"upi2":"P"}],)"
      R"("State":"S","Symlink":false,"TotalPackedSize":20,"TotalUnpackedSize":60,"UPI2":"D1",)"
      R"("URLRoot":"https://u","VuskInstallerUpgradeCode":"V","version":"1.4"})");
  // P gathers one path per bundle folder under a single key. Unlike the entry of the collection
  // file, a second path is added beside the first.
  EXPECT_EQ(impl.xmlFiles, (XmlFileMap{{"A1", {u"B1\\a1.xml"}},
                                       {"A2", {u"B2\\a2.xml"}},
                                       {"BU1", {u"B1\\setup.xml"}},
                                       {"BU2", {u"B2\\setup.xml"}},
                                       {"D1", {u"Collection.xml"}},
                                       {"P", {u"B1\\p.xml", u"B2\\p.xml"}}}));
}

// Loads that fail inside a bundle folder: the whole log, from the "Parse:" of
// the collection file on. Nothing after the failure is read, and no record
// line is logged.
TEST_F(CollectionLoading, BundleFolderFailures) {
  // B2 is listed to show that it is not reached: B1 fails first in each row. Its setup.xml exists
  // in the first row alone.
  const std::string twoBundles =
      BundleEntryXml("B1", "BU1", "A1") + BundleEntryXml("B2", "BU2", "A2");
  const std::string setup = BundleXml("BU1", Ref("A1", "a1.xml"));
  // Errors run from the inside out: the cause, then a "Failed to parse:" line for each manifest
  // around it. In the cycle messages P:B1: is UPI2, bundle id and an empty group joined by colons,
  // and PB1: is the UPI2 directly before the record key B1:.
  const struct {
    const char* name;
    // Paths relative to the row's folder, each with its content; the loop adds the collection
    // file.
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<LogEntry> entries;  // after the collection's "Parse:"
  } cases[] = {
      {"missing setup.xml",
       {{"B2/setup.xml", BundleXml("BU2", Ref("A2", "a2.xml"))}},
       {Debug("Parse:", At("B1\\setup.xml")), Error("File not found:", At("B1\\setup.xml")),
        Error("Failed to parse:", At("B1\\setup.xml"))}},
      // The mismatch names the path as referenced, then every enclosing
      // manifest names the child that failed.
      {"upgrade code mismatch",
       {{"B1/setup.xml", setup},
        {"B1/a1.xml", ApplicationXml("A1", {Ref("P", "p.xml", {{"upgradeCode", "UC-X"}})})},
        {"B1/p.xml", PackageXml("P")}},
       {Debug("Parse:", At("B1\\setup.xml")), Debug("Parse:", At("B1\\a1.xml")),
        Debug("Parse:", At("B1\\p.xml")), Error("UpgardeCode mismatch:", "p.xml"),
        Error("Failed to parse:", At("B1\\p.xml")), Error("Failed to parse:", At("B1\\a1.xml")),
        Error("Failed to parse:", At("B1\\setup.xml"))}},
      // The extension runs before setup.xml, which is then not read.
      {"added manifest missing",
       {{"B1/setup.xml", setup},
        {"B1/setup_ext.xml",
         R"(<BundleExtension><Add><Packages><Package sourceDir="extras" path="x.xml"/>)"
         R"(</Packages></Add></BundleExtension>)"}},
       {Debug("Parse:", At("B1\\extras\\x.xml")), Error("File not found:", At("B1\\extras\\x.xml")),
        Error("Failed to parse:", At("B1\\extras\\x.xml")), Error("B1", ": failed to add!"),
        Error("Failed to parse:", At("B1\\setup_ext.xml"))}},
      {"malformed extension",
       {{"B1/setup.xml", setup}, {"B1/setup_ext.xml", "<BundleExtension>"}},
       {Error("Failed to convert XML to JSON:", "unexpected end of data"),
        Error("Failed to parse:", At("B1\\setup_ext.xml"))}},
      // A package that names itself: parsing stops at its record, the update
      // of that record meets the cycle.
      {"dependency cycle",
       {{"B1/setup.xml", setup},
        {"B1/a1.xml", ApplicationXml("A1", {Ref("P", "p.xml")})},
        {"B1/p.xml", PackageXml("P", {Ref("P", "p.xml")})}},
       {Debug("Parse:", At("B1\\setup.xml")), Debug("Parse:", At("B1\\a1.xml")),
        Debug("Parse:", At("B1\\p.xml")), Error("Dependency cycle:", "P:B1:"),
        Error("Failed to update payload:", "PB1:"), Error("Failed to parse:", At("B1\\p.xml")),
        Error("Failed to parse:", At("B1\\a1.xml")),
        Error("Failed to parse:", At("B1\\setup.xml"))}},
      // A reference whose "upi2" is not the file's own never counts as
      // recorded: the file that names itself this way is still being read.
      {"manifest cycle",
       {{"B1/setup.xml", setup},
        {"B1/a1.xml", ApplicationXml("A1", {Ref("P", "p.xml")})},
        {"B1/p.xml", PackageXml("P", {Ref("Q", "p.xml")})}},
       {Debug("Parse:", At("B1\\setup.xml")), Debug("Parse:", At("B1\\a1.xml")),
        Debug("Parse:", At("B1\\p.xml")), Debug("Parse:", At("B1\\p.xml")),
        Error("Manifest cycle:", At("B1\\p.xml")), Error("Failed to parse:", At("B1\\p.xml")),
        Error("Failed to parse:", At("B1\\p.xml")), Error("Failed to parse:", At("B1\\a1.xml")),
        Error("Failed to parse:", At("B1\\setup.xml"))}},
  };
  for (const auto& c : cases) {
    // Hides the fixture's member of the same name. A fresh directory per row matters here, because
    // a file left by an earlier row could stand in for one that this row leaves out.
    const TempDir folder;
    for (const auto& [relative, content] : c.files) folder.Write(relative, content);
    folder.Write("Collection.xml", CollectionXml("D1", twoBundles));
    ManifestManagerImpl fresh;
    log.Clear();
    EXPECT_EQ(fresh.LoadCollectionXml((folder / "Collection.xml").c_str()), KVR::Status::Failure)
        << c.name;
    std::vector<LogEntry> expected = {Debug("Parse:", folder / "Collection.xml")};
    // The entry is copied so that its placeholder can be filled in: %\B1\p.xml becomes the
    // folder's path followed by \B1\p.xml. Details that do not start with the sign, such as the
    // plain p.xml of the mismatch, stay as they are.
    for (LogEntry entry : c.entries) {
      if (entry.detail.compare(0, 1, "%") == 0) entry.detail.replace(0, 1, folder.path());
      expected.push_back(entry);
    }
    EXPECT_EQ(log.entries(), expected) << c.name;
  }
}

TEST_F(CollectionLoading, ExtensionRemovesAndReplacesChildren) {
  dir.Write("B1/setup_ext.xml",
            R"(<BundleExtension><Remove><Packages><Package upi2="R"/></Packages></Remove>)"
            R"(<Replace><Packages><Package toReplace="Q" upi2="Q2" sourceDir="upd")"
            R"( path="q2.xml"/></Packages></Replace></BundleExtension>)");
  dir.Write("B1/setup.xml", BundleXml("BU1", Ref("A1", "a1.xml")));
  // Neither r.xml nor q.xml is written, so a load that still followed one of these references
  // would fail. The reference to Q carries UC-Q2, the code of the replacement.
  dir.Write("B1/a1.xml", ApplicationXml("A1", {Ref("R", "r.xml"),
                                               Ref("Q", "q.xml", {{"upgradeCode", "UC-Q2"}})}));
  dir.Write("B1/upd/q2.xml", PackageXml("Q2"));

  ASSERT_EQ(LoadCollection(CollectionXml("D1", BundleEntryXml("B1", "BU1", "A1"))),
            KVR::Status::Success);
  // The removed child is not read; the replacement is read from its own
  // group under the reference's upgrade code.
  EXPECT_EQ(log.entries(), std::vector<LogEntry>({
                               Debug("Parse:", CollectionPath()),
                               folder.Parsed("B1\\setup.xml"),
                               folder.Parsed("B1\\a1.xml"),
                               folder.Parsed("B1\\upd\\q2.xml"),
                               Debug("Payload info:", CollectionPath()),
                               Debug("A1 action: Add(1)\tD:\\Img\\image\\B1\\a1.xml", ""),
                               Debug("BU1 action: Add(1)\tD:\\Img\\image\\B1\\setup.xml", ""),
                               Debug("Q2 action: Add(1)\tD:\\Img\\image\\B1\\upd\\q2.xml", ""),
                           }));
  EXPECT_EQ(AnswerOf(impl, &ManifestManagerImpl::GetBundleUpi2s),
            R"([{"BundleID":"B1","Packages":[{"Group":"upd","upi2":"Q2"}],"UPI2":"BU1"}])");
  // The application's record names the replacement and its group upd, not the reference as written
  // in a1.xml.
  EXPECT_EQ(impl.packageRecords["A1"]["B1:"].dependencies,
            (std::vector<DependencyEntry>{{"Q2", "upd"}}));
  // The count is asserted first, as operator[] would insert an empty item where none exists. The
  // extension gave just the UPI2 to remove; the path is filled in from the reference in a1.xml.
  ASSERT_EQ(impl.removedItems.count("R"), 1u);
  EXPECT_EQ(impl.removedItems["R"]["B1"].group, "");
  EXPECT_EQ(impl.removedItems["R"]["B1"].path, u"r.xml");
  ASSERT_EQ(impl.replacedItems.count("Q"), 1u);
  const ReplaceItem& replaced = impl.replacedItems["Q"]["B1"];
  // The joined text ends with a bar because the replaced reference had no group. The old path
  // below comes from a1.xml, the new one from the extension.
  EXPECT_EQ(replaced.upi2 + "|" + replaced.sourceDir + "|" + replaced.oldGroup, "Q2|upd|");
  EXPECT_EQ(replaced.path, u"q2.xml");
  EXPECT_EQ(replaced.oldPath, u"q.xml");
  // The extension file is registered under its path below the collection folder, written with a
  // slash in the key and with a backslash in the stored name.
  EXPECT_EQ(impl.xmlFiles["B1/setup_ext.xml"], (std::set<std::u16string>{u"B1\\setup_ext.xml"}));
}

// The failed extension file is named through the code page, the collection
// file through UTF-8.
TEST_F(CollectionLoading, FailedExtensionPathIsNarrowedThroughTheCodePage) {
  const std::string folder = "caf\xC3\xA9\xC4\x81";  // U+00E9, then U+0101, which 1252 lacks
  dir.Write(folder + "/Collection.xml", CollectionXml("D1", BundleEntryXml("B1", "BU1", "A1")));
  dir.Write(folder + "/B1/setup_ext.xml", "<BundleExtension>");
  const std::string collection = dir / (folder + "/Collection.xml");
  EXPECT_EQ(impl.LoadCollectionXml(collection.c_str()), KVR::Status::Failure);
  // The first line repeats the host's UTF-8 bytes unchanged. In the last one U+00E9 has become the
  // single byte E9 and U+0101 a question mark, so four bytes after "caf" turn into two.
  EXPECT_EQ(log.entries(),
            std::vector<LogEntry>({
                Debug("Parse:", collection),
                Error("Failed to convert XML to JSON:", "unexpected end of data"),
                Error("Failed to parse:", dir.path() + "/caf\xE9?\\B1\\setup_ext.xml"),
            }));
}

// A load clears nothing: the second one appends its bundles and reads the
// whole list again, the earlier bundle now beside the new collection file.
TEST_F(CollectionLoading, SecondLoadReadsEveryBundleAgainBesideTheNewFile) {
  const TempDir second;
  WriteBundle(dir, "B1", "BU1", "A1", "a1.xml");
  // B1 goes into the second folder as well, although D2 does not name it: the first load leaves B1
  // in the bundle list, and its setup.xml is then looked for beside the new collection file.
  WriteBundle(second, "B1", "BU1", "A1", "a1.xml");
  WriteBundle(second, "B2", "BU2", "A2", "a2.xml");
  second.Write("Collection.xml", CollectionXml("D2", BundleEntryXml("B2", "BU2", "A2")));
  ASSERT_EQ(LoadCollection(CollectionXml("D1", BundleEntryXml("B1", "BU1", "A1"))),
            KVR::Status::Success);
  // Drops the lines of the first load, so that the list below is the second load alone.
  log.Clear();

  const std::string secondCollection = second / "Collection.xml";
  // The three records of B1 are counted once more and show (2); those that are new with B2 show
  // (1).
  ASSERT_EQ(impl.LoadCollectionXml(secondCollection.c_str()), KVR::Status::Success);
  // B1's setup.xml is read again and meets its stored record; its
  // application is updated, not read.
  EXPECT_EQ(log.entries(),
            std::vector<LogEntry>({
                Debug("Parse:", secondCollection),
                Debug("Parse:", second.path() + "\\B1\\setup.xml"),
                Debug("Parse:", second.path() + "\\B2\\setup.xml"),
                Debug("Parse:", second.path() + "\\B2\\a2.xml"),
                Debug("Parse:", second.path() + "\\B2\\p.xml"),
                Debug("Payload info:", secondCollection),
                Debug("A1 action: Add(2)\tD:\\Img\\image\\B1\\a1.xml", ""),
                Debug("A2 action: Add(1)\tD:\\Img\\image\\B2\\a2.xml", ""),
                Debug("BU1 action: Add(2)\tD:\\Img\\image\\B1\\setup.xml", ""),
                Debug("BU2 action: Add(1)\tD:\\Img\\image\\B2\\setup.xml", ""),
                Debug("P action: Add(2)\tD:\\Img\\image\\B1\\p.xml", ""),
                Debug("P action: Link(1)\tD:\\Img\\image\\B2\\x64 -> D:\\Img\\image\\B1\\x64", ""),
            }));
  // D1 contributed B1 and D2 contributed B2. The folder and the deployment UPI2 are replaced by
  // the later load, while the file of D1 stays registered because its key differs.
  EXPECT_EQ(impl.bundles, (std::vector<BundleEntry>{{"B1", "BU1"}, {"B2", "BU2"}}));
  EXPECT_EQ(impl.collectionDir, Utf8ToUtf16(second.path()));
  EXPECT_EQ(impl.deploymentUpi2, "D2");
  EXPECT_EQ(impl.xmlFiles["D1"], (std::set<std::u16string>{u"Collection.xml"}));
  EXPECT_EQ(impl.xmlFiles["D2"], (std::set<std::u16string>{u"Collection.xml"}));
  // The stored bundle record gains its child's entry once more.
  EXPECT_EQ(impl.packageRecords["BU1"]["B1:"].dependencies,
            (std::vector<DependencyEntry>{{"A1", ""}, {"A1", ""}}));
}

// An error that the host's logger raises while the records are reported ends
// the load as any raised error does, although the model is complete. The
// runtime's empty-function error is logged in the library's words.
TEST_F(CollectionLoading, ErrorRaisedWhileReportingTheRecordsFailsTheLoad) {
  WriteBundle(dir, "B1", "BU1", "A1", "a1.xml");
  struct Case {
    std::function<void()> raise;
    std::string text;
  };
  // The second function calls an empty std::function, which throws std::bad_function_call.
  const Case cases[] = {
      {[] { throw std::runtime_error("host refused"); }, "host refused"},
      {[] { std::function<void()>()(); }, "bad function call"},
  };
  for (const Case& c : cases) {
    ManifestManagerImpl fresh;
    std::vector<LogEntry> entries;
    // This logger takes the place of the captured one. It holds references to entries and c, so it
    // is valid within this pass alone; the next pass sets a new one before it loads.
    SetLogger([&](KVR::severity_level severity, const char* message, const char* detail) {
      entries.push_back({static_cast<int>(severity), message, detail});
      // The line is stored before the error is raised, so it appears in the expected list. Raising
      // for this message alone lets the later "Exception:" line through; a logger that threw there
      // too would send the error on to the host.
      if (std::string(message) == "Payload info:") c.raise();
    });
    dir.Write("Collection.xml", CollectionXml("D1", BundleEntryXml("B1", "BU1", "A1")));
    EXPECT_EQ(fresh.LoadCollectionXml(CollectionPath().c_str()), KVR::Status::Failure) << c.text;
    EXPECT_EQ(entries, std::vector<LogEntry>({
                           Debug("Parse:", CollectionPath()),
                           folder.Parsed("B1\\setup.xml"),
                           folder.Parsed("B1\\a1.xml"),
                           folder.Parsed("B1\\p.xml"),
                           Debug("Payload info:", CollectionPath()),
                           Error("Exception:", c.text),
                       }));
    // One key each for BU1, A1 and P: the records were there before reporting began, and the
    // failed load does not take them back.
    EXPECT_EQ(fresh.packageRecords.size(), 3u) << c.text;
  }
}

}  // namespace
