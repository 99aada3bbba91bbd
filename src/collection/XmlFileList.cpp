// The list of the deployment's XML files.
//
// Besides the files that the load read, the list holds the manifests that
// bundle extensions remove or replace, which the load skipped, with every
// manifest that those name in turn. The question reads them on demand from
// where they were referenced and registers each in the model's XML-file sets
// for good: a later question starts from what an earlier one registered.
//
// A walk registers a manifest before it visits the children, so a reference
// back to a manifest already registered under the same key and path ends
// there; as every key and path comes from the documents, every walk ends. The
// walk keeps its place on an explicit stack of child lists, one per nesting
// level, so a chain of references may be as long as the collection has files.
#include <json/value.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ManifestManager.h"
#include "collection/AnswerBuffer.h"
#include "collection/CollectionPaths.h"
#include "collection/DocumentLoading.h"
#include "collection/Keywords.h"
#include "collection/Logger.h"
#include "collection/ManifestManagerImpl.h"
#include "collection/ModelRecords.h"
#include "collection/PackageRecords.h"
#include "convert/DocumentReading.h"
#include "convert/JsonText.h"
#include "convert/JsonTextWriter.h"
#include "convert/TextEncoding.h"
#include "platform/NativePath.h"
#include "platform/WidePath.h"

namespace {

// A manifest whose children a walk is visiting: its child list and the next
// child to visit.
struct OpenManifest {
  Json::Value children;
  Json::ArrayIndex next;
};

// One manifest of a walk: `relativePath` below the bundle folder, registered
// under `upi2`. Returns 1 with its one message logged when the file is
// missing (or is not a regular file), cannot be converted, or lacks the child
// list that its root element calls for. Otherwise returns 0 with the
// references to visit next in `children`; null when the manifest was
// registered already or has none.
int RegisterManifest(const std::u16string& collectionDir, const std::string& upi2,
                     const std::u16string& relativePath, XmlFileMap& xmlFiles,
                     Json::Value& children) {
  children = Json::Value();
  const std::u16string fullPath = platform::AppendPath(collectionDir, relativePath);
  // Anything but a regular file, or a link to one, counts as missing: a
  // directory, a FIFO, a socket or a device.
  if (!platform::IsRegularFile(fullPath)) {
    Log(KVR::severity_level::error, "File not found: " + upi2 + " " + Utf16ToUtf8(fullPath), "");
    return 1;
  }
  // Registered from here on, whatever the file turns out to hold.
  if (!xmlFiles[upi2].insert(relativePath).second) return 0;

  Json::Value document;
  if (LoadXmlDocument(fullPath, document) != 0) return 1;
  const std::string rootName = GetRootName(document);
  const Json::Value& root = GetRootElement(document, rootName);
  const std::string& listName = ChildListName(rootName);
  if (listName != Keywords::kDependencies && !HasMember(root, listName)) {
    Log(KVR::severity_level::error, "Invalid manifest:", listName);
    return 1;
  }
  // A list that yields no reference ends the walk here, whatever the root.
  children = JsonAsArray(MemberOf(root, listName));
  return 0;
}

}  // namespace

int ManifestManagerImpl::CollectXmlFiles(const std::string& upi2, const std::string& bundleId,
                                         const std::string& group, const std::u16string& path,
                                         XmlFileMap& xmlFiles) {
  // Every manifest of the walk keeps the bundle and the group of the first:
  // bundle extensions are not consulted below it. Paths are joined from the
  // bundle folder as the collection folder sees it: the bundle id alone.
  const std::u16string bundleFolder = BundleFolder(std::u16string(), bundleId);

  std::vector<OpenManifest> open;
  Json::Value children;
  if (RegisterManifest(collectionDir, upi2, ManifestFilePath(bundleFolder, group, path), xmlFiles,
                       children) != 0)
    return 1;
  if (!children.isNull()) open.push_back({std::move(children), 0});

  // Depth first and in document order: a child's whole walk ends before its
  // next sibling is read.
  while (!open.empty()) {
    OpenManifest& current = open.back();
    if (current.next == current.children.size()) {
      open.pop_back();
      continue;
    }
    const Json::Value& child = current.children[current.next++];
    const std::string childUpi2 = MemberText(child, Keywords::kUpi2Attr);
    const std::u16string childPath = Utf8ToUtf16(MemberText(child, Keywords::kPath));
    if (RegisterManifest(collectionDir, childUpi2, ManifestFilePath(bundleFolder, group, childPath),
                         xmlFiles, children) != 0)
      return 1;
    if (!children.isNull()) open.push_back({std::move(children), 0});
  }
  return 0;
}

KVR::Status ManifestManagerImpl::GetXmlFiles(char** text, BufferDeleter* deleter) {
  // Removed items first, then replaced ones, each by UPI2 and then bundle id;
  // the first walk that fails ends the question with nothing handed out.
  for (const auto& byUpi2 : removedItems) {
    for (const auto& byBundle : byUpi2.second) {
      const RemovedItem& item = byBundle.second;
      if (CollectXmlFiles(byUpi2.first, byBundle.first, item.group, item.path, xmlFiles) != 0)
        return KVR::Status::Failure;
    }
  }
  for (const auto& byUpi2 : replacedItems) {
    for (const auto& byBundle : byUpi2.second) {
      const ReplaceItem& item = byBundle.second;
      if (CollectXmlFiles(byUpi2.first, byBundle.first, item.oldGroup, item.oldPath, xmlFiles) != 0)
        return KVR::Status::Failure;
    }
  }

  // One entry per registered path, by key and then by path; keys are not
  // written, so a path registered under two keys is listed twice. With no
  // path at all the answer is the empty text.
  const bool anyPath = std::any_of(xmlFiles.begin(), xmlFiles.end(),
                                   [](const auto& byKey) { return !byKey.second.empty(); });
  return HandOverWrittenAnswer(
      [this, anyPath](JsonTextWriter& out) {
        if (!anyPath) return;
        out.BeginArray();
        for (const auto& byKey : xmlFiles) {
          for (const std::u16string& path : byKey.second) {
            out.Element();
            out.BeginObject();
            out.Member(Keywords::kXmlPath);
            out.Utf16String(path);
            out.EndObject();
          }
        }
        out.EndArray();
      },
      KVR::Status::Success, text, deleter);
}
