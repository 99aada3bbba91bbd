// A bundle's extension file: the children to take out of the bundle's
// manifest tree, the children to put other manifests in place of, and the
// manifests to add to the bundle.
//
// The removals and replacements are only noted here; the manifest reader
// acts on them as it meets the children, the added manifests' children
// included, since the sections run in the order Remove, Replace, Add
// whatever their order in the file.
#include <json/value.h>

#include <string>
#include <utility>
#include <vector>

#include "ManifestManager.h"
#include "collection/CollectionPaths.h"
#include "collection/DocumentLoading.h"
#include "collection/Keywords.h"
#include "collection/Logger.h"
#include "collection/ManifestManagerImpl.h"
#include "collection/ModelRecords.h"
#include "convert/DocumentReading.h"
#include "convert/JsonText.h"
#include "convert/TextEncoding.h"

namespace {

// Visits the items of a section's lists, those of "Applications" first,
// then those of "Packages". The names only group the items.
template <typename Visit>
void ForEachItem(const Json::Value& section, Visit visit) {
  for (const std::string* list : {&Keywords::kApplications, &Keywords::kPackages}) {
    const Json::Value items = JsonAsArray(MemberOf(section, *list));
    for (const Json::Value& item : items) visit(item);
  }
}

}  // namespace

int ManifestManagerImpl::ParseBundleExtension(const BundleEntry& bundle,
                                              const std::u16string& extensionPath) {
  Json::Value document;
  const int loaded = LoadXmlDocument(extensionPath, document);
  if (loaded != 0) return loaded;
  xmlFiles[bundle.first + "/" + Keywords::kSetupExtXml] = {
      CollectionRelativePath(extensionPath, collectionDir)};

  using SectionStep = int (ManifestManagerImpl::*)(const BundleEntry&, const Json::Value&);
  const struct {
    const std::string& name;
    SectionStep step;
    const char* failure;
  } sections[] = {
      {Keywords::kRemove, &ManifestManagerImpl::ExtensionRemove, ": failed to remove!"},
      {Keywords::kReplace, &ManifestManagerImpl::ExtensionReplace, ": failed to replace!"},
      {Keywords::kAdd, &ManifestManagerImpl::ExtensionAdd, ": failed to add!"},
  };
  const Json::Value& extension = MemberOf(document, Keywords::kBundleExtension);
  for (const auto& section : sections) {
    if (!HasMember(extension, section.name)) continue;
    const int status = (this->*section.step)(bundle, MemberOf(extension, section.name));
    if (status != 0) {
      // The bundle id is the message, the fixed text its detail.
      Log(KVR::severity_level::error, bundle.first, section.failure);
      return status;
    }
  }
  return 0;
}

int ManifestManagerImpl::ExtensionRemove(const BundleEntry& bundle, const Json::Value& section) {
  ForEachItem(section, [&](const Json::Value& item) {
    // The first item for a UPI2 and bundle stays, with what it has noted.
    removedItems[MemberText(item, Keywords::kUpi2Attr)].emplace(bundle.first, RemovedItem());
  });
  return 0;
}

int ManifestManagerImpl::ExtensionReplace(const BundleEntry& bundle, const Json::Value& section) {
  ForEachItem(section, [&](const Json::Value& item) {
    const std::string toReplace = MemberText(item, Keywords::kToReplace);
    ReplaceItem replacement;
    replacement.upi2 = MemberText(item, Keywords::kUpi2Attr);
    replacement.sourceDir = MemberText(item, Keywords::kSourceDir);
    replacement.path = Utf8ToUtf16(MemberText(item, Keywords::kPath));
    // The last item for a UPI2 and bundle wins, as a whole.
    replacedItems[toReplace][bundle.first] = std::move(replacement);
  });
  return 0;
}

int ManifestManagerImpl::ExtensionAdd(const BundleEntry& bundle, const Json::Value& section) {
  // Every item is read before any manifest is parsed.
  std::vector<std::pair<std::string, std::u16string>> added;
  ForEachItem(section, [&](const Json::Value& item) {
    std::string sourceDir = MemberText(item, Keywords::kSourceDir);
    added.emplace_back(std::move(sourceDir), Utf8ToUtf16(MemberText(item, Keywords::kPath)));
  });

  const std::u16string bundlePath = BundleFolder(collectionDir, bundle.first);
  const std::string none;
  for (const auto& manifest : added) {
    const int status = ParseManifest(bundle, bundlePath, none, none, none, manifest.first,
                                     manifest.second, Keywords::kAdd);
    if (status != 0) {
      Log(KVR::severity_level::error, "Failed to parse:",
          Utf16ToUtf8(ManifestFilePath(bundlePath, manifest.first, manifest.second)));
      return status;
    }
  }
  return 0;
}
