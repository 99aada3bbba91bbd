// Reading a manifest and, depth first and in document order, every manifest
// that it names: package records with their actions, reference counts and
// dependency lists, the XML-file sets, a bundle's upgrade data and package
// list, and the places of the children that the bundle's extension removes
// or replaces.
//
// A child that already has a record for its bundle and group is not read
// again; the referencing manifest's action is propagated to it instead. A
// child whose file's own UPI2 differs from the reference's "upi2" never
// counts as recorded, so a chain of such references could lead back to a
// file that is still being read and loop until the stack runs out: a file
// that a manifest further up the same chain is reading fails as a manifest
// cycle instead. The same file met on another chain is read as usual, but
// such references can fan out and meet again level after level, so that the
// reads grow exponentially with the depth of the tree: a file read more than
// kMostReadsOfOneFile times within one parse fails instead.
//
// The tree is read by recursion, one level per nested manifest, and a chain
// is as deep as the collection has files, so each level keeps little on the
// stack: a manifest's document lives only while its own entries are made,
// and the walk over its children holds just the child list. A chain of more
// than kDeepestChain manifests fails, so that no collection exhausts the
// stack.
#include <json/value.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "ManifestManager.h"
#include "collection/CollectionPaths.h"
#include "collection/DocumentLoading.h"
#include "collection/Keywords.h"
#include "collection/Logger.h"
#include "collection/ManifestManagerImpl.h"
#include "collection/ModelRecords.h"
#include "collection/PackageRecords.h"
#include "convert/DocumentReading.h"
#include "convert/JsonText.h"
#include "convert/TextEncoding.h"
#include "platform/NativePath.h"

namespace {

// The "installAs" value that adds an application whatever the collection
// selects.
constexpr const char kCoreInstall[] = "core";

// How often one top-level parse may read one manifest file. A file is read
// again only through references whose "upi2" is not the file's own; a
// collection needs few such reads, and far more only arise from references
// that fan out and meet again level after level.
constexpr unsigned kMostReadsOfOneFile = 1000;

// How many manifests one chain may nest, the top-level one included: far more
// than any deployment needs, and well within the stack of a thread.
constexpr std::size_t kDeepestChain = 1000;

// What the walk over a manifest's children needs once its own entries are
// made.
struct ManifestChildren {
  std::string upi2;
  bool underBundle = false;
  // The child references; null when there are none to walk.
  Json::Value items;
};

// A child reference as it is followed: after a replacement, the
// replacement's UPI2, group and path.
struct ChildReference {
  std::string upi2;
  std::string upgradeCode;
  std::string group;
  std::u16string path;
};

// One top-level parse of a bundle's manifest and the tree below it.
class ManifestTreeReader {
 public:
  ManifestTreeReader(ManifestManagerImpl& impl, const BundleEntry& bundle,
                     const std::u16string& bundlePath)
      : impl_(impl), bundle_(bundle), bundlePath_(bundlePath) {}

  // Reads one manifest and the manifests below it. Returns 0, or the status
  // of the first failure after its messages.
  int Parse(const std::string& parentUpi2, const std::string& expectedUpi2,
            const std::string& expectedUpgradeCode, const std::string& group,
            const std::u16string& relPath, const std::string& action) {
    std::set<std::u16string>::iterator reading;
    int status = Open(group, relPath, reading);
    if (status != 0) return status;
    ManifestChildren children;
    status = ReadManifest(*reading, parentUpi2, expectedUpi2, expectedUpgradeCode, group, relPath,
                          action, children);
    if (status == 0 && !children.items.isNull()) status = ParseChildren(children, group, action);
    chain_.erase(reading);
    return status;
  }

 private:
  // The helpers below are kept out of Parse so that their locals are not
  // part of the frames that the recursion piles up.

  // Logs the progress line, then refuses a file that is being read further
  // up the chain, one nested too deep, one that does not exist or one that
  // has been read too often.
  // Otherwise puts the file on the chain and sets `reading` to it.
  [[gnu::noinline]] int Open(const std::string& group, const std::u16string& relPath,
                             std::set<std::u16string>::iterator& reading) {
    std::u16string filePath = ManifestFilePath(bundlePath_, group, relPath);
    const std::string shown = Utf16ToUtf8(filePath);
    Log(KVR::severity_level::debug, "Parse:", shown);
    if (chain_.count(filePath) != 0) {
      Log(KVR::severity_level::error, "Manifest cycle:", shown);
      return 1;
    }
    if (chain_.size() == kDeepestChain) {
      Log(KVR::severity_level::error, "Manifest nesting too deep:", shown);
      return 1;
    }
    if (!platform::PathExists(filePath)) {
      Log(KVR::severity_level::error, "File not found:", shown);
      return 1;
    }
    if (++reads_[filePath] > kMostReadsOfOneFile) {
      Log(KVR::severity_level::error, "Manifest read too often:", shown);
      return 1;
    }
    reading = chain_.insert(std::move(filePath)).first;
    return 0;
  }

  // Loads the manifest and makes its own entries: the XML-file set, the
  // upgrade-code test, the parent's dependency correction, the bundle's
  // upgrade data or package list, and the record. Leaves in `children` what
  // the child walk needs.
  [[gnu::noinline]] int ReadManifest(const std::u16string& filePath, const std::string& parentUpi2,
                                     const std::string& expectedUpi2,
                                     const std::string& expectedUpgradeCode,
                                     const std::string& group, const std::u16string& relPath,
                                     const std::string& action, ManifestChildren& children) {
    Json::Value document;
    const int loaded = LoadXmlDocument(filePath, document);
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
    EnterRecord(document, rootName, upi2, group, relPath, action);

    if (!HasMember(root, childListName) && childListName != Keywords::kDependencies) {
      Log(KVR::severity_level::error, "Invalid manifest:", childListName);
      return 1;
    }
    children.items = JsonAsArray(MemberOf(root, childListName));
    if (children.items.isNull()) {
      if (rootName == Keywords::kPackage) return 0;
      Log(KVR::severity_level::error, "Unknown manifest type:", rootName);
      return 1;
    }
    children.upi2 = std::move(upi2);
    children.underBundle = rootName == Keywords::kBundle;
    return 0;
  }

  // A file whose UPI2 differs from the one its reference expects: the
  // parent's first dependency entry with the expected UPI2 gets the file's.
  // The parent's record is looked up under this manifest's own group.
  void CorrectParentDependency(const std::string& parentUpi2, const std::string& expectedUpi2,
                               const std::string& upi2, const std::string& group) {
    if (parentUpi2.empty() || expectedUpi2.empty() || expectedUpi2 == upi2) return;
    PackageRecord* parent = FindPackageRecord(impl_.packageRecords, parentUpi2, bundle_, group);
    if (parent == nullptr) return;
    const auto entry = std::find_if(parent->dependencies.begin(), parent->dependencies.end(),
                                    [&expectedUpi2](const DependencyEntry& dependency) {
                                      return dependency.first == expectedUpi2;
                                    });
    if (entry != parent->dependencies.end()) entry->first = upi2;
  }

  void StoreBundleUpgrade(const Json::Value& root, const std::string& upi2,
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
  void ListBundlePackage(const std::string& upi2, const std::string& group) {
    if (!impl_.bundlePackageKeys.insert(bundle_.first + ":" + upi2).second) return;
    impl_.bundlePackages[bundle_.first].emplace_back(group, upi2);
  }

  // Builds the manifest's record and enters it: a new UPI2 gets its first
  // record; a record key met again gets the action applied to the stored
  // record instead; otherwise an added record links to the first stored
  // record of the UPI2, in key order, that is added itself.
  [[gnu::noinline]] void EnterRecord(const Json::Value& document, const std::string& rootName,
                                     const std::string& upi2, const std::string& group,
                                     const std::u16string& relPath, const std::string& action) {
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
      records.emplace(std::move(key), std::move(record));
      impl_.packageRecords.emplace(upi2, std::move(records));
      return;
    }
    std::map<std::string, PackageRecord>& records = byUpi2->second;
    const auto stored = records.find(key);
    if (stored != records.end()) {
      impl_.ApplyAction(stored->second, action);
      return;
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
    records.emplace(std::move(key), std::move(record));
  }

  // Follows the child references in list order: a recorded child gets this
  // manifest's action propagated, any other is read. The first failure ends
  // the walk.
  int ParseChildren(const ManifestChildren& children, const std::string& group,
                    const std::string& action) {
    ChildReference child;
    for (const Json::Value& item : children.items) {
      const std::string* childAction = ReadChild(item, children, group, action, child);
      if (childAction == nullptr) continue;
      if (HasPackageRecord(impl_.packageRecords, child.upi2, bundle_, child.group)) {
        // This manifest's own action, not the child's.
        if (impl_.UpdatePayloadAction(child.upi2, bundle_, child.group, action) != 0) return 1;
        continue;
      }
      const int status = Parse(children.upi2, child.upi2, child.upgradeCode, child.group,
                               child.path, *childAction);
      if (status != 0) {
        LogChildFailure(child);
        return status;
      }
    }
    return 0;
  }

  // Reads one child reference into `child`. A child that the bundle's
  // extension removes gets the place where it was referenced noted and
  // gives null; a replaced one gets the same noted and becomes its
  // replacement. Otherwise appends the child's dependency entry to this
  // manifest's record and gives the action to read the child with.
  [[gnu::noinline]] const std::string* ReadChild(const Json::Value& item,
                                                 const ManifestChildren& children,
                                                 const std::string& group,
                                                 const std::string& action, ChildReference& child) {
    child.upi2 = MemberText(item, Keywords::kUpi2Attr);
    child.upgradeCode = MemberText(item, Keywords::kUpgradeCodeAttr);
    child.path = Utf8ToUtf16(MemberText(item, Keywords::kPath));
    child.group = group;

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
    FindPackageRecord(impl_.packageRecords, children.upi2, bundle_, group)
        ->dependencies.emplace_back(child.upi2, child.group);

    const std::string installAs = MemberText(item, Keywords::kInstallAs);
    if (!children.underBundle) return &action;
    return installAs == kCoreInstall || IsSelected(child.upi2) ? &Keywords::kAdd : &Keywords::kSkip;
  }

  // Whether the collection selects the application of this bundle.
  bool IsSelected(const std::string& upi2) const {
    const auto selected = impl_.bundleApplications.find(bundle_.first);
    return selected != impl_.bundleApplications.end() && selected->second.count(upi2) != 0;
  }

  [[gnu::noinline]] void LogChildFailure(const ChildReference& child) const {
    Log(KVR::severity_level::error,
        "Failed to parse:", Utf16ToUtf8(ManifestFilePath(bundlePath_, child.group, child.path)));
  }

  ManifestManagerImpl& impl_;
  const BundleEntry& bundle_;
  const std::u16string& bundlePath_;
  // The files that the calls of the current chain are reading.
  std::set<std::u16string> chain_;
  // How often each file has been read.
  std::map<std::u16string, unsigned> reads_;
};

}  // namespace

int ManifestManagerImpl::ParseManifest(const BundleEntry& bundle, const std::u16string& bundlePath,
                                       const std::string& parentUpi2,
                                       const std::string& expectedUpi2,
                                       const std::string& expectedUpgradeCode,
                                       const std::string& group, const std::u16string& relPath,
                                       const std::string& action) {
  return ManifestTreeReader(*this, bundle, bundlePath)
      .Parse(parentUpi2, expectedUpi2, expectedUpgradeCode, group, relPath, action);
}
