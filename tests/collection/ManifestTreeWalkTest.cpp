// The manifest tree is read by a walk on an explicit stack. Here the walk is
// held against the same steps run by recursion, one call per manifest, the
// order the tree is defined in: on random trees, and on chains far deeper
// than a thread's stack would take by recursion. Statuses and raised errors,
// every message, the records with their dependency entries, the XML-file
// sets, the extension entries and the answers must agree byte for byte.
#include <gtest/gtest.h>
#include <json/value.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ManifestManager.h"
#include "collection/CollectionPaths.h"
#include "collection/ManifestManagerImpl.h"
#include "collection/ManifestReader.h"
#include "collection/ModelRecords.h"
#include "convert/TextEncoding.h"
#include "support/CollectionFolder.h"
#include "support/LogCapture.h"
#include "support/RunOnStack.h"

namespace {

const BundleEntry kB1{"B1", "B1-bundle"};

// The steps of one manifest and, by recursion, of the tree below it.
int RecursiveParse(ManifestReader& reader, const std::string& parentUpi2,
                   const std::string& expectedUpi2, const std::string& expectedUpgradeCode,
                   const std::string& group, const std::u16string& relPath,
                   const std::string& action) {
  OpenManifest open;
  int status =
      reader.Read(parentUpi2, expectedUpi2, expectedUpgradeCode, group, relPath, action, open);
  if (status != 0 || open.items.isNull()) return status;
  ChildReference child;
  for (const Json::Value& item : open.items) {
    const std::string* childAction = reader.ReadChild(item, open, child);
    if (childAction == nullptr) continue;
    if (reader.IsRecorded(child)) {
      status = reader.Propagate(child, open);
      if (status != 0) break;
      continue;
    }
    status = RecursiveParse(reader, open.upi2, child.upi2, child.upgradeCode, child.group,
                            child.path, *childAction);
    if (status != 0) {
      reader.LogChildFailure(child);
      break;
    }
  }
  reader.Close(open);
  return status;
}

// A top-level parse of a manifest of bundle B1, as collection loading and
// added extension items make one, by the walk or by recursion.
int WalkTop(ManifestManagerImpl& impl, const std::string& group, const std::u16string& relPath) {
  return impl.ParseManifest(kB1, BundleFolder(impl.collectionDir, kB1.first), "", "", "", group,
                            relPath, "Add");
}
int RecursiveTop(ManifestManagerImpl& impl, const std::string& group,
                 const std::u16string& relPath) {
  impl.manifestReads.BeginTopLevelParse();
  const std::u16string bundlePath = BundleFolder(impl.collectionDir, kB1.first);
  ManifestReader reader(impl, kB1, bundlePath);
  return RecursiveParse(reader, "", "", "", group, relPath, "Add");
}
using TopParse = int (*)(ManifestManagerImpl&, const std::string&, const std::u16string&);

// Everything a parse leaves behind.
struct Outcome {
  std::vector<std::string> results;
  std::vector<LogEntry> log;
  std::vector<std::string> model;
};

std::vector<std::string> ModelLines(const ManifestManagerImpl& impl) {
  std::vector<std::string> lines = RecordLines(impl.packageRecords);
  for (const std::string& line : XmlFileLines(impl.xmlFiles)) lines.push_back(line);
  for (const auto& [upi2, byBundle] : impl.removedItems) {
    for (const auto& [bundleId, item] : byBundle) {
      lines.push_back("removed " + upi2 + " " + bundleId + " " + item.group + " " +
                      Utf16ToUtf8(item.path));
    }
  }
  for (const auto& [upi2, byBundle] : impl.replacedItems) {
    for (const auto& [bundleId, item] : byBundle) {
      lines.push_back("replaced " + upi2 + " " + bundleId + " " + item.oldGroup + " " +
                      Utf16ToUtf8(item.oldPath));
    }
  }
  for (ModelQuestion question :
       {&ManifestManagerImpl::GetDeploymentInfo, &ManifestManagerImpl::GetUpgradeInfo,
        &ManifestManagerImpl::GetBundleUpi2s}) {
    lines.push_back(AnswerOf(impl, question));
  }
  return lines;
}

// Runs the top-level parses in order, as a load would, until one fails.
Outcome Parse(ManifestManagerImpl& impl, TopParse top,
              const std::vector<std::pair<std::string, std::u16string>>& manifests) {
  Outcome outcome;
  LogCapture log;
  for (const auto& [group, relPath] : manifests) {
    try {
      const int status = top(impl, group, relPath);
      outcome.results.push_back(std::to_string(status));
      if (status != 0) break;
    } catch (const std::exception& error) {
      outcome.results.push_back(std::string("error: ") + error.what());
      break;
    }
  }
  outcome.log = log.entries();
  outcome.model = ModelLines(impl);
  return outcome;
}

// The walk and the recursion on fresh models of the same folder. The
// recursion runs on a stack that holds any chain of these tests.
void ExpectSameOutcome(const CollectionFolder& folder,
                       const std::function<void(ManifestManagerImpl&)>& prepare,
                       const std::vector<std::pair<std::string, std::u16string>>& manifests,
                       const std::string& name) {
  ManifestManagerImpl walked, recursed;
  walked.collectionDir = recursed.collectionDir = folder.impl.collectionDir;
  prepare(walked);
  prepare(recursed);
  const Outcome walk = Parse(walked, &WalkTop, manifests);
  Outcome recursion;
  RunOnStack(std::size_t{256} << 20,
             [&] { recursion = Parse(recursed, &RecursiveTop, manifests); });
  EXPECT_EQ(walk.results, recursion.results) << name;
  EXPECT_EQ(walk.log, recursion.log) << name;
  EXPECT_EQ(walk.model, recursion.model) << name;
}

// A package manifest; with a payload whose size is `size` when it is given.
std::string Package(const std::string& upi2, const std::vector<std::string>& dependencies,
                    const std::string* size = nullptr) {
  std::string body = dependencies.empty() ? "" : List("Dependencies", dependencies);
  if (size != nullptr) {
    body += "<Payload sizePacked=\"" + *size + "\" sizeUnpacked=\"2\"><File checkSum=\"c\"" +
            " sizePacked=\"1\" sizeUnpacked=\"2\">u</File></Payload>";
  }
  return Manifest("Package", "UPI2=\"" + upi2 + "\" UpgradeCode=\"UC-" + upi2 + "\"", body);
}

// A chain of `length` packages below an application, m0.xml naming m1.xml
// and so on; `last` is the file of the last one.
void WriteChain(const CollectionFolder& folder, int length, const std::string& last) {
  folder.Write("B1/app.xml",
               Manifest("Application", "UPI2=\"App\"", List("Packages", {Ref("M0", "m0.xml")})));
  for (int i = 0; i + 1 < length; ++i) {
    const std::string next = std::to_string(i + 1);
    folder.Write("B1/m" + std::to_string(i) + ".xml",
                 Package("M" + std::to_string(i), {Ref("M" + next, "m" + next + ".xml")}));
  }
  folder.Write("B1/m" + std::to_string(length - 1) + ".xml", last);
}

// Chains of 5,000 manifests, read whole or failing at the bottom in each way
// a manifest can fail: the walk unwinds them as the recursion does.
TEST(ManifestTreeWalk, DeepChainsAgreeWithTheRecursion) {
  constexpr int kLength = 5000;
  const std::string last = "M" + std::to_string(kLength - 1);
  const std::string badSize = "many";
  const struct {
    const char* name;
    std::string bottom;
    std::string result;
  } cases[] = {
      {"read whole", Package(last, {}), "0"},
      {"upgrade code mismatch at the bottom",
       Package(last, {Ref("X", "x.xml", {{"upgradeCode", "UC-other"}})}), "1"},
      // The bottom names the chain's first package, which has its record:
      // the update walks the whole chain back to the bottom, a cycle.
      {"action update failing at the bottom", Package(last, {Ref("M0", "m0.xml")}), "1"},
      {"error raised at the bottom", Package(last, {}, &badSize), "error: invalid stoll argument"},
  };
  for (const auto& c : cases) {
    CollectionFolder folder;
    WriteChain(folder, kLength, c.bottom);
    folder.Write("B1/x.xml", Package("X", {}));
    ExpectSameOutcome(
        folder, [](ManifestManagerImpl&) {}, {{"", u"app.xml"}}, c.name);

    ManifestManagerImpl impl;
    impl.collectionDir = folder.impl.collectionDir;
    EXPECT_EQ(Parse(impl, &WalkTop, {{"", u"app.xml"}}).results.back(), c.result) << c.name;
  }
}

// Random trees in one bundle folder: setup.xml names applications, which
// name packages of a shared pool, which name one another, now and then in a
// cycle.
// Some references name a file under another UPI2, ask for another upgrade
// code, name a missing file, or a package that the extension removes or
// replaces (by one read from the group "g", which holds the pool too); a
// few packages carry a payload whose size does not read. Each tree is read
// from setup.xml and then from an added manifest in the group "g".
TEST(ManifestTreeWalk, RandomTreesAgreeWithTheRecursion) {
  std::mt19937 random(20261227);
  auto below = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
  const std::string badSize = "-";
  for (int tree = 0; tree < 300; ++tree) {
    const unsigned pool = 2 + below(10);
    auto packageName = [](unsigned i) { return "P" + std::to_string(i); };
    auto reference = [&](unsigned i) {
      const unsigned kind = below(40);
      const std::string file = "p" + std::to_string(i) + ".xml";
      if (kind == 0) return Ref(packageName(i), "none.xml");
      if (kind == 1) return Ref(packageName(i), file, {{"upgradeCode", "UC-other"}});
      if (kind < 5) return Ref("Stale" + std::to_string(i), file);
      if (kind < 8) return Ref(packageName(i), file, {{"upgradeCode", "UC-" + packageName(i)}});
      return Ref(packageName(i), file);
    };
    CollectionFolder folder;
    for (unsigned i = 0; i < pool; ++i) {
      std::vector<std::string> dependencies;
      // Mostly further down the pool; now and then anywhere, which may close
      // a cycle.
      for (unsigned d = i + 1 < pool ? below(4) : 0; d > 0; --d) {
        const unsigned target = below(12) == 0 ? below(pool) : i + 1 + below(pool - i - 1);
        dependencies.push_back(reference(target));
      }
      const std::string content =
          Package(packageName(i), dependencies, below(60) == 0 ? &badSize : nullptr);
      folder.Write("B1/p" + std::to_string(i) + ".xml", content);
      folder.Write("B1/g/p" + std::to_string(i) + ".xml", content);
    }
    std::vector<std::string> applications;
    for (unsigned a = 1 + below(4); a > 0; --a) {
      const std::string name = "A" + std::to_string(a);
      std::vector<std::string> packages;
      for (unsigned p = 1 + below(4); p > 0; --p) packages.push_back(reference(below(pool)));
      folder.Write("B1/" + name + ".xml",
                   Manifest("Application", "UPI2=\"" + name + "\"", List("Packages", packages)));
      std::vector<std::pair<std::string, std::string>> more;
      if (below(3) == 0) more.push_back({"installAs", "core"});
      applications.push_back(Ref(name, name + ".xml", more));
    }
    folder.Write("B1/setup.xml",
                 Manifest("Bundle", "UPI2=\"S\"", List("Applications", applications)));
    const unsigned removed = below(pool + 2), replaced = below(pool + 2);
    const unsigned replacement = below(pool), added = below(pool);
    ExpectSameOutcome(
        folder,
        [&](ManifestManagerImpl& impl) {
          impl.bundleApplications["B1"] = {"A1", "A3"};
          impl.removedItems[packageName(removed)]["B1"] = RemovedItem();
          ReplaceItem item;
          item.upi2 = packageName(replacement);
          item.sourceDir = "g";
          item.path = Utf8ToUtf16("p" + std::to_string(replacement) + ".xml");
          impl.replacedItems[packageName(replaced)]["B1"] = item;
        },
        {{"", u"setup.xml"}, {"g", Utf8ToUtf16("p" + std::to_string(added) + ".xml")}},
        "tree " + std::to_string(tree));
  }
}

// The walk keeps its place off the thread's stack: a load of a chain of
// 5,000 nested manifests runs on a stack that a chain of 10 needs as well,
// and that a recursion as deep as the long chain would overflow several
// times over.
TEST(ManifestTreeWalk, StackOfALoadDoesNotGrowWithTheChain) {
  constexpr std::size_t kStack = 256 * 1024;
  for (const int length : {10, 5000}) {
    CollectionFolder folder;
    WriteChain(folder, length, Package("M" + std::to_string(length - 1), {}));
    folder.Write("B1/setup.xml",
                 Manifest("Bundle", "UPI2=\"S\"",
                          List("Applications", {Ref("App", "app.xml", {{"installAs", "core"}})})));
    folder.Write("Collection.xml", PlainCollection({"B1"}));
    KVR::Status status = KVR::Status::Failure;
    std::size_t records = 0;
    RunOnStack(kStack, [&] {
      LogCapture log;
      status = folder.Load();
      records = folder.impl.packageRecords.size();
    });
    EXPECT_EQ(status, KVR::Status::Success) << length;
    EXPECT_EQ(records, static_cast<std::size_t>(length) + 2) << length;
  }
}

}  // namespace
