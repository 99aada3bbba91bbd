// The records of the deployment model.
//
// Everything is held by value; records refer to one another only through texts
// (UPI2, bundle id, group). Narrow texts hold UTF-8 and order byte by byte as
// unsigned values; wide texts hold 16-bit units and order unit by unit; a text
// orders before every longer text that begins with it. The standard ordered
// containers give exactly these orders.
#ifndef MANIFESTMANAGER_COLLECTION_MODELRECORDS_H
#define MANIFESTMANAGER_COLLECTION_MODELRECORDS_H

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// One file of a manifest's payload.
struct PayloadFile {
  std::uint64_t sizeUnpacked = 0;
  std::uint64_t sizePacked = 0;
  std::string checkSum;
  std::string url;
};

// One entry of a manifest's dependency list: the child's UPI2 and group.
using DependencyEntry = std::pair<std::string, std::string>;

// One manifest met within one bundle and group.
struct PackageRecord {
  std::vector<PayloadFile> files;
  std::u16string displayName;
  std::string buildNumber;
  std::string upgradeCode;
  std::string productCode;
  std::string type;
  bool majorUpgrade = true;
  std::u16string installSource;
  std::string installSourceType;
  std::uint64_t sizePacked = 0;
  std::uint64_t sizeUnpacked = 0;
  std::string payloadType;
  std::vector<DependencyEntry> dependencies;
  std::int32_t refCount = 0;
  std::string bundleId;
  std::string group;
  std::u16string xmlPath;
  std::string action;
  std::string origBundleId;
  std::string origGroup;
  std::u16string origInstallSource;
};

// Upgrade data of one bundle, from its bundle manifest.
struct BundleUpgradeInfo {
  std::string upi2;
  std::string buildNumber;
  std::string upgradeCode;
  std::string type;
  bool majorUpgrade = false;
};

// A manifest that a bundle extension takes out: where it was referenced.
struct RemovedItem {
  std::string group;
  std::u16string path;
};

// A manifest that a bundle extension puts in place of another: the
// replacement, and where the replaced one was referenced.
struct ReplaceItem {
  std::string upi2;
  std::string sourceDir;
  std::u16string path;
  std::string oldGroup;
  std::u16string oldPath;
};

// A bundle of the collection: bundle id and UPI2.
using BundleEntry = std::pair<std::string, std::string>;

// A package manifest of a bundle: group and UPI2.
using BundlePackageEntry = std::pair<std::string, std::string>;

// A custom user file: source path and path in the image.
using CustomUserFile = std::pair<std::u16string, std::u16string>;

// All package records: by manifest UPI2, then by record key.
using PackageRecordMap = std::map<std::string, std::map<std::string, PackageRecord>>;

// The XML files read, as collection-relative paths, by key.
using XmlFileMap = std::map<std::string, std::set<std::u16string>>;

// The record key of a bundle and a group: bundle id, ":", group. Nothing is
// escaped, so "a:b" with group "c" and "a" with group "b:c" give one key.
std::string MakeRecordKey(const BundleEntry& bundle, const std::string& group);

#endif  // MANIFESTMANAGER_COLLECTION_MODELRECORDS_H
