// The answers of upgrade information, deployment information, bundle packages
// and custom user files, from models filled directly.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "collection/AnswerBuffer.h"
#include "collection/ManifestManagerImpl.h"

namespace {

using Question = KVR::Status (ManifestManagerImpl::*)(char**, BufferDeleter*) const;

// Holds the outcome of one question. A failure that hands out an empty text and one that hands out
// nothing differ only in `handedOut`.
struct Answer {
  KVR::Status status;
  bool handedOut;
  std::string text;
};

// Asks one question and releases what it handed out. Questions log nothing:
// with no logger installed any message would raise.
Answer Ask(const ManifestManagerImpl& impl, Question question) {
  // Null before the call, so that any other value afterwards was written by the question.
  char* text = nullptr;
  BufferDeleter deleter;
  // Braced initialisers run from left to right, which is why the pointer can be tested in the same
  // expression that makes the call.
  Answer answer{(impl.*question)(&text, &deleter), text != nullptr, ""};
  if (text != nullptr) {
    answer.text = text;
    // The deleter must hold a plain function pointer of exactly this type. `target` gives null for
    // an empty deleter and also for one that holds a lambda.
    EXPECT_NE(deleter.target<void (*)(void*)>(), nullptr);
    // EXPECT_NE lets the test go on after a failure, and calling an empty std::function would
    // throw, so the deleter is tested again here.
    if (deleter) deleter(text);
  }
  return answer;
}

// Insists on a text being handed out whatever the status, even with Failure. An answer that hands
// out nothing therefore needs a test of its own.
void ExpectAnswer(const ManifestManagerImpl& impl, Question question, KVR::Status status,
                  const std::string& text) {
  const Answer answer = Ask(impl, question);
  EXPECT_EQ(answer.status, status);
  EXPECT_TRUE(answer.handedOut);
  EXPECT_EQ(answer.text, text);
}

// A record of the given bundle, group, action and sizes, the rest default.
PackageRecord Record(const std::string& bundleId, const std::string& group,
                     const std::string& action, std::uint64_t packed, std::uint64_t unpacked) {
  // The fields not set here keep their defaults, which the expected texts below rely on:
  // `majorUpgrade` prints as true and the reference count as 0.
  PackageRecord record;
  record.bundleId = bundleId;
  record.group = group;
  record.action = action;
  record.sizePacked = packed;
  record.sizeUnpacked = unpacked;
  return record;
}

// The empty version lies below 1.4, so the settings of that format are absent, and without bundles
// or records their lists are absent too. "version" comes last because lower-case letters sort
// after capitals.
const char kEmptyDeployment[] =
    R"({"DeploymentImagePath":"","Name":"","Symlink":false,"TotalPackedSize":0,)"
    R"("TotalUnpackedSize":0,"UPI2":"","URLRoot":"","version":""})";

TEST(Answers, EmptyModel) {
  const ManifestManagerImpl impl;
  // Upgrade information alone fails with nothing to list, yet hands out the
  // empty text.
  ExpectAnswer(impl, &ManifestManagerImpl::GetUpgradeInfo, KVR::Status::Failure, "");
  ExpectAnswer(impl, &ManifestManagerImpl::GetDeploymentInfo, KVR::Status::Success,
               kEmptyDeployment);
  ExpectAnswer(impl, &ManifestManagerImpl::GetBundleUpi2s, KVR::Status::Success, "");
  ExpectAnswer(impl, &ManifestManagerImpl::GetCustomUserFiles, KVR::Status::Success, "");
}

TEST(Answers, UpgradeInfoByBundleIdInByteOrder) {
  ManifestManagerImpl impl;
  // Entered in the opposite order to the expected one: "B" (0x42) sorts before "a" (0x61) by byte,
  // where an order that ignored case would put "a" first. The values are UPI2, build number,
  // upgrade code, type and major upgrade.
  impl.bundleUpgrades["a"] = {"ua", "2", "", "", true};
  impl.bundleUpgrades["B"] = {"uB", "1", "UCB", "Bundle", false};
  ExpectAnswer(impl, &ManifestManagerImpl::GetUpgradeInfo, KVR::Status::Success,
               R"([{"BuildNumber":"1","BundleID":"B","Type":"Bundle","UpgradeCode":"UCB",)"
               R"("majorUpgrade":false,"upi2":"uB"},)"
               R"({"BuildNumber":"2","BundleID":"a","Type":"","UpgradeCode":"",)"
               R"("majorUpgrade":true,"upi2":"ua"}])");
}

TEST(Answers, DeploymentInfoListsEveryRecordAndTotalsAddedAndLinkedOnes) {
  ManifestManagerImpl impl;
  impl.version = "1.4";
  impl.deploymentName = u"D\u00E9pl";
  impl.deploymentUpi2 = "DU";
  impl.deploymentImagePath = u"C:\\img";
  impl.symlink = true;
  impl.urlRoot = "http://h/r";
  impl.installType = "Full";
  impl.manifestDownloadUrl = "m";
  impl.componentUpdateUrl = "c";
  impl.vuskInstallerUpgradeCode = "V";
  impl.state = "S";
  impl.env = "E";
  // Neither sorted nor unique on purpose: the answer must keep B2 before B10 and show the repeated
  // B2 again at the end.
  impl.bundles = {{"B2", "U2"}, {"B10", "U10"}, {"B2", "U2"}};

  PackageRecord added = Record("B10", "", "Add", 100, 1000);
  // Each file gives its unpacked size first, so {1000, 100, ...} prints "sizePacked":100 and
  // "sizeUnpacked":1000.
  added.files = {{1000, 100, "c1", "u1"}, {5, 3, "c2", "u2"}};
  added.displayName = u"Pkg \u00E9";
  added.buildNumber = "1.0";
  added.upgradeCode = "UC";
  added.productCode = "PC";
  added.type = "msi";
  added.majorUpgrade = false;
  added.installSource = u"P1\\setup.msi";
  added.installSourceType = "msi";
  added.payloadType = "Package";
  // P2 stands before A0 to show that dependencies keep their list order and are not sorted.
  added.dependencies = {{"P2", "g"}, {"A0", ""}};
  added.refCount = 2;
  added.xmlPath = u"P1\\pkg.xml";
  // Records print in key order: "B10:" comes before "B2:" because '1' sorts before '2', and "B2:"
  // comes before "B2:g" because it is a prefix of it.
  impl.packageRecords["P1"]["B10:"] = added;

  // A linked record counts like an added one, so the totals become 100 + 10 = 110 packed and 1000
  // + 20 = 1020 unpacked.
  PackageRecord linked = Record("B2", "", "Link", 10, 20);
  linked.payloadType = "Package";
  linked.refCount = 1;
  linked.xmlPath = u"P1\\pkg.xml";
  linked.origBundleId = "B10";
  linked.origInstallSource = u"P1\\setup.msi";
  impl.packageRecords["P1"]["B2:"] = linked;

  // Must be listed with its sizes 7 and 8 but stay out of both totals. Its count of -1 shows that
  // negative counts print as they are.
  PackageRecord skipped = Record("B2", "g", "Skip", 7, 8);
  skipped.payloadType = "Package";
  skipped.refCount = -1;
  impl.packageRecords["P1"]["B2:g"] = skipped;

  // Actions compare exactly: "add" counts for nothing.
  PackageRecord lowerCase = Record("B2", "", "add", 1000000, 1);
  lowerCase.payloadType = "Application";
  // Entered last but printed first, since A0 sorts before P1. If its action were matched without
  // regard to case, the packed total would be 1000110.
  impl.packageRecords["A0"]["B2:"] = lowerCase;

  // The records without dependencies or files have neither "Dependencies" nor "Payload" in their
  // objects, while empty texts are still printed as "".
  ExpectAnswer(
      impl, &ManifestManagerImpl::GetDeploymentInfo, KVR::Status::Success,
      R"({"BundleIdUpi2":[{"BundleID":"B2","UPI2":"U2"},{"BundleID":"B10","UPI2":"U10"},)"
      R"({"BundleID":"B2","UPI2":"U2"}],"ComponentUpdateUrl":"c",)"
      R"("DeploymentImagePath":"C:\\img","Env":"E","InstallType":"Full",)"
      R"("ManifestDownloadUrl":"m","Name":"D\u00e9pl","Payloads":[)"
      R"({"Payloads":[{"Action":"add","BuildNumber":"","BundleID":"B2","DisplayName":"",)"
      R"("Group":"","InstallSource":"","InstallSourceType":"","OrigBundleId":"","OrigGroup":"",)"
      R"("OrigInstallSource":"","PayloadType":"Application","ProductCode":"","RefCount":0,)"
      R"("Type":"","UpgradeCode":"","XmlPath":"","majorUpgrade":true,"sizePacked":1000000,)"
      R"("sizeUnpacked":1}],"upi2":"A0"},)"
      R"({"Payloads":[)"
      R"({"Action":"Add","BuildNumber":"1.0","BundleID":"B10",)"
      R"("Dependencies":[{"Dependency":"P2","Group":"g"},{"Dependency":"A0","Group":""}],)"
      R"("DisplayName":"Pkg \u00e9","Group":"","InstallSource":"P1\\setup.msi",)"
      R"("InstallSourceType":"msi","OrigBundleId":"","OrigGroup":"","OrigInstallSource":"",)"
      R"("Payload":[{"URL":"u1","checkSum":"c1","sizePacked":100,"sizeUnpacked":1000},)"
      R"({"URL":"u2","checkSum":"c2","sizePacked":3,"sizeUnpacked":5}],)"
      R"("PayloadType":"Package","ProductCode":"PC","RefCount":2,"Type":"msi",)"
      R"("UpgradeCode":"UC","XmlPath":"P1\\pkg.xml","majorUpgrade":false,"sizePacked":100,)"
      R"("sizeUnpacked":1000},)"
      R"({"Action":"Link","BuildNumber":"","BundleID":"B2","DisplayName":"","Group":"",)"
      R"("InstallSource":"","InstallSourceType":"","OrigBundleId":"B10","OrigGroup":"",)"
      R"("OrigInstallSource":"P1\\setup.msi","PayloadType":"Package","ProductCode":"",)"
      R"("RefCount":1,"Type":"","UpgradeCode":"","XmlPath":"P1\\pkg.xml",)"
      R"("majorUpgrade":true,"sizePacked":10,"sizeUnpacked":20},)"
      R"({"Action":"Skip","BuildNumber":"","BundleID":"B2","DisplayName":"","Group":"g",)"
      R"("InstallSource":"","InstallSourceType":"","OrigBundleId":"","OrigGroup":"",)"
      R"("OrigInstallSource":"","PayloadType":"Package","ProductCode":"","RefCount":-1,)"
      R"("Type":"","UpgradeCode":"","XmlPath":"","majorUpgrade":true,"sizePacked":7,)"
      R"("sizeUnpacked":8}],"upi2":"P1"}],)"
      R"("State":"S","Symlink":true,"TotalPackedSize":110,"TotalUnpackedSize":1020,)"
      R"("UPI2":"DU","URLRoot":"http://h/r","VuskInstallerUpgradeCode":"V","version":"1.4"})");
}

TEST(Answers, SettingsOfFormatOnePointFourFollowTheVersion) {
  // "1.10" is the telling case: as plain text it would sort before "1.4" and lose the settings,
  // but compared as numbers its second part, 10, is above 4.
  const struct {
    const char* version;
    bool settings;
  } cases[] = {{"1.4", true},    {"1.4.0", true}, {"1.10", true}, {"2", true},
               {"1.3.9", false}, {"1.0", false},  {"1.3", false}};
  for (const auto& c : cases) {
    ManifestManagerImpl impl;
    impl.version = c.version;
    // The version is the last member in both shapes of the object, so this piece also closes it.
    const std::string version = std::string(R"("version":")") + c.version + "\"}";
    const std::string expected =
        c.settings ? R"({"ComponentUpdateUrl":"","DeploymentImagePath":"","Env":"",)"
                     R"("InstallType":"","ManifestDownloadUrl":"","Name":"","State":"",)"
                     R"("Symlink":false,"TotalPackedSize":0,"TotalUnpackedSize":0,"UPI2":"",)"
                     R"("URLRoot":"","VuskInstallerUpgradeCode":"",)" +
                         version
                   : R"({"DeploymentImagePath":"","Name":"","Symlink":false,)"
                     R"("TotalPackedSize":0,"TotalUnpackedSize":0,"UPI2":"","URLRoot":"",)" +
                         version;
    EXPECT_EQ(Ask(impl, &ManifestManagerImpl::GetDeploymentInfo).text, expected) << c.version;
  }
}

TEST(Answers, TotalsWrapAroundAtTwoToTheSixtyFour) {
  ManifestManagerImpl impl;
  impl.version = "1.0";
  const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
  // Packed, the maximum plus 2 wraps to 1; unpacked, 5 plus the maximum wraps to 4. The records
  // still print their own sizes in full.
  impl.packageRecords["P"]["B:"] = Record("", "", "Add", max, 5);
  impl.packageRecords["P"]["C:"] = Record("", "", "Link", 2, max);

  // Both records share these members, which sort between "BundleID" and "sizePacked", so the text
  // is written once and inserted twice.
  const std::string fields =
      R"("DisplayName":"","Group":"","InstallSource":"","InstallSourceType":"",)"
      R"("OrigBundleId":"","OrigGroup":"","OrigInstallSource":"","PayloadType":"",)"
      R"("ProductCode":"","RefCount":0,"Type":"","UpgradeCode":"","XmlPath":"",)"
      R"("majorUpgrade":true,)";
  ExpectAnswer(impl, &ManifestManagerImpl::GetDeploymentInfo, KVR::Status::Success,
               R"({"DeploymentImagePath":"","Name":"","Payloads":[{"Payloads":[)"
               R"({"Action":"Add","BuildNumber":"","BundleID":"",)" +
                   fields +
                   R"("sizePacked":18446744073709551615,"sizeUnpacked":5},)"
                   R"({"Action":"Link","BuildNumber":"","BundleID":"",)" +
                   fields +
                   R"("sizePacked":2,"sizeUnpacked":18446744073709551615}],"upi2":"P"}],)"
                   R"("Symlink":false,"TotalPackedSize":1,"TotalUnpackedSize":4,"UPI2":"",)"
                   R"("URLRoot":"","version":"1.0"})");
}

TEST(Answers, BundlePackagesInBundleOrderWithDuplicates) {
  ManifestManagerImpl impl;
  // B1 appears twice, so its whole object, packages included, is expected before and after that of
  // B2.
  impl.bundles = {{"B1", "U1"}, {"B2", "U2"}, {"B1", "U1"}};
  // The packages stay in list order, P1 before P0, and the group comes first in each pair.
  impl.bundlePackages["B1"] = {{"", "P1"}, {"g", "P0"}};
  impl.bundlePackages["B2"] = {{"", "P3"}};
  impl.bundlePackages["B9"] = {{"", "P9"}};  // not a bundle of the collection
  const std::string b1 =
      R"({"BundleID":"B1","Packages":[{"Group":"","upi2":"P1"},{"Group":"g","upi2":"P0"}],)"
      R"("UPI2":"U1"})";
  ExpectAnswer(impl, &ManifestManagerImpl::GetBundleUpi2s, KVR::Status::Success,
               "[" + b1 + R"(,{"BundleID":"B2","Packages":[{"Group":"","upi2":"P3"}],)" +
                   R"("UPI2":"U2"},)" + b1 + "]");
}

TEST(Answers, BundleWithoutPackagesFailsWithNothingHandedOut) {
  ManifestManagerImpl impl;
  // Only the second bundle lacks a package list, so the failure comes after the first could
  // already have been written, and even then nothing may be handed out.
  impl.bundles = {{"B1", "U1"}, {"B2", "U2"}};
  impl.bundlePackages["B1"] = {{"", "P1"}};
  char sentinel = 'x';
  // Points at a real character instead of null, so the test can tell a pointer left untouched from
  // one that was reset to null.
  char* text = &sentinel;
  int calls = 0;
  // Counts its calls and ignores its argument, so the null passed below does no harm. If the
  // question had replaced it, the count would stay at 0.
  BufferDeleter deleter = [&calls](void*) { ++calls; };
  EXPECT_EQ(impl.GetBundleUpi2s(&text, &deleter), KVR::Status::Failure);
  EXPECT_EQ(text, &sentinel);
  deleter(nullptr);
  EXPECT_EQ(calls, 1);  // still the host's own callable
}

TEST(Answers, CustomUserFilesInListOrderAsUtf8) {
  ManifestManagerImpl impl;
  impl.customUserFiles = {{u"C:\\s\\\u00E9.cfg", u"B\\\u00E9"}, {u"", u"x/y"}};
  ExpectAnswer(impl, &ManifestManagerImpl::GetCustomUserFiles, KVR::Status::Success,
               R"([{"ImagePath":"B\\\u00e9","SourcePath":"C:\\s\\\u00e9.cfg"},)"
               R"({"ImagePath":"x/y","SourcePath":""}])");
}

}  // namespace
