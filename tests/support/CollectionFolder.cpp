/*
 * Gives tests a collection folder on disk with a model pointed at it, builders for the XML to put
 * there, and plain text lines of what the model then holds. A test writes its files, runs a parse
 * call or Load on the model, and compares records, answers or log entries as strings. The builders
 * join names and values as given, so callers must escape special XML characters themselves.
 */
#include "support/CollectionFolder.h"

#include "collection/CollectionPaths.h"
#include "collection/Keywords.h"
#include "convert/TextEncoding.h"

// The parse helpers take the bundle folder from collectionDir, so it has to be set here for tests
// that never call Load.
CollectionFolder::CollectionFolder() { impl.collectionDir = Utf8ToUtf16(dir.path()); }

void CollectionFolder::Write(const std::string& relative, const std::string& content) const {
  dir.Write(relative, content);
}

// The result is for comparison with log details; the files themselves are written through dir with
// native paths.
std::string CollectionFolder::Shown(const std::string& relative) const {
  return dir.path() + "\\" + relative;
}

LogEntry CollectionFolder::Parsed(const std::string& relative) const {
  return {1, "Parse:", Shown(relative)};
}

LogEntry CollectionFolder::FailedToParse(const std::string& relative) const {
  return {4, "Failed to parse:", Shown(relative)};
}

int CollectionFolder::ParseTop(const BundleEntry& bundle, const std::string& group,
                               const std::u16string& relPath, const std::string& action) {
  return impl.ParseManifest(bundle, BundleFolder(impl.collectionDir, bundle.first), "", "", "",
                            group, relPath, action);
}

int CollectionFolder::ParseExtension(const BundleEntry& bundle) {
  return impl.ParseBundleExtension(
      bundle, ManifestFilePath(BundleFolder(impl.collectionDir, bundle.first), "",
                               Utf8ToUtf16(Keywords::kSetupExtXml)));
}

KVR::Status CollectionFolder::Load() {
  // The temporary string lives until the end of the full statement, so the pointer is valid
  // throughout the load.
  return impl.LoadCollectionXml((dir / "Collection.xml").c_str());
}

// The id "B1" gives a Bundle with BundleID "B1" and UPI2 "SB1"; an empty list leaves an empty
// Bundles element.
std::string PlainCollection(const std::vector<std::string>& bundleIds) {
  std::string xml = "<Collection><Identity UPI2=\"D\"/><URLRoot>u</URLRoot><Bundles>";
  for (const std::string& id : bundleIds) {
    xml += "<Bundle BundleID=\"" + id + "\" UPI2=\"S" + id + "\"/>";
  }
  return xml + "</Bundles></Collection>";
}

std::string Manifest(const std::string& root, const std::string& identity,
                     const std::string& body) {
  return "<" + root + "><Identity " + identity + "/>" + body + "</" + root + ">";
}

std::string List(const std::string& name, const std::vector<std::string>& items) {
  std::string xml = "<" + name + ">";
  for (const std::string& item : items) xml += item;
  return xml + "</" + name + ">";
}

// Pairs in a vector keep the order given and allow a repeated name, which a map would not.
std::string Item(const std::vector<std::pair<std::string, std::string>>& attributes) {
  std::string xml = "<Item";
  for (const auto& attribute : attributes) {
    xml += " " + attribute.first + "=\"" + attribute.second + "\"";
  }
  return xml + "/>";
}

std::string Ref(const std::string& upi2, const std::string& path,
                std::vector<std::pair<std::string, std::string>> more) {
  // Inserting at the front keeps upi2 and path ahead of the extra attributes; `more` is a copy, so
  // the caller's list is unchanged.
  more.insert(more.begin(), {{"upi2", upi2}, {"path", path}});
  return Item(more);
}

std::string AnswerOf(const ManifestManagerImpl& impl, ModelQuestion question) {
  char* text = nullptr;
  BufferDeleter deleter;
  (impl.*question)(&text, &deleter);
  if (text == nullptr) return "(nothing)";
  // The text must be copied before the deleter releases the buffer. The status of the question is
  // not looked at.
  const std::string answer = text;
  deleter(text);
  return answer;
}

// Lines come in the iteration order of the two nested maps. An empty field still gets its space,
// so it shows as two spaces in a row.
std::vector<std::string> RecordLines(const PackageRecordMap& records) {
  std::vector<std::string> lines;
  for (const auto& byUpi2 : records) {
    for (const auto& byKey : byUpi2.second) {
      const PackageRecord& record = byKey.second;
      std::string line = byUpi2.first + " " + byKey.first + " " + record.payloadType + " " +
                         record.action + " " + std::to_string(record.refCount);
      for (const DependencyEntry& entry : record.dependencies) {
        line += " " + entry.first + ":" + entry.second;
      }
      lines.push_back(line);
    }
  }
  return lines;
}

// A key with several paths gives one line for each, and a key with none gives no line.
std::vector<std::string> XmlFileLines(const XmlFileMap& xmlFiles) {
  std::vector<std::string> lines;
  for (const auto& byKey : xmlFiles) {
    for (const std::u16string& path : byKey.second) {
      lines.push_back(byKey.first + " " + Utf16ToUtf8(path));
    }
  }
  return lines;
}
