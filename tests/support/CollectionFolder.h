// A collection folder for tests of the manifest and extension readers:
// files written into a temporary folder, a model whose collection folder it
// is, and the forms in which the logs and the model name those files.
#ifndef MANIFESTMANAGER_TESTS_COLLECTIONFOLDER_H
#define MANIFESTMANAGER_TESTS_COLLECTIONFOLDER_H

#include <string>
#include <utility>
#include <vector>

#include "collection/ManifestManagerImpl.h"
#include "collection/ModelRecords.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

class CollectionFolder {
 public:
  CollectionFolder();

  // Writes `content` to `relative` (a native path below the folder).
  void Write(const std::string& relative, const std::string& content) const;

  // A path below the folder as log details show it: the folder, a
  // backslash, then `relative` as given.
  std::string Shown(const std::string& relative) const;
  // The progress line for a file below the folder, and the failure line of
  // a manifest whose child failed there.
  LogEntry Parsed(const std::string& relative) const;
  LogEntry FailedToParse(const std::string& relative) const;

  // ParseManifest of a top-level manifest of `bundle`, as collection loading
  // and added extension items call it.
  int ParseTop(const BundleEntry& bundle, const std::string& group, const std::u16string& relPath,
               const std::string& action = "Add");
  // ParseBundleExtension of the bundle's "setup_ext.xml".
  int ParseExtension(const BundleEntry& bundle);
  // LoadCollectionXml of "Collection.xml" in the folder.
  KVR::Status Load();

  TempDir dir;
  ManifestManagerImpl impl;
};

// XML of a manifest: the root element with an Identity element carrying
// `identity` as attributes, then `body`.
std::string Manifest(const std::string& root, const std::string& identity,
                     const std::string& body = "");

// XML of a collection file of format 1.0 with the UPI2 "D" and the URL root
// "u" that lists the bundles with these ids, each under the UPI2 "S" + id.
std::string PlainCollection(const std::vector<std::string>& bundleIds);

// XML of a child list or extension list `name` holding `items`.
std::string List(const std::string& name, const std::vector<std::string>& items);

// XML of a child reference or extension item: an element "Item" with the
// attributes given as name-value pairs, in order.
std::string Item(const std::vector<std::pair<std::string, std::string>>& attributes);

// The answer text of a question of the model; "(nothing)" when nothing was
// handed out. The buffer is released through its deleter.
using ModelQuestion = KVR::Status (ManifestManagerImpl::*)(char**, BufferDeleter*) const;
std::string AnswerOf(const ManifestManagerImpl& impl, ModelQuestion question);

// XML of a child reference: an item with the attributes "upi2" and "path",
// then `more`.
std::string Ref(const std::string& upi2, const std::string& path,
                std::vector<std::pair<std::string, std::string>> more = {});

// Every package record as one line: UPI2, record key, payload type, action,
// reference count, then its dependency entries as UPI2:group.
std::vector<std::string> RecordLines(const PackageRecordMap& records);

// Every XML-file entry as one line: key, a space, the path in UTF-8.
std::vector<std::string> XmlFileLines(const XmlFileMap& xmlFiles);

#endif  // MANIFESTMANAGER_TESTS_COLLECTIONFOLDER_H
