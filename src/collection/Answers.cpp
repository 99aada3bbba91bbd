// Four of the questions a host asks after a load: upgrade information, the
// whole deployment, the packages of every bundle and the custom user files.
//
// Each writes its compact JSON text straight from the model and hands it to
// the host. Members are written in the byte order of their names, as the
// JSON printer orders them. Lists of the model that are empty leave their
// member out, and a root that receives no element is the empty text.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ManifestManager.h"
#include "collection/AnswerBuffer.h"
#include "collection/Keywords.h"
#include "collection/ManifestManagerImpl.h"
#include "convert/JsonTextWriter.h"
#include "convert/VersionCompare.h"

namespace {

void TextMember(JsonTextWriter& out, const std::string& name, const std::string& value) {
  out.Member(name);
  out.String(value);
}

// A wide field prints as its UTF-8 form.
void TextMember(JsonTextWriter& out, const std::string& name, const std::u16string& value) {
  out.Member(name);
  out.Utf16String(value);
}

void SizeMember(JsonTextWriter& out, const std::string& name, std::uint64_t value) {
  out.Member(name);
  out.Unsigned(value);
}

void BoolMember(JsonTextWriter& out, const std::string& name, bool value) {
  out.Member(name);
  out.Bool(value);
}

// The array of `list`, each item written by `writeItem`; nothing at all when
// the list is empty.
template <typename List, typename WriteItem>
void WriteArray(JsonTextWriter& out, const List& list, const WriteItem& writeItem) {
  if (list.empty()) return;
  out.BeginArray();
  for (const auto& item : list) {
    out.Element();
    writeItem(item);
  }
  out.EndArray();
}

// The member `name` holding that array; left out when the list is empty.
template <typename List, typename WriteItem>
void ArrayMember(JsonTextWriter& out, const std::string& name, const List& list,
                 const WriteItem& writeItem) {
  if (list.empty()) return;
  out.Member(name);
  WriteArray(out, list, writeItem);
}

void WriteUpgradeEntry(JsonTextWriter& out, const std::string& bundleId,
                       const BundleUpgradeInfo& upgrade) {
  out.BeginObject();
  TextMember(out, Keywords::kBuildNumber, upgrade.buildNumber);
  TextMember(out, Keywords::kBundleID, bundleId);
  TextMember(out, Keywords::kType, upgrade.type);
  TextMember(out, Keywords::kUpgradeCode, upgrade.upgradeCode);
  BoolMember(out, Keywords::kMajorUpgrade, upgrade.majorUpgrade);
  TextMember(out, Keywords::kUpi2Attr, upgrade.upi2);
  out.EndObject();
}

// "BundleID" and "UPI2" of a bundle; `packages`, when given, goes between
// them as "Packages".
void WriteBundleObject(JsonTextWriter& out, const BundleEntry& bundle,
                       const std::vector<BundlePackageEntry>* packages = nullptr) {
  out.BeginObject();
  TextMember(out, Keywords::kBundleID, bundle.first);
  if (packages != nullptr) {
    ArrayMember(out, Keywords::kPackages, *packages, [&out](const BundlePackageEntry& package) {
      out.BeginObject();
      TextMember(out, Keywords::kGroup, package.first);
      TextMember(out, Keywords::kUpi2Attr, package.second);
      out.EndObject();
    });
  }
  TextMember(out, Keywords::kUPI2, bundle.second);
  out.EndObject();
}

void WritePackageObject(JsonTextWriter& out, const PackageRecord& record) {
  out.BeginObject();
  TextMember(out, Keywords::kAction, record.action);
  TextMember(out, Keywords::kBuildNumber, record.buildNumber);
  TextMember(out, Keywords::kBundleID, record.bundleId);
  ArrayMember(out, Keywords::kDependencies, record.dependencies,
              [&out](const DependencyEntry& dependency) {
                out.BeginObject();
                TextMember(out, Keywords::kDependency, dependency.first);
                TextMember(out, Keywords::kGroup, dependency.second);
                out.EndObject();
              });
  TextMember(out, Keywords::kDisplayName, record.displayName);
  TextMember(out, Keywords::kGroup, record.group);
  TextMember(out, Keywords::kInstallSource, record.installSource);
  TextMember(out, Keywords::kInstallSourceType, record.installSourceType);
  TextMember(out, Keywords::kOrigBundleId, record.origBundleId);
  TextMember(out, Keywords::kOrigGroup, record.origGroup);
  TextMember(out, Keywords::kOrigInstallSource, record.origInstallSource);
  ArrayMember(out, Keywords::kPayload, record.files, [&out](const PayloadFile& file) {
    out.BeginObject();
    TextMember(out, Keywords::kURL, file.url);
    TextMember(out, Keywords::kCheckSum, file.checkSum);
    SizeMember(out, Keywords::kSizePacked, file.sizePacked);
    SizeMember(out, Keywords::kSizeUnpacked, file.sizeUnpacked);
    out.EndObject();
  });
  TextMember(out, Keywords::kPayloadType, record.payloadType);
  TextMember(out, Keywords::kProductCode, record.productCode);
  out.Member(Keywords::kRefCount);
  out.Signed(record.refCount);
  TextMember(out, Keywords::kType, record.type);
  TextMember(out, Keywords::kUpgradeCode, record.upgradeCode);
  TextMember(out, Keywords::kXmlPath, record.xmlPath);
  BoolMember(out, Keywords::kMajorUpgrade, record.majorUpgrade);
  SizeMember(out, Keywords::kSizePacked, record.sizePacked);
  SizeMember(out, Keywords::kSizeUnpacked, record.sizeUnpacked);
  out.EndObject();
}

// Only records that the deployment installs or links count towards the totals.
bool CountsTowardsTotals(const PackageRecord& record) {
  return record.action == Keywords::kAdd || record.action == Keywords::kLink;
}

// The deployment object. `settings` brings the six members of format 1.4
// and later.
void WriteDeploymentInfo(JsonTextWriter& out, const ManifestManagerImpl& impl, bool settings) {
  out.BeginObject();
  ArrayMember(out, Keywords::kBundleIdUpi2, impl.bundles,
              [&out](const BundleEntry& bundle) { WriteBundleObject(out, bundle); });
  if (settings) TextMember(out, Keywords::kComponentUpdateUrl, impl.componentUpdateUrl);
  TextMember(out, Keywords::kDeploymentImagePath, impl.deploymentImagePath);
  if (settings) {
    TextMember(out, Keywords::kEnv, impl.env);
    TextMember(out, Keywords::kInstallType, impl.installType);
    TextMember(out, Keywords::kManifestDownloadUrl, impl.manifestDownloadUrl);
  }
  TextMember(out, Keywords::kName, impl.deploymentName);

  // The totals are summed while the records are written, wrapping around at
  // 2^64; the payload files' own sizes do not count.
  std::uint64_t totalPacked = 0;
  std::uint64_t totalUnpacked = 0;
  ArrayMember(out, Keywords::kPayloads, impl.packageRecords, [&](const auto& byUpi2) {
    out.BeginObject();
    ArrayMember(out, Keywords::kPayloads, byUpi2.second, [&](const auto& byKey) {
      const PackageRecord& record = byKey.second;
      WritePackageObject(out, record);
      if (CountsTowardsTotals(record)) {
        totalPacked += record.sizePacked;
        totalUnpacked += record.sizeUnpacked;
      }
    });
    TextMember(out, Keywords::kUpi2Attr, byUpi2.first);
    out.EndObject();
  });

  if (settings) TextMember(out, Keywords::kState, impl.state);
  BoolMember(out, Keywords::kSymlink, impl.symlink);
  SizeMember(out, Keywords::kTotalPackedSize, totalPacked);
  SizeMember(out, Keywords::kTotalUnpackedSize, totalUnpacked);
  TextMember(out, Keywords::kDeploymentUPI2, impl.deploymentUpi2);
  TextMember(out, Keywords::kURLRoot, impl.urlRoot);
  if (settings) TextMember(out, Keywords::kVuskInstallerUpgradeCode, impl.vuskInstallerUpgradeCode);
  TextMember(out, Keywords::kVersion, impl.version);
  out.EndObject();
}

}  // namespace

KVR::Status ManifestManagerImpl::GetUpgradeInfo(char** text, BufferDeleter* deleter) const {
  // With no entry the empty text is handed out all the same.
  const KVR::Status status = bundleUpgrades.empty() ? KVR::Status::Failure : KVR::Status::Success;
  return HandOverWrittenAnswer(
      [this](JsonTextWriter& out) {
        WriteArray(out, bundleUpgrades, [&out](const auto& upgrade) {
          WriteUpgradeEntry(out, upgrade.first, upgrade.second);
        });
      },
      status, text, deleter);
}

KVR::Status ManifestManagerImpl::GetDeploymentInfo(char** text, BufferDeleter* deleter) const {
  const bool settings = CompareVersions(version, "1.4") > -1;  // format version 1.4 and later
  return HandOverWrittenAnswer(
      [this, settings](JsonTextWriter& out) { WriteDeploymentInfo(out, *this, settings); },
      KVR::Status::Success, text, deleter);
}

KVR::Status ManifestManagerImpl::GetBundleUpi2s(char** text, BufferDeleter* deleter) const {
  // A bundle in which no package was met fails the question; nothing is
  // handed out.
  const bool everyBundleHasPackages = std::all_of(
      bundles.begin(), bundles.end(),
      [this](const BundleEntry& bundle) { return bundlePackages.count(bundle.first) != 0; });
  if (!everyBundleHasPackages) return KVR::Status::Failure;
  return HandOverWrittenAnswer(
      [this](JsonTextWriter& out) {
        WriteArray(out, bundles, [this, &out](const BundleEntry& bundle) {
          WriteBundleObject(out, bundle, &bundlePackages.at(bundle.first));
        });
      },
      KVR::Status::Success, text, deleter);
}

KVR::Status ManifestManagerImpl::GetCustomUserFiles(char** text, BufferDeleter* deleter) const {
  return HandOverWrittenAnswer(
      [this](JsonTextWriter& out) {
        WriteArray(out, customUserFiles, [&out](const CustomUserFile& file) {
          out.BeginObject();
          TextMember(out, Keywords::kImagePath, file.second);
          TextMember(out, Keywords::kSourcePath, file.first);
          out.EndObject();
        });
      },
      KVR::Status::Success, text, deleter);
}
