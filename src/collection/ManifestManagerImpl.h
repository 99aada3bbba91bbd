// The implementation object: the in-memory model of one deployment collection
// and the operations that fill and answer it.
//
// A ManifestManager owns exactly one. It is empty after construction; a load
// writes into it and clears nothing first, so a second load adds to what the
// first one left. No record, item or map entry is ever removed.
#ifndef MANIFESTMANAGER_COLLECTION_MANIFESTMANAGERIMPL_H
#define MANIFESTMANAGER_COLLECTION_MANIFESTMANAGERIMPL_H

#include <json/value.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ManifestManager.h"
#include "collection/DependencyIndex.h"
#include "collection/ManifestReadBudget.h"
#include "collection/ModelRecords.h"

class ManifestManagerImpl {
 public:
  ManifestManagerImpl() = default;
  ManifestManagerImpl(const ManifestManagerImpl&) = delete;
  ManifestManagerImpl& operator=(const ManifestManagerImpl&) = delete;

  // Loading a collection.
  KVR::Status LoadCollectionXml(const char* path);
  int ParseCollection(const std::u16string& path);

  // The bundle list of the collection document.
  int ParseBundles(const Json::Value& document);
  int ParseCustomUserFiles(const std::string& bundleId, const Json::Value& application);

  // A manifest and, depth first, every manifest that it names.
  int ParseManifest(const BundleEntry& bundle, const std::u16string& bundlePath,
                    const std::string& parentUpi2, const std::string& expectedUpi2,
                    const std::string& expectedUpgradeCode, const std::string& group,
                    const std::u16string& relPath, const std::string& action);

  // Actions and reference counts of recorded manifests.
  int UpdatePayloadAction(const std::string& upi2, const BundleEntry& bundle,
                          const std::string& group, const std::string& action);
  void ApplyAction(PackageRecord& record, const std::string& action);
  RemovedItem* FindRemovedItem(const BundleEntry& bundle, const std::string& upi2);
  ReplaceItem* FindReplacedItem(const BundleEntry& bundle, const std::string& upi2);

  // A bundle's extension file.
  int ParseBundleExtension(const BundleEntry& bundle, const std::u16string& extensionPath);
  int ExtensionRemove(const BundleEntry& bundle, const Json::Value& section);
  int ExtensionReplace(const BundleEntry& bundle, const Json::Value& section);
  int ExtensionAdd(const BundleEntry& bundle, const Json::Value& section);

  // The questions. Each hands its answer to the host through `text` and
  // `deleter`.
  KVR::Status GetUpgradeInfo(char** text, BufferDeleter* deleter) const;
  KVR::Status GetDeploymentInfo(char** text, BufferDeleter* deleter) const;
  KVR::Status GetBundleUpi2s(char** text, BufferDeleter* deleter) const;
  KVR::Status GetCustomUserFiles(char** text, BufferDeleter* deleter) const;
  // Also reads, and registers for good, the manifests that bundle extensions
  // remove or replace.
  KVR::Status GetXmlFiles(char** text, BufferDeleter* deleter);
  int CollectXmlFiles(const std::string& upi2, const std::string& bundleId,
                      const std::string& group, const std::u16string& path, XmlFileMap& xmlFiles);

  // The model. Every text is empty, `symlink` false and every container empty
  // after construction.
  std::string version;
  std::u16string collectionDir;
  std::u16string deploymentName;
  std::string deploymentUpi2;
  std::u16string deploymentImagePath;
  bool symlink = false;
  XmlFileMap xmlFiles;
  std::vector<BundleEntry> bundles;
  std::set<std::string> bundlePackageKeys;
  std::map<std::string, std::vector<BundlePackageEntry>> bundlePackages;
  std::map<std::string, std::set<std::string>> bundleApplications;
  std::string urlRoot;
  std::string installType;
  std::string manifestDownloadUrl;
  std::string componentUpdateUrl;
  std::string vuskInstallerUpgradeCode;
  std::string state;
  std::string env;
  std::map<std::string, BundleUpgradeInfo> bundleUpgrades;
  PackageRecordMap packageRecords;
  std::map<std::string, std::map<std::string, RemovedItem>> removedItems;
  std::map<std::string, std::map<std::string, ReplaceItem>> replacedItems;
  std::vector<CustomUserFile> customUserFiles;

  // Not part of the model: the manifest reads of the load at work, which
  // starts it afresh, and an index of the dependency lists that the
  // manifest reader corrects.
  ManifestReadBudget manifestReads;
  DependencyIndex dependencyIndex;
};

#endif  // MANIFESTMANAGER_COLLECTION_MANIFESTMANAGERIMPL_H
