// How often a load may read manifests: references whose "upi2" is not their
// file's own make the file be read once per reference, as often as the
// documents say, and only reads that grow faster than the square of what the
// documents hold are stopped.
#include "collection/ManifestReadBudget.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "ManifestManager.h"
#include "support/CollectionFolder.h"
#include "support/LogCapture.h"

namespace {

std::string CoreApplication(const std::string& upi2, const std::string& path) {
  return Ref(upi2, path, {{"installAs", "core"}});
}

std::string BundleSetup(const std::vector<std::string>& applications) {
  return Manifest("Bundle", "UPI2=\"SB1\"", List("Applications", applications));
}

std::string Package(const std::string& upi2, const std::vector<std::string>& dependencies = {}) {
  return Manifest("Package", "UPI2=\"" + upi2 + "\"",
                  dependencies.empty() ? "" : List("Dependencies", dependencies));
}

// `count` references to `path` under a UPI2 that is not the file's own.
std::vector<std::string> StaleReferences(std::size_t count, const std::string& path) {
  return std::vector<std::string>(count, Ref("Stale", path));
}

// The same file under `count` spellings: "d0/../file", "d1/../file", ...
std::vector<std::string> Respelled(const CollectionFolder& folder, std::size_t count,
                                   const std::string& file) {
  std::vector<std::string> references;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string folderName = "d" + std::to_string(i);
    folder.dir.MakeDirectory("B1/" + folderName);
    references.push_back(Ref("Stale", folderName + "/../" + file));
  }
  return references;
}

// Packages l0.xml to l<levels - 1>.xml, each naming the next one twice under
// a stale UPI2: the files of level k are read 2^k times.
void WriteFanOut(const CollectionFolder& folder, int levels) {
  folder.Write("B1/setup.xml", BundleSetup({CoreApplication("App", "app.xml")}));
  folder.Write("B1/app.xml",
               Manifest("Application", "UPI2=\"App\"", List("Packages", {Ref("L0", "l0.xml")})));
  for (int level = 0; level < levels; ++level) {
    const std::string next = "l" + std::to_string(level + 1) + ".xml";
    folder.Write(
        "B1/l" + std::to_string(level) + ".xml",
        Package("L" + std::to_string(level),
                level + 1 < levels ? StaleReferences(2, next) : std::vector<std::string>{}));
  }
}

// Each row is a whole load of one bundle; the reads are its "Parse:" lines
// after the collection's own. The budget is 10,000 reads plus the square of
// t + n: t top-level parses (here 1) and n child references of the distinct
// files read.
TEST(ManifestReadBudget, LoadsWhatTheDocumentsHoldAndStopsRunawayReads) {
  const struct {
    const char* name;
    void (*write)(const CollectionFolder&);
    std::size_t reads;
    KVR::Status status;
  } cases[] = {
      // setup, app, then p.xml once per reference.
      {"1,001 stale references in one manifest",
       [](const CollectionFolder& folder) {
         folder.Write("B1/setup.xml", BundleSetup({CoreApplication("App", "app.xml")}));
         folder.Write("B1/app.xml", Manifest("Application", "UPI2=\"App\"",
                                             List("Packages", StaleReferences(1001, "p.xml"))));
         folder.Write("B1/p.xml", Package("P"));
       },
       2 + 1001, KVR::Status::Success},
      {"1,001 applications with a stale reference each",
       [](const CollectionFolder& folder) {
         std::vector<std::string> applications;
         for (int i = 0; i < 1001; ++i) {
           const std::string name = "a" + std::to_string(i);
           applications.push_back(CoreApplication(name, name + ".xml"));
           folder.Write("B1/" + name + ".xml",
                        Manifest("Application", "UPI2=\"" + name + "\"",
                                 List("Packages", StaleReferences(1, "p.xml"))));
         }
         folder.Write("B1/setup.xml", BundleSetup(applications));
         folder.Write("B1/p.xml", Package("P"));
       },
       1 + 1001 + 1001, KVR::Status::Success},
      // 22,652 reads against a budget of 10,000 + (1 + 1 + 150 + 150)^2:
      // every spelling is read and counted, each file's references once.
      {"150 x 150 references by other spellings",
       [](const CollectionFolder& folder) {
         folder.Write("B1/setup.xml", BundleSetup({CoreApplication("App", "app.xml")}));
         folder.Write("B1/app.xml", Manifest("Application", "UPI2=\"App\"",
                                             List("Packages", Respelled(folder, 150, "b.xml"))));
         folder.Write("B1/b.xml", Package("B", Respelled(folder, 150, "c.xml")));
         folder.Write("B1/c.xml", Package("C"));
       },
       2 + 150 + 150 * 150, KVR::Status::Success},
      // 2 + 2^13 - 1 reads, within the 10,000 that any load may make.
      {"fan-out of 13 levels", [](const CollectionFolder& folder) { WriteFanOut(folder, 13); },
       2 + 8191, KVR::Status::Success},
      // n = 1 + 1 + 39 * 2: the 10,000 + 81^2 = 16,561 reads are made, and
      // the next one is refused.
      {"fan-out of 40 levels", [](const CollectionFolder& folder) { WriteFanOut(folder, 40); },
       16561 + 1, KVR::Status::Failure},
  };
  for (const auto& c : cases) {
    CollectionFolder folder;
    folder.Write("Collection.xml", PlainCollection({"B1"}));
    c.write(folder);
    LogCapture log;
    EXPECT_EQ(folder.Load(), c.status) << c.name;

    std::size_t reads = 0;
    for (const LogEntry& entry : log.entries()) reads += entry.message == "Parse:";
    EXPECT_EQ(reads, 1 + c.reads) << c.name;
    const std::vector<LogEntry> problems = log.Problems();
    if (c.status == KVR::Status::Success) {
      EXPECT_TRUE(problems.empty()) << c.name << ": " << problems.front();
      continue;
    }
    ASSERT_FALSE(problems.empty()) << c.name;
    EXPECT_EQ(problems.front().message, "Manifest read too often:") << c.name;
    // Then every manifest on the chain, setup.xml last.
    EXPECT_EQ(problems.back(), folder.FailedToParse("B1\\setup.xml")) << c.name;
  }
}

// The budget belongs to one load: a second load into the same object starts
// it afresh.
TEST(ManifestReadBudget, EachLoadStartsAfresh) {
  CollectionFolder folder;
  folder.Write("Collection.xml", PlainCollection({"B1"}));
  WriteFanOut(folder, 13);
  LogCapture log;
  EXPECT_EQ(folder.Load(), KVR::Status::Success);
  EXPECT_EQ(folder.Load(), KVR::Status::Success);
  EXPECT_TRUE(log.Problems().empty());
}

TEST(ManifestReadBudget, GrowsWithTopLevelParsesAndDistinctFiles) {
  ManifestReadBudget budget;
  budget.BeginTopLevelParse();
  for (std::uint64_t read = 0; read < ManifestReadBudget::kFreeReads + 1; ++read) {
    ASSERT_TRUE(budget.TakeRead()) << read;
  }
  EXPECT_FALSE(budget.TakeRead());  // 10,002 reads against 10,000 + 1^2
  // Another spelling of a file already counted adds nothing.
  budget.CountFile({1, 7}, 5);
  budget.CountFile({1, 7}, 5);
  budget.CountFile({2, 7}, 4);
  // 10,000 + (1 + 9)^2.
  for (std::uint64_t read = ManifestReadBudget::kFreeReads + 3;
       read <= ManifestReadBudget::kFreeReads + 100; ++read) {
    ASSERT_TRUE(budget.TakeRead()) << read;
  }
  EXPECT_FALSE(budget.TakeRead());
}

}  // namespace
