// Only regular files, or links to them, are read. A FIFO, a socket or a
// device at the place of a collection file, an extension or a manifest reads
// as empty, exactly as a directory does there, and never makes a load or a
// question wait.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ManifestManager.h"
#include "collection/ManifestManagerImpl.h"
#include "support/CollectionFolder.h"
#include "support/LogCapture.h"

namespace {

// Puts an entry of `kind` at `path`, a native path whose folder exists.
void MakeEntry(const std::string& kind, const std::string& path) {
  if (kind == "directory") {
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0) << path;
  } else if (kind == "FIFO") {
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
  } else if (kind == "socket") {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path) << path;
    std::strcpy(address.sun_path, path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    ::close(fd);
  } else {  // a link to a device that never runs dry
    ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0) << path;
  }
}

std::string BundleSetup(const std::string& application) {
  return Manifest("Bundle", "UPI2=\"SB1\"", List("Applications", {application}));
}

const char kExtensionRemovingR[] =
    "<BundleExtension><Remove><Applications><Application upi2=\"R\"/></Applications></Remove>"
    "</BundleExtension>";

// What a load and a question leave behind.
struct Outcome {
  KVR::Status load;
  std::vector<LogEntry> log;
  std::vector<std::string> records;
  std::vector<std::string> xmlFiles;
  std::string xmlFileAnswer;
};

TEST(NonRegularFiles, ReadAsEmptyAsADirectoryDoesAtEveryPlace) {
  const struct {
    const char* place;
    // The folder's files; `entry` names the one that is not regular.
    std::vector<std::pair<std::string, std::string>> files;
    std::string entry;
    // The problems of the load with a directory at the entry's place.
    std::vector<LogEntry> problems;
  } places[] = {
      {"collection file",
       {},
       "Collection.xml",
       {{4, "Invalid collection XML:", "%/Collection.xml"}}},
      // Accepted as an extension without sections.
      {"extension",
       {{"B1/setup.xml", BundleSetup(Ref("A", "a.xml", {{"installAs", "core"}}))},
        {"B1/a.xml", Manifest("Package", "UPI2=\"A\"")}},
       "B1/setup_ext.xml",
       {}},
      // A record under the empty UPI2, then no child list.
      {"manifest",
       {{"B1/setup.xml", BundleSetup(Ref("A", "a.xml", {{"installAs", "core"}}))}},
       "B1/a.xml",
       {{4, "Unknown manifest type:", ""},
        {4, "Failed to parse:", "%\\B1\\a.xml"},
        {4, "Failed to parse:", "%\\B1\\setup.xml"}}},
      // The empty upgrade code differs: no record.
      {"manifest with an upgrade code",
       {{"B1/setup.xml", BundleSetup(Ref("A", "a.xml", {{"upgradeCode", "UC"}}))}},
       "B1/a.xml",
       {{4, "UpgardeCode mismatch:", "a.xml"},
        {4, "Failed to parse:", "%\\B1\\a.xml"},
        {4, "Failed to parse:", "%\\B1\\setup.xml"}}},
      // Only the XML file list reads the removed application's manifest.
      {"manifest that the XML file list reads",
       {{"B1/setup_ext.xml", kExtensionRemovingR},
        {"B1/setup.xml", BundleSetup(Ref("R", "r.xml", {{"installAs", "core"}}))}},
       "B1/r.xml",
       {{4, "File not found: R %\\B1\\r.xml", ""}}},
  };
  for (const auto& place : places) {
    std::vector<Outcome> outcomes;
    for (const std::string kind : {"directory", "FIFO", "socket", "device link"}) {
      CollectionFolder folder;
      if (place.entry != "Collection.xml") folder.Write("Collection.xml", PlainCollection({"B1"}));
      for (const auto& [relative, content] : place.files) folder.Write(relative, content);
      folder.dir.MakeDirectory("B1");
      MakeEntry(kind, folder.dir / place.entry);
      if (HasFatalFailure()) return;

      LogCapture log;
      Outcome outcome;
      outcome.load = folder.Load();
      char* text = nullptr;
      BufferDeleter deleter;
      const KVR::Status listed = folder.impl.GetXmlFiles(&text, &deleter);
      outcome.xmlFileAnswer =
          std::to_string(static_cast<int>(listed)) + " " + (text != nullptr ? text : "(nothing)");
      if (text != nullptr) deleter(text);
      // Paths below the folder as "%".
      for (LogEntry entry : log.entries()) {
        for (std::string* text : {&entry.message, &entry.detail}) {
          const std::size_t at = text->find(folder.dir.path());
          if (at != std::string::npos) text->replace(at, folder.dir.path().size(), "%");
        }
        outcome.log.push_back(entry);
      }
      outcome.records = RecordLines(folder.impl.packageRecords);
      outcome.xmlFiles = XmlFileLines(folder.impl.xmlFiles);
      outcomes.push_back(outcome);
    }

    const Outcome& directory = outcomes.front();
    std::vector<LogEntry> problems;
    for (const LogEntry& entry : directory.log) {
      if (entry.severity != 1) problems.push_back(entry);
    }
    EXPECT_EQ(problems, place.problems) << place.place;
    for (std::size_t i = 1; i < outcomes.size(); ++i) {
      EXPECT_EQ(outcomes[i].load, directory.load) << place.place << " " << i;
      EXPECT_EQ(outcomes[i].log, directory.log) << place.place << " " << i;
      EXPECT_EQ(outcomes[i].records, directory.records) << place.place << " " << i;
      EXPECT_EQ(outcomes[i].xmlFiles, directory.xmlFiles) << place.place << " " << i;
      EXPECT_EQ(outcomes[i].xmlFileAnswer, directory.xmlFileAnswer) << place.place << " " << i;
    }
  }
}

}  // namespace
