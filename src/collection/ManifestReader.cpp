#include "collection/ManifestReader.h"

#include <json/value.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ManifestManager.h"
#include "collection/CollectionPaths.h"
#include "collection/DocumentLoading.h"
#include "collection/Keywords.h"
#include "collection/Logger.h"
#include "collection/PackageRecords.h"
#include "convert/DocumentReading.h"
#include "convert/JsonText.h"
#include "convert/TextEncoding.h"
#include "platform/TextFile.h"

namespace {

// The "installAs" value that adds an application whatever the collection
// selects.
constexpr const char kCoreInstall[] = "core";

}  // namespace

int ManifestReader::Read(const std::string& parentUpi2, const std::string& expectedUpi2,
                         const std::string& expectedUpgradeCode, const std::string& group,
                         const std::u16string& relPath, const std::string& action,
                         OpenManifest& open) {
  std::set<std::u16string>::iterator reading;
  std::optional<platform::OpenedFile> file;
  const int opened = Open(group, relPath, reading, file);
  if (opened != 0) return opened;
  const int status = ReadDocument(*file, *reading, parentUpi2, expectedUpi2, expectedUpgradeCode,
                                  group, relPath, action, open);
  if (status != 0 || open.items.isNull()) {
    chain_.erase(reading);
    return status;
  }
  open.reading = reading;
  return 0;
}

// Logs the progress line, then refuses a file that is being read further up
// the chain, one that does not exist and one over the budget. Otherwise puts
// the file on the chain, sets `reading` to it and leaves it opened in `file`.
int ManifestReader::Open(const std::string& group, const std::u16string& relPath,
                         std::set<std::u16string>::iterator& reading,
                         std::optional<platform::OpenedFile>& file) {
  std::u16string filePath = ManifestFilePath(bundlePath_, group, relPath);
  const std::string shown = Utf16ToUtf8(filePath);
  Log(KVR::severity_level::debug, "Parse:", shown);
  if (chain_.count(filePath) != 0) {
    Log(KVR::severity_level::error, "Manifest cycle:", shown);
    return 1;
  }
  // Opened here: the test that the file exists and its reading share one
  // look-up of the path.
  if (!file.emplace(filePath).Exists()) {
    Log(KVR::severity_level::error, "File not found:", shown);
    return 1;
  }
  if (!impl_.manifestReads.TakeRead()) {
    Log(KVR::severity_level::error, "Manifest read too often:", shown);
    return 1;
  }
  reading = chain_.insert(std::move(filePath)).first;
  return 0;
}

// Loads the manifest and makes its own entries. Leaves in `open` what the
// walk over its children needs; `open.items` null when there is nothing to
// follow.
int ManifestReader::ReadDocument(platform::OpenedFile& file, const std::u16string& filePath,
                                 const std::string& parentUpi2, const std::string& expectedUpi2,
                                 const std::string& expectedUpgradeCode, const std::string& group,
                                 const std::u16string& relPath, const std::string& action,
                                 OpenManifest& open) {
  open.items = JsonListItems();
  Json::Value document;
  std::optional<platform::FileIdentity> fileIdentity;
  const int loaded = LoadXmlDocument(file, document, &fileIdentity);
  if (loaded != 0) return loaded;

  const std::string rootName = GetRootName(document);
  const std::string& childListName = ChildListName(rootName);
  const Json::Value& root = GetRootElement(document, rootName);
  const Json::Value& identity = MemberOf(root, Keywords::kIdentity);
  std::string upi2 = MemberText(identity, Keywords::kUPI2);
  // Listed before any test, so that a manifest that fails stays listed.
  impl_.xmlFiles[upi2].insert(CollectionRelativePath(filePath, impl_.collectionDir));

  const std::string upgradeCode = MemberText(identity, Keywords::kUpgradeCode);
  if (!expectedUpgradeCode.empty() && expectedUpgradeCode != upgradeCode) {
    Log(KVR::severity_level::error, "UpgardeCode mismatch:", Utf16ToUtf8(relPath));
    return 1;
  }
  CorrectParentDependency(parentUpi2, expectedUpi2, upi2, group);
  if (rootName == Keywords::kBundle) StoreBundleUpgrade(root, upi2, upgradeCode);
  if (rootName == Keywords::kPackage) ListBundlePackage(upi2, group);
  PackageRecord& record = EnterRecord(document, rootName, upi2, group, relPath, action);

  if (!HasMember(root, childListName) && childListName != Keywords::kDependencies) {
    Log(KVR::severity_level::error, "Invalid manifest:", childListName);
    return 1;
  }
  const JsonListItems items(MemberOf(root, childListName));
  if (fileIdentity) impl_.manifestReads.CountFile(*fileIdentity, items.size());
  if (items.isNull()) {
    if (rootName == Keywords::kPackage) return 0;
    Log(KVR::severity_level::error, "Unknown manifest type:", rootName);
    return 1;
  }
  // Each reference that is not removed adds one dependency entry. A record
  // met again keeps growing by at least doubling its room.
  std::vector<DependencyEntry>& dependencies = record.dependencies;
  const std::size_t needed = dependencies.size() + items.size();
  if (needed > dependencies.capacity()) {
    dependencies.reserve(std::max(needed, 2 * dependencies.capacity()));
  }
  open.record = &record;
  open.upi2 = std::move(upi2);
  open.group = group;
  open.action = action;
  open.underBundle = rootName == Keywords::kBundle;
  open.items = items;
  open.document = std::move(document);
  return 0;
}

// A file whose UPI2 differs from the one its reference expects: the parent's
// first dependency entry with the expected UPI2 gets the file's. The parent's
// record is looked up under this manifest's own group.
void ManifestReader::CorrectParentDependency(const std::string& parentUpi2,
                                             const std::string& expectedUpi2,
                                             const std::string& upi2, const std::string& group) {
  if (parentUpi2.empty() || expectedUpi2.empty() || expectedUpi2 == upi2) return;
  PackageRecord* parent = FindPackageRecord(impl_.packageRecords, parentUpi2, bundle_, group);
  if (parent != nullptr) impl_.dependencyIndex.CorrectFirst(*parent, expectedUpi2, upi2);
}

void ManifestReader::StoreBundleUpgrade(const Json::Value& root, const std::string& upi2,
                                        const std::string& upgradeCode) {
  const Json::Value& identity = MemberOf(root, Keywords::kIdentity);
  BundleUpgradeInfo upgrade;
  upgrade.upi2 = upi2;
  upgrade.buildNumber = GetElementText(MemberOf(identity, Keywords::kBuildNumber));
  upgrade.upgradeCode = upgradeCode;
  upgrade.type = MemberText(identity, Keywords::kType);
  upgrade.majorUpgrade = ReadMajorUpgrade(MemberOf(root, Keywords::kConfiguration));
  impl_.bundleUpgrades[bundle_.first] = std::move(upgrade);
}

// A package keeps the group of its first occurrence in the bundle.
void ManifestReader::ListBundlePackage(const std::string& upi2, const std::string& group) {
  if (!impl_.bundlePackageKeys.insert(bundle_.first + ":" + upi2).second) return;
  impl_.bundlePackages[bundle_.first].emplace_back(group, upi2);
}

// Builds the manifest's record and enters it: a new UPI2 gets its first
// record; a record key met again gets the action applied to the stored record
// instead; otherwise an added record links to the first stored record of the
// UPI2, in key order, that is added itself. Gives the stored record.
PackageRecord& ManifestReader::EnterRecord(const Json::Value& document, const std::string& rootName,
                                           const std::string& upi2, const std::string& group,
                                           const std::u16string& relPath,
                                           const std::string& action) {
  PackageRecord record = ParsePackageRecord(document, rootName);
  const Json::Value& root = GetRootElement(document, rootName);
  if (HasMember(root, Keywords::kPayload)) {
    const Json::Value& installFile =
        MemberOf(MemberOf(root, Keywords::kConfiguration), Keywords::kInstallFile);
    record.installSource = Utf8ToUtf16(MemberText(installFile, Keywords::kFileAttr));
    record.installSourceType = MemberText(installFile, Keywords::kContents);
    const Json::Value& payload = MemberOf(root, Keywords::kPayload);
    record.sizePacked = ReadDecimalSize(MemberText(payload, Keywords::kSizePacked));
    record.sizeUnpacked = ReadDecimalSize(MemberText(payload, Keywords::kSizeUnpacked));
  }
  record.payloadType = rootName;
  record.bundleId = bundle_.first;
  record.group = group;
  record.xmlPath = relPath;
  // An application is entered as added whatever its action.
  const bool added = action == Keywords::kAdd || rootName == Keywords::kApplication;
  record.action = added ? Keywords::kAdd : action;
  record.refCount = added ? 1 : 0;

  std::string key = MakeRecordKey(bundle_, group);
  const auto byUpi2 = impl_.packageRecords.find(upi2);
  if (byUpi2 == impl_.packageRecords.end()) {
    std::map<std::string, PackageRecord> records;
    PackageRecord& stored = records.emplace(std::move(key), std::move(record)).first->second;
    impl_.packageRecords.emplace(upi2, std::move(records));
    return stored;
  }
  std::map<std::string, PackageRecord>& records = byUpi2->second;
  const auto stored = records.find(key);
  if (stored != records.end()) {
    impl_.ApplyAction(stored->second, action);
    return stored->second;
  }
  if (record.action == Keywords::kAdd && record.payloadType != Keywords::kApplication) {
    for (const auto& other : records) {
      if (other.second.action != Keywords::kAdd) continue;
      record.action = Keywords::kLink;
      record.origBundleId = other.second.bundleId;
      record.origGroup = other.second.group;
      record.origInstallSource = other.second.installSource;
      break;
    }
  }
  return records.emplace(std::move(key), std::move(record)).first->second;
}

const std::string* ManifestReader::ReadChild(const Json::Value& item, const OpenManifest& open,
                                             ChildReference& child) {
  AssignTextOf(MemberOf(item, Keywords::kUpi2Attr), child.upi2);
  AssignTextOf(MemberOf(item, Keywords::kUpgradeCodeAttr), child.upgradeCode);
  child.path = Utf8ToUtf16(MemberText(item, Keywords::kPath));
  child.group = open.group;

  if (RemovedItem* removed = impl_.FindRemovedItem(bundle_, child.upi2)) {
    removed->group = child.group;
    removed->path = child.path;
    return nullptr;
  }
  if (ReplaceItem* replaced = impl_.FindReplacedItem(bundle_, child.upi2)) {
    replaced->oldGroup = child.group;
    replaced->oldPath = child.path;
    child.upi2 = replaced->upi2;
    child.group = replaced->sourceDir;
    child.path = replaced->path;
  }
  open.record->dependencies.emplace_back(child.upi2, child.group);
  impl_.dependencyIndex.NoteAppended(*open.record);

  // Read for every reference that is not removed, whatever the root.
  const bool core = UseTextOf(MemberOf(item, Keywords::kInstallAs),
                              [](std::string_view installAs) { return installAs == kCoreInstall; });
  if (!open.underBundle) return &open.action;
  return core || IsSelected(child.upi2) ? &Keywords::kAdd : &Keywords::kSkip;
}

// Whether the collection selects the application of this bundle.
bool ManifestReader::IsSelected(const std::string& upi2) const {
  const auto selected = impl_.bundleApplications.find(bundle_.first);
  return selected != impl_.bundleApplications.end() && selected->second.count(upi2) != 0;
}

bool ManifestReader::IsRecorded(const ChildReference& child) const {
  return HasPackageRecord(impl_.packageRecords, child.upi2, bundle_, child.group);
}

int ManifestReader::Propagate(const ChildReference& child, const OpenManifest& open) {
  // The manifest's own action, not the one its child would be read with.
  return impl_.UpdatePayloadAction(child.upi2, bundle_, child.group, open.action) != 0 ? 1 : 0;
}

void ManifestReader::LogChildFailure(const ChildReference& child) const {
  Log(KVR::severity_level::error,
      "Failed to parse:", Utf16ToUtf8(ManifestFilePath(bundlePath_, child.group, child.path)));
}
