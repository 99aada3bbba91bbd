// The steps of reading one manifest of a bundle's tree, shared by every walk
// over the tree: its own entries in the model, and how each of its child
// references is followed.
//
// A child that already has a record for its bundle and group is not read
// again; the referencing manifest's action is propagated to it instead. A
// child whose file's own UPI2 differs from the reference's "upi2" never
// counts as recorded, so a chain of such references could lead back to a
// file that is still being read and loop for ever: a file that a manifest
// further up the same chain is reading fails as a manifest cycle instead.
// The same file met on another chain is read as usual, within the load's
// read budget.
#ifndef MANIFESTMANAGER_COLLECTION_MANIFESTREADER_H
#define MANIFESTMANAGER_COLLECTION_MANIFESTREADER_H

#include <json/value.h>

#include <optional>
#include <set>
#include <string>

#include "collection/ManifestManagerImpl.h"
#include "collection/ModelRecords.h"
#include "convert/JsonText.h"
#include "platform/TextFile.h"

// A manifest whose own entries are made and whose child references are to
// be followed.
struct OpenManifest {
  OpenManifest() = default;
  // Moved, never copied: `items` lies inside `document`'s values, which a
  // move leaves where they are.
  OpenManifest(OpenManifest&&) = default;
  OpenManifest& operator=(OpenManifest&&) = default;
  OpenManifest(const OpenManifest&) = delete;
  OpenManifest& operator=(const OpenManifest&) = delete;

  // Its file, on the chain of files being read.
  std::set<std::u16string>::iterator reading;
  std::string upi2;
  std::string group;
  std::string action;
  bool underBundle = false;
  // Its record, which receives the dependency entries.
  PackageRecord* record = nullptr;
  // Its document, kept while the references are followed, and the
  // references in it; null when there are none to follow.
  Json::Value document;
  JsonListItems items;
};

// A child reference as it is followed: after a replacement, the
// replacement's UPI2, group and path.
struct ChildReference {
  std::string upi2;
  std::string upgradeCode;
  std::string group;
  std::u16string path;
};

// One top-level parse of a bundle's manifest and the tree below it, as far
// as the steps of each manifest go; the order in which they run is the
// walk's.
class ManifestReader {
 public:
  ManifestReader(ManifestManagerImpl& impl, const BundleEntry& bundle,
                 const std::u16string& bundlePath)
      : impl_(impl), bundle_(bundle), bundlePath_(bundlePath) {}

  // Reads the manifest at `relPath` below the bundle folder and `group` and
  // makes its own entries: the progress line, the XML-file set, the
  // upgrade-code test, the parent's dependency correction, the bundle's
  // upgrade data or package list, and the record. Refuses a file that is on
  // the chain, one that does not exist and one over the load's read budget.
  // Returns 0, or the status of the failure after its message. On success
  // with child references to follow, `open` holds them and the file stays on
  // the chain until Close; otherwise `open.items` is null and the file is off
  // the chain already.
  int Read(const std::string& parentUpi2, const std::string& expectedUpi2,
           const std::string& expectedUpgradeCode, const std::string& group,
           const std::u16string& relPath, const std::string& action, OpenManifest& open);

  // Takes the file of a manifest whose references are all followed, or
  // whose walk failed, off the chain.
  void Close(const OpenManifest& open) { chain_.erase(open.reading); }

  // Reads one child reference of `open` into `child`. A child that the
  // bundle's extension removes gets the place where it was referenced noted
  // and gives null; a replaced one gets the same noted and becomes its
  // replacement. Otherwise appends the child's dependency entry to the
  // manifest's record and gives the action to read the child with.
  const std::string* ReadChild(const Json::Value& item, const OpenManifest& open,
                               ChildReference& child);

  // Whether the child has a record for its bundle and group already.
  bool IsRecorded(const ChildReference& child) const;
  // Propagates `open`'s own action to a recorded child; 0 or 1, with the
  // failure logged by the update.
  int Propagate(const ChildReference& child, const OpenManifest& open);

  // The message of a manifest whose child failed: the child's file path.
  void LogChildFailure(const ChildReference& child) const;

 private:
  int Open(const std::string& group, const std::u16string& relPath,
           std::set<std::u16string>::iterator& reading, std::optional<platform::OpenedFile>& file);
  int ReadDocument(platform::OpenedFile& file, const std::u16string& filePath,
                   const std::string& parentUpi2, const std::string& expectedUpi2,
                   const std::string& expectedUpgradeCode, const std::string& group,
                   const std::u16string& relPath, const std::string& action, OpenManifest& open);
  void CorrectParentDependency(const std::string& parentUpi2, const std::string& expectedUpi2,
                               const std::string& upi2, const std::string& group);
  void StoreBundleUpgrade(const Json::Value& root, const std::string& upi2,
                          const std::string& upgradeCode);
  void ListBundlePackage(const std::string& upi2, const std::string& group);
  PackageRecord& EnterRecord(const Json::Value& document, const std::string& rootName,
                             const std::string& upi2, const std::string& group,
                             const std::u16string& relPath, const std::string& action);
  bool IsSelected(const std::string& upi2) const;

  ManifestManagerImpl& impl_;
  const BundleEntry& bundle_;
  const std::u16string& bundlePath_;
  // The files that the manifests of the current chain are read from.
  std::set<std::u16string> chain_;
};

#endif  // MANIFESTMANAGER_COLLECTION_MANIFESTREADER_H
