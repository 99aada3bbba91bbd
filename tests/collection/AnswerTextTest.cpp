// The five answers, written directly, against the same answers built as JSON
// values and printed with JsonToCompactText, on generated models full of
// texts that escape, malformed UTF-8, surrogates and extreme numbers.
#include <gtest/gtest.h>
#include <json/value.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "collection/AnswerBuffer.h"
#include "collection/Keywords.h"
#include "collection/ManifestManagerImpl.h"
#include "convert/JsonText.h"
#include "convert/TextEncoding.h"
#include "convert/VersionCompare.h"

namespace {

// Holds what one question produced, with the text already copied out of the buffer. `handedOut`
// keeps an empty text apart from no text: {Failure, true, ""} and {Failure, false, ""} are
// different answers and must not compare equal.
struct Answer {
  KVR::Status status;
  bool handedOut;
  std::string text;
};

bool operator==(const Answer& a, const Answer& b) {
  return a.status == b.status && a.handedOut == b.handedOut && a.text == b.text;
}

// gtest calls this when a comparison fails. PrintToString quotes the text and escapes bytes that
// do not print, so control characters and malformed bytes can still be told apart in the report.
std::ostream& operator<<(std::ostream& out, const Answer& answer) {
  return out << "status " << static_cast<int>(answer.status)
             << (answer.handedOut ? ", handed out " : ", nothing handed out ")
             << ::testing::PrintToString(answer.text);
}

using Question = std::function<KVR::Status(ManifestManagerImpl&, char**, BufferDeleter*)>;

Answer Ask(ManifestManagerImpl& impl, const Question& question) {
  // Starts at null so that a pointer other than null can only come from the question itself.
  char* text = nullptr;
  BufferDeleter deleter;
  // The elements of a braced initialiser are evaluated from left to right, so the question has run
  // before `text` is tested. With ordinary function arguments that order would not be guaranteed.
  Answer answer{question(impl, &text, &deleter), text != nullptr, ""};
  if (text != nullptr) {
    // The copy ends at the first zero byte, so a raw zero inside an answer would cut it short,
    // while the expected text keeps its full length.
    answer.text = text;
    // Runs after the copy, because the buffer must not be read once its deleter has been called.
    // When nothing was handed out, the deleter is left alone.
    deleter(text);
  }
  return answer;
}

// The answers as JSON values, built member by member and printed.

Answer Printed(const Json::Value& root, KVR::Status status) {
  // A printed tree counts as handed out even when the root is null, so an empty list is expected
  // to give a text and not a missing one.
  return {status, true, JsonToCompactText(root)};
}

// UTF-16 members are converted before they enter the tree. Narrow members go in as they are, so
// their malformed bytes reach the printer unchanged.
Json::Value Text(const std::u16string& wide) { return Json::Value(Utf16ToUtf8(wide)); }

// Staying unsigned keeps sizes above 9223372036854775807 from turning negative in the expected
// text.
Json::Value Size(std::uint64_t size) { return Json::Value(Json::UInt64(size)); }

Json::Value BundleObject(const BundleEntry& bundle) {
  Json::Value object;
  object[Keywords::kBundleID] = bundle.first;
  object[Keywords::kUPI2] = bundle.second;
  return object;
}

// Builds one record's object. Json::Value keeps member names sorted by byte, so the order of these
// assignments does not affect the text; lower-case names such as "majorUpgrade" come after all the
// capitalised ones.
Json::Value PackageObject(const PackageRecord& record) {
  Json::Value object;
  object[Keywords::kAction] = record.action;
  object[Keywords::kBuildNumber] = record.buildNumber;
  object[Keywords::kBundleID] = record.bundleId;
  // The first append turns the absent member into an array. A record without dependencies
  // therefore has no such member at all, rather than an empty array, and the same goes for its
  // files below.
  for (const DependencyEntry& dependency : record.dependencies) {
    Json::Value entry;
    entry[Keywords::kDependency] = dependency.first;
    entry[Keywords::kGroup] = dependency.second;
    object[Keywords::kDependencies].append(std::move(entry));
  }
  object[Keywords::kDisplayName] = Text(record.displayName);
  object[Keywords::kGroup] = record.group;
  object[Keywords::kInstallSource] = Text(record.installSource);
  object[Keywords::kInstallSourceType] = record.installSourceType;
  object[Keywords::kOrigBundleId] = record.origBundleId;
  object[Keywords::kOrigGroup] = record.origGroup;
  object[Keywords::kOrigInstallSource] = Text(record.origInstallSource);
  for (const PayloadFile& file : record.files) {
    Json::Value entry;
    entry[Keywords::kURL] = file.url;
    entry[Keywords::kCheckSum] = file.checkSum;
    entry[Keywords::kSizePacked] = Size(file.sizePacked);
    entry[Keywords::kSizeUnpacked] = Size(file.sizeUnpacked);
    object[Keywords::kPayload].append(std::move(entry));
  }
  object[Keywords::kPayloadType] = record.payloadType;
  object[Keywords::kProductCode] = record.productCode;
  // The count is signed, so values such as -1 and the smallest 32-bit integer must print with
  // their minus sign.
  object[Keywords::kRefCount] = Json::Int(record.refCount);
  object[Keywords::kType] = record.type;
  object[Keywords::kUpgradeCode] = record.upgradeCode;
  object[Keywords::kXmlPath] = Text(record.xmlPath);
  object[Keywords::kMajorUpgrade] = record.majorUpgrade;
  object[Keywords::kSizePacked] = Size(record.sizePacked);
  object[Keywords::kSizeUnpacked] = Size(record.sizeUnpacked);
  return object;
}

Answer UpgradeInfoTree(const ManifestManagerImpl& impl) {
  Json::Value root;
  for (const auto& upgrade : impl.bundleUpgrades) {
    Json::Value entry;
    entry[Keywords::kBuildNumber] = upgrade.second.buildNumber;
    entry[Keywords::kBundleID] = upgrade.first;
    entry[Keywords::kType] = upgrade.second.type;
    entry[Keywords::kUpgradeCode] = upgrade.second.upgradeCode;
    entry[Keywords::kMajorUpgrade] = upgrade.second.majorUpgrade;
    entry[Keywords::kUpi2Attr] = upgrade.second.upi2;
    root.append(std::move(entry));
  }
  // The root is still null when no upgrade was appended, and only then is Failure expected. The
  // text is compared in that case too.
  return Printed(root, root.isNull() ? KVR::Status::Failure : KVR::Status::Success);
}

Answer DeploymentInfoTree(const ManifestManagerImpl& impl) {
  Json::Value root;
  root[Keywords::kVersion] = impl.version;
  root[Keywords::kName] = Text(impl.deploymentName);
  root[Keywords::kDeploymentUPI2] = impl.deploymentUpi2;
  root[Keywords::kDeploymentImagePath] = Text(impl.deploymentImagePath);
  root[Keywords::kSymlink] = impl.symlink;
  root[Keywords::kURLRoot] = impl.urlRoot;
  // True for versions from 1.4 upwards, compared part by part as numbers: "1.4.0" and "1.10" get
  // the six settings, while "1.3.9" and an empty version do not.
  if (CompareVersions(impl.version, "1.4") > -1) {
    root[Keywords::kInstallType] = impl.installType;
    root[Keywords::kManifestDownloadUrl] = impl.manifestDownloadUrl;
    root[Keywords::kComponentUpdateUrl] = impl.componentUpdateUrl;
    root[Keywords::kVuskInstallerUpgradeCode] = impl.vuskInstallerUpgradeCode;
    root[Keywords::kState] = impl.state;
    root[Keywords::kEnv] = impl.env;
  }
  for (const BundleEntry& bundle : impl.bundles) {
    root[Keywords::kBundleIdUpi2].append(BundleObject(bundle));
  }
  // Unsigned 64-bit sums wrap around instead of overflowing, and the generated sizes lie close
  // enough to the maximum for that to happen.
  std::uint64_t totalPacked = 0;
  std::uint64_t totalUnpacked = 0;
  for (const auto& byUpi2 : impl.packageRecords) {
    // A UPI2 without records still gets its object, holding just the UPI2 and no payload list,
    // because the name is set after the loop whatever the loop did.
    Json::Value group;
    for (const auto& byKey : byUpi2.second) {
      const PackageRecord& record = byKey.second;
      group[Keywords::kPayloads].append(PackageObject(record));
      // Each record is listed, but only these two actions add to the totals. The match is exact,
      // so "add" or "Link " with a trailing space contributes nothing.
      if (record.action == Keywords::kAdd || record.action == Keywords::kLink) {
        totalPacked += record.sizePacked;
        totalUnpacked += record.sizeUnpacked;
      }
    }
    group[Keywords::kUpi2Attr] = byUpi2.first;
    root[Keywords::kPayloads].append(std::move(group));
  }
  root[Keywords::kTotalPackedSize] = Size(totalPacked);
  root[Keywords::kTotalUnpackedSize] = Size(totalUnpacked);
  return Printed(root, KVR::Status::Success);
}

Answer BundleUpi2sTree(const ManifestManagerImpl& impl) {
  Json::Value root;
  // The bundle list drives the answer: a bundle listed twice appears twice, and package lists of
  // bundles that are not listed are left out.
  for (const BundleEntry& bundle : impl.bundles) {
    const auto packages = impl.bundlePackages.find(bundle.first);
    // One bundle without a package list fails the whole answer and drops the objects already built
    // for earlier bundles. An empty list is not a failure; it gives an object without the packages
    // member.
    if (packages == impl.bundlePackages.end()) return {KVR::Status::Failure, false, ""};
    Json::Value object = BundleObject(bundle);
    for (const BundlePackageEntry& package : packages->second) {
      Json::Value reference;
      reference[Keywords::kGroup] = package.first;
      reference[Keywords::kUpi2Attr] = package.second;
      object[Keywords::kPackages].append(std::move(reference));
    }
    root.append(std::move(object));
  }
  return Printed(root, KVR::Status::Success);
}

Answer CustomUserFilesTree(const ManifestManagerImpl& impl) {
  Json::Value root;
  for (const CustomUserFile& file : impl.customUserFiles) {
    Json::Value object;
    // The pair holds the source path first and the image path second, the reverse of the order in
    // which the two print.
    object[Keywords::kImagePath] = Text(file.second);
    object[Keywords::kSourcePath] = Text(file.first);
    root.append(std::move(object));
  }
  return Printed(root, KVR::Status::Success);
}

Answer XmlFilesTree(const ManifestManagerImpl& impl) {
  Json::Value root;
  // Flattens the paths of all keys into one array. The keys decide the order but are not printed,
  // so a path held under two keys appears twice.
  for (const auto& byKey : impl.xmlFiles) {
    for (const std::u16string& path : byKey.second) {
      Json::Value entry;
      entry[Keywords::kXmlPath] = Utf16ToUtf8(path);
      root.append(std::move(entry));
    }
  }
  return Printed(root, KVR::Status::Success);
}

// Models of a few of everything, each text made of pieces that print in
// every way there is.
class ModelMaker {
 public:
  // A fixed seed repeats the same sequence of draws, so a failing round can be run again. Adding
  // or removing a draw anywhere in Fill changes every model after it.
  explicit ModelMaker(unsigned seed) : random_(seed) {}

  // Expects a fresh model: the plain members are overwritten, but the containers are only added
  // to.
  void Fill(ManifestManagerImpl& impl) {
    const char* versions[] = {"1.4", "1.4.0", "1.10", "1.3.9", "1.0", "", "2"};
    impl.version = versions[Below(sizeof versions / sizeof versions[0])];
    impl.deploymentName = Wide();
    impl.deploymentUpi2 = Narrow();
    impl.deploymentImagePath = Wide();
    impl.symlink = Below(2) == 0;
    impl.urlRoot = Narrow();
    impl.installType = Narrow();
    impl.manifestDownloadUrl = Narrow();
    impl.componentUpdateUrl = Narrow();
    impl.vuskInstallerUpgradeCode = Narrow();
    impl.state = Narrow();
    impl.env = Narrow();
    // The bound is drawn once, when the loop starts, and gives 0 to 3 passes. Generated keys can
    // coincide, above all as empty texts, and then the later entry replaces the earlier one.
    for (int i = 0, n = Below(4); i < n; ++i) {
      impl.bundleUpgrades[Narrow()] = {Narrow(), Narrow(), Narrow(), Narrow(), Below(2) == 0};
    }
    for (int i = 0, n = Below(4); i < n; ++i) {
      // Few bundle ids, so that bundles repeat.
      const std::string bundleId = "B" + std::to_string(Below(3));
      // The UPI2 is drawn anew even for a repeated id, so two entries for "B1" can differ and each
      // must print its own.
      impl.bundles.push_back({bundleId, Narrow()});
      // Mostly every bundle has its package list; an empty one is possible.
      if (Below(6) != 0) {
        // Indexing creates the list even when no package follows. A repeated id appends to the
        // same list, and a bundle stays without one only if each of its passes skipped this
        // branch.
        auto& packages = impl.bundlePackages[bundleId];
        for (int k = 0, m = Below(3); k < m; ++k) packages.push_back({Narrow(), Narrow()});
      }
    }
    for (int i = 0, n = Below(4); i < n; ++i) {
      auto& byKey = impl.packageRecords[Narrow()];
      for (int k = 0, m = Below(4); k < m; ++k) byKey[Narrow()] = Record();
    }
    for (int i = 0, n = Below(3); i < n; ++i) impl.customUserFiles.push_back({Wide(), Wide()});
    for (int i = 0, n = Below(3); i < n; ++i) {
      auto& paths = impl.xmlFiles[Narrow()];
      for (int k = 0, m = Below(3); k < m; ++k) paths.insert(Wide());
    }
  }

 private:
  PackageRecord Record() {
    const char* actions[] = {"Add", "Link", "Skip", "add", "Link ", ""};
    PackageRecord record;
    for (int i = 0, n = Below(3); i < n; ++i) {
      // The unpacked size comes first in a payload file, then the packed size, the checksum and
      // the URL.
      record.files.push_back({Number(), Number(), Narrow(), Narrow()});
    }
    record.displayName = Wide();
    record.buildNumber = Narrow();
    record.upgradeCode = Narrow();
    record.productCode = Narrow();
    record.type = Narrow();
    record.majorUpgrade = Below(2) == 0;
    record.installSource = Wide();
    record.installSourceType = Narrow();
    record.sizePacked = Number();
    record.sizeUnpacked = Number();
    record.payloadType = Narrow();
    for (int i = 0, n = Below(3); i < n; ++i) record.dependencies.push_back({Narrow(), Narrow()});
    const std::int32_t counts[] = {0,
                                   1,
                                   2,
                                   -1,
                                   std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max()};
    record.refCount = counts[Below(sizeof counts / sizeof counts[0])];
    record.bundleId = Narrow();
    record.group = Narrow();
    record.xmlPath = Wide();
    record.action = actions[Below(sizeof actions / sizeof actions[0])];
    record.origBundleId = Narrow();
    record.origGroup = Narrow();
    record.origInstallSource = Wide();
    return record;
  }

  // Gives 0 to n - 1, so `n` must not be zero. The callers pass small constants or array sizes,
  // which keeps the cast to int within range.
  int Below(std::size_t n) { return static_cast<int>(random_() % n); }

  std::string Narrow() {
    // The elements are std::string because one piece is a single zero byte, which needs an
    // explicit length. Pieces can also combine: "\xC3" followed by "\x80" makes a well-formed
    // sequence out of two malformed ones.
    static const std::string pieces[] = {
        "a",
        "B10",
        "{0123456789ABCDEF}",
        "C:\\dir/file.xml",
        "\"",
        "\\",
        "\x7F",
        std::string("\0", 1),
        "\x01\x1B\x1F",
        "\b\f\n\r\t",
        "\xC3\xA9",
        "\xE2\x82\xAC",
        "\xF0\x9F\x98\x80",
        "\xED\xA0\x80",
        "\xC0\xAF",
        "\x80",
        "\xFF",
        "\xC3",
        "\xF0\x9F",
    };
    std::string text;
    for (int i = 0, n = Below(4); i < n; ++i)
      text += pieces[Below(sizeof pieces / sizeof pieces[0])];
    return text;
  }

  std::u16string Wide() {
    // Holds values on both sides of the points where the UTF-8 length changes, and both ends of
    // the surrogate ranges. 0xD800 drawn just before 0xDC00 forms a valid pair; otherwise the two
    // stay unpaired.
    static const char16_t units[] = {u'a',   u'\\',  u'"',   0x0000, 0x001F, 0x007F,
                                     0x0080, 0x07FF, 0x0800, 0xD7FF, 0xD800, 0xDBFF,
                                     0xDC00, 0xDFFF, 0xE000, 0xFFFD, 0xFFFF};
    std::u16string text;
    for (int i = 0, n = Below(6); i < n; ++i) text += units[Below(sizeof units / sizeof units[0])];
    return text;
  }

  std::uint64_t Number() {
    switch (Below(4)) {
      case 0:
        return 0;
      case 1:
        // Two such values in one deployment are enough to wrap a total.
        return std::numeric_limits<std::uint64_t>::max() - Below(3);
      default:
        // Joins two 32-bit draws into one value. The cast comes before the shift because shifting
        // a 32-bit value by 32 would be undefined.
        return (static_cast<std::uint64_t>(random_()) << 32) | random_();
    }
  }

  std::mt19937 random_;
};

TEST(AnswerText, EveryAnswerIsThePrintedTreeOfItsValue) {
  const struct {
    const char* name;
    Question question;
    std::function<Answer(const ManifestManagerImpl&)> tree;
  } questions[] = {
      {"upgrade-info", &ManifestManagerImpl::GetUpgradeInfo, UpgradeInfoTree},
      {"deployment-info", &ManifestManagerImpl::GetDeploymentInfo, DeploymentInfoTree},
      {"bundle-packages", &ManifestManagerImpl::GetBundleUpi2s, BundleUpi2sTree},
      {"custom-user-files", &ManifestManagerImpl::GetCustomUserFiles, CustomUserFilesTree},
      // With nothing removed or replaced no manifest is read.
      {"xml-files", &ManifestManagerImpl::GetXmlFiles, XmlFilesTree},
  };
  // Lives outside the loop so that each round continues the sequence; made inside it, it would
  // fill the same model 400 times.
  ModelMaker maker(12);
  for (int round = 0; round < 400; ++round) {
    ManifestManagerImpl impl;
    maker.Fill(impl);
    for (const auto& q : questions) {
      // All five questions go to the same model, so a question that changed it would also disturb
      // the comparisons that follow.
      EXPECT_EQ(Ask(impl, q.question), q.tree(impl)) << q.name << " in round " << round;
    }
  }
}

}  // namespace
