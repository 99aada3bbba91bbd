// Four of the questions a host asks after a load: upgrade information, the
// whole deployment, the packages of every bundle and the custom user files.
//
// Each builds one JSON value from the model, prints it compactly and hands the
// text to the host. Lists of the model that are empty leave their member out,
// and a root that receives no element prints as the empty text.
#include <json/value.h>

#include <cstdint>
#include <string>

#include "ManifestManager.h"
#include "collection/AnswerBuffer.h"
#include "collection/Keywords.h"
#include "collection/ManifestManagerImpl.h"
#include "convert/JsonText.h"
#include "convert/TextEncoding.h"
#include "convert/VersionCompare.h"

namespace {

Json::Value Text(const std::u16string& wide) { return Json::Value(Utf16ToUtf8(wide)); }

Json::Value Size(std::uint64_t size) { return Json::Value(Json::UInt64(size)); }

Json::Value UpgradeEntry(const std::string& bundleId, const BundleUpgradeInfo& upgrade) {
  Json::Value entry;
  entry[Keywords::kBuildNumber] = upgrade.buildNumber;
  entry[Keywords::kBundleID] = bundleId;
  entry[Keywords::kType] = upgrade.type;
  entry[Keywords::kUpgradeCode] = upgrade.upgradeCode;
  entry[Keywords::kMajorUpgrade] = upgrade.majorUpgrade;
  entry[Keywords::kUpi2Attr] = upgrade.upi2;
  return entry;
}

Json::Value BundleObject(const BundleEntry& bundle) {
  Json::Value object;
  object[Keywords::kBundleID] = bundle.first;
  object[Keywords::kUPI2] = bundle.second;
  return object;
}

Json::Value PackageObject(const PackageRecord& record) {
  Json::Value object;
  object[Keywords::kAction] = record.action;
  object[Keywords::kBuildNumber] = record.buildNumber;
  object[Keywords::kBundleID] = record.bundleId;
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
  object[Keywords::kRefCount] = Json::Int(record.refCount);
  object[Keywords::kType] = record.type;
  object[Keywords::kUpgradeCode] = record.upgradeCode;
  object[Keywords::kXmlPath] = Text(record.xmlPath);
  object[Keywords::kMajorUpgrade] = record.majorUpgrade;
  object[Keywords::kSizePacked] = Size(record.sizePacked);
  object[Keywords::kSizeUnpacked] = Size(record.sizeUnpacked);
  return object;
}

// Only records that the deployment installs or links count towards the totals.
bool CountsTowardsTotals(const PackageRecord& record) {
  return record.action == Keywords::kAdd || record.action == Keywords::kLink;
}

KVR::Status HandOver(const Json::Value& root, KVR::Status status, char** text,
                     BufferDeleter* deleter) {
  return HandOverAnswer(JsonToCompactText(root), status, text, deleter);
}

}  // namespace

KVR::Status ManifestManagerImpl::GetUpgradeInfo(char** text, BufferDeleter* deleter) const {
  Json::Value root;
  for (const auto& upgrade : bundleUpgrades)
    root.append(UpgradeEntry(upgrade.first, upgrade.second));
  // With no entry the empty text is handed out all the same.
  const KVR::Status status = root.isNull() ? KVR::Status::Failure : KVR::Status::Success;
  return HandOver(root, status, text, deleter);
}

KVR::Status ManifestManagerImpl::GetDeploymentInfo(char** text, BufferDeleter* deleter) const {
  Json::Value root;
  root[Keywords::kVersion] = version;
  root[Keywords::kName] = Text(deploymentName);
  root[Keywords::kDeploymentUPI2] = deploymentUpi2;
  root[Keywords::kDeploymentImagePath] = Text(deploymentImagePath);
  root[Keywords::kSymlink] = symlink;
  root[Keywords::kURLRoot] = urlRoot;
  if (CompareVersions(version, "1.4") > -1) {  // format version 1.4 and later
    root[Keywords::kInstallType] = installType;
    root[Keywords::kManifestDownloadUrl] = manifestDownloadUrl;
    root[Keywords::kComponentUpdateUrl] = componentUpdateUrl;
    root[Keywords::kVuskInstallerUpgradeCode] = vuskInstallerUpgradeCode;
    root[Keywords::kState] = state;
    root[Keywords::kEnv] = env;
  }
  for (const BundleEntry& bundle : bundles) {
    root[Keywords::kBundleIdUpi2].append(BundleObject(bundle));
  }

  // Sums wrap around at 2^64.
  std::uint64_t totalPacked = 0;
  std::uint64_t totalUnpacked = 0;
  for (const auto& byUpi2 : packageRecords) {
    Json::Value group;
    for (const auto& byKey : byUpi2.second) {
      const PackageRecord& record = byKey.second;
      group[Keywords::kPayloads].append(PackageObject(record));
      if (CountsTowardsTotals(record)) {
        totalPacked += record.sizePacked;
        totalUnpacked += record.sizeUnpacked;
      }
    }
    group[Keywords::kUpi2Attr] = byUpi2.first;
    root[Keywords::kPayloads].append(std::move(group));
  }
  root[Keywords::kTotalPackedSize] = Size(totalPacked);
  root[Keywords::kTotalUnpackedSize] = Size(totalUnpacked);
  return HandOver(root, KVR::Status::Success, text, deleter);
}

KVR::Status ManifestManagerImpl::GetBundleUpi2s(char** text, BufferDeleter* deleter) const {
  Json::Value root;
  for (const BundleEntry& bundle : bundles) {
    const auto packages = bundlePackages.find(bundle.first);
    // A bundle in which no package was met fails the question; nothing is
    // handed out.
    if (packages == bundlePackages.end()) return KVR::Status::Failure;
    Json::Value object = BundleObject(bundle);
    for (const BundlePackageEntry& package : packages->second) {
      Json::Value reference;
      reference[Keywords::kGroup] = package.first;
      reference[Keywords::kUpi2Attr] = package.second;
      object[Keywords::kPackages].append(std::move(reference));
    }
    root.append(std::move(object));
  }
  return HandOver(root, KVR::Status::Success, text, deleter);
}

KVR::Status ManifestManagerImpl::GetCustomUserFiles(char** text, BufferDeleter* deleter) const {
  Json::Value root;
  for (const CustomUserFile& file : customUserFiles) {
    Json::Value object;
    object[Keywords::kImagePath] = Text(file.second);
    object[Keywords::kSourcePath] = Text(file.first);
    root.append(std::move(object));
  }
  return HandOver(root, KVR::Status::Success, text, deleter);
}
