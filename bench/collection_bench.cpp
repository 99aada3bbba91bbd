// The whole load of generated collections and the answers to their
// questions, and the check that what the library logs and answers stays the
// same, byte for byte.
//
//   collection_bench report [--rounds N]
//   collection_bench record DIR [--max-size N]
//   collection_bench check [--digests FILE] [--max-size N]
//
// report: generates collections of 1,000, 3,000 and 10,000 manifests and,
// in rounds that take every figure by turns (medians of the rounds), times
// the load against S, the sum of LoadXmlFileAsJson over every file that the
// load reads (the collection file, the extensions, every manifest, a manifest
// read twice counted twice), each call timed alone; the load time per
// manifest against that at 1,000; each question against the load; one
// manifest whose 10,000 and 100,000 references name UPI2s that are not their
// files' own; and, one fresh process per figure, the peak memory of the load
// alone and with "deployment-info" against the collection's XML bytes. The
// logger does nothing while anything is timed.
//
// record: writes, for every variant of the generator, DIR/NAME.txt with the
// load's status, every message and the five answers, and DIR/digests.txt with
// their digests (the form of collection_digests.txt).
//
// check: generates every variant again and compares its digests with those
// of collection_digests.txt; lists every part that differs and fails then.
// --max-size N takes only the variants of up to N manifests.
#include <json/value.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ManifestManager.h"
#include "convert/TextEncoding.h"
#include "convert/XmlFileLoader.h"
#include "generator/CollectionGenerator.h"
#include "generator/CollectionRecord.h"
#include "platform/NativePath.h"

namespace {

const std::vector<int> kSizes = {1000, 3000, 10000};
const std::vector<int> kStaleReferences = {10000, 100000};

// A folder of its own below the temporary folder, removed with everything
// below it.
class ScratchFolder {
 public:
  ScratchFolder()
      : path_(boost::filesystem::unique_path(boost::filesystem::temp_directory_path() /
                                             "mm-collection-%%%%-%%%%-%%%%")) {
    boost::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    boost::system::error_code ignored;
    boost::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string path() const { return path_.string(); }

 private:
  boost::filesystem::path path_;
};

void Quiet(KVR::severity_level, const char*, const char*) {}

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The spread of the rounds around their median, in per cent: half the
// distance between the second-smallest and the second-largest value.
double Spread(std::vector<double> values) {
  if (values.size() < 4) return 0;
  std::sort(values.begin(), values.end());
  return (values[values.size() - 2] - values[1]) / 2 / Median(values) * 100;
}

// Asks a question as a host does, releasing the answer; the time of the
// call alone.
double AskTimed(const ManifestManager& manager, const HostQuestion& question) {
  char* text = nullptr;
  BufferDeleter deleter;
  KVR::Status status = KVR::Status::Failure;
  const double seconds = Seconds([&] { status = (manager.*question.ask)(&text, &deleter); });
  if (text != nullptr) deleter(text);
  if (status != KVR::Status::Success) throw std::runtime_error("a question failed");
  return seconds;
}

void LoadOrThrow(const ManifestManager& manager, const std::string& collectionFile) {
  if (manager.LoadCollectionXml(collectionFile.c_str()) != KVR::Status::Success) {
    throw std::runtime_error("the load of " + collectionFile + " failed");
  }
}

// Every file that a load of the collection reads, in the order read and as
// often as read: the files of its progress lines, each bundle's extension
// before its bundle manifest.
std::vector<std::u16string> FilesTheLoadReads(const std::string& collectionFile) {
  std::vector<std::u16string> files;
  ManifestManager manager;
  manager.SetLogger([&files](KVR::severity_level, const char* message, const char* detail) {
    if (std::strcmp(message, "Parse:") != 0) return;
    std::u16string path = Utf8ToUtf16(detail);
    const std::u16string setupXml = u"\\setup.xml";
    if (path.size() > setupXml.size() &&
        path.compare(path.size() - setupXml.size(), setupXml.size(), setupXml) == 0) {
      const std::u16string extension =
          path.substr(0, path.size() - setupXml.size()) + u"\\setup_ext.xml";
      if (platform::PathExists(extension)) files.push_back(extension);
    }
    files.push_back(std::move(path));
  });
  LoadOrThrow(manager, collectionFile);
  manager.SetLogger(LogCallback());
  return files;
}

// S: LoadXmlFileAsJson of every file, each call timed alone; the document is
// released outside the clock.
double SumOfFileLoads(const std::vector<std::u16string>& files) {
  double total = 0;
  for (const std::u16string& file : files) {
    Json::Value document;
    std::string errorText;
    int status = 0;
    total += Seconds([&] { status = LoadXmlFileAsJson(file, document, errorText); });
    if (status != 0) throw std::runtime_error("cannot load a file: " + errorText);
  }
  return total;
}

struct CollectionUnderTest {
  int manifests;
  ScratchFolder folder;
  GeneratedCollection collection;
  std::vector<std::u16string> filesRead;
  std::vector<double> load, sum;
  std::vector<std::vector<double>> questions;
};

struct StaleUnderTest {
  int references;
  ScratchFolder folder;
  GeneratedCollection collection;
  std::vector<double> load;
};

void TimeRound(CollectionUnderTest& test, bool sumFirst) {
  if (sumFirst) test.sum.push_back(SumOfFileLoads(test.filesRead));
  {
    ManifestManager manager;
    manager.SetLogger(Quiet);
    test.load.push_back(Seconds([&] { LoadOrThrow(manager, test.collection.collectionFile); }));
    for (std::size_t q = 0; q < kHostQuestions.size(); ++q) {
      test.questions[q].push_back(AskTimed(manager, kHostQuestions[q]));
    }
  }
  if (!sumFirst) test.sum.push_back(SumOfFileLoads(test.filesRead));
}

// The output of this program run again with `args`.
std::string RunSelf(const std::vector<std::string>& args) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("no pipe");
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("no fork");
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    std::vector<char*> argv;
    std::string self = "/proc/self/exe";
    argv.push_back(self.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("the measuring process failed");
  }
  return out;
}

// The peak resident size of this process so far, in bytes.
double PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024;
  }
  throw std::runtime_error("no VmHWM in /proc/self/status");
}

// The child of a peak figure: loads the collection (and asks
// "deployment-info") and prints the peak before and after.
int PeakChild(const std::string& figure, const std::string& collectionFile) {
  const double before = PeakResidentBytes();
  ManifestManager manager;
  manager.SetLogger(Quiet);
  LoadOrThrow(manager, collectionFile);
  if (figure == "deployment-info") {
    AskTimed(manager, {"GetDeploymentInfo", &ManifestManager::GetDeploymentInfo});
  }
  std::printf("%.0f %.0f\n", before, PeakResidentBytes());
  return 0;
}

struct Peak {
  double before, after;
};

Peak MeasurePeak(const std::string& figure, const std::string& collectionFile) {
  std::istringstream out(RunSelf({"peak", figure, collectionFile}));
  Peak peak{};
  out >> peak.before >> peak.after;
  return peak;
}

double Ms(double seconds) { return seconds * 1e3; }
double Mb(double bytes) { return bytes / 1e6; }

using Collections = std::vector<std::unique_ptr<CollectionUnderTest>>;

void PrintLoads(const Collections& tests) {
  std::printf(
      "\nThe load against S, LoadXmlFileAsJson of every file that the load reads, each call\n"
      "timed alone (the document released outside the clock); spreads of the rounds in\n"
      "brackets\n");
  std::printf("%10s %10s %8s %16s %16s %8s %12s %8s\n", "manifests", "files read", "XML MB",
              "load ms", "S ms", "load/S", "us/manifest", "vs 1000");
  const double perManifestAt1000 = Median(tests[0]->load) / tests[0]->manifests;
  for (const auto& test : tests) {
    const double load = Median(test->load), sum = Median(test->sum);
    const double perManifest = load / test->manifests;
    std::printf("%10d %10zu %8.1f %9.1f (%3.0f%%) %9.1f (%3.0f%%) %8.2f %12.2f %8.2f\n",
                test->manifests, test->filesRead.size(),
                Mb(static_cast<double>(test->collection.xmlBytes)), Ms(load), Spread(test->load),
                Ms(sum), Spread(test->sum), load / sum, perManifest * 1e6,
                perManifest / perManifestAt1000);
  }
}

void PrintQuestions(const Collections& tests) {
  std::printf("\nEach question after the load, and against the load\n%-20s", "");
  for (const auto& test : tests) std::printf(" %12d manifests", test->manifests);
  std::printf("\n");
  for (std::size_t q = 0; q < kHostQuestions.size(); ++q) {
    std::printf("%-20s", kHostQuestions[q].name);
    for (const auto& test : tests) {
      const double seconds = Median(test->questions[q]);
      std::printf(" %10.2f ms %7.3fx", Ms(seconds), seconds / Median(test->load));
    }
    std::printf("\n");
  }
}

void PrintStaleReferences(const std::vector<std::unique_ptr<StaleUnderTest>>& stale) {
  std::printf("\nOne manifest whose references name UPI2s that are not their files' own\n");
  for (const auto& test : stale) {
    std::printf("%10d references: load %10.1f ms (%3.0f%%)\n", test->references,
                Ms(Median(test->load)), Spread(test->load));
  }
  std::printf("%10s ratio of %d to %d references: %.2f\n", "", stale[1]->references,
              stale[0]->references, Median(stale[1]->load) / Median(stale[0]->load));
}

void PrintPeaks(const Collections& tests) {
  std::printf(
      "\nPeak memory, one fresh process per figure: VmHWM of the whole process, and in\n"
      "brackets its VmHWM before the load\n");
  std::printf("%10s %8s %22s %8s %22s %8s\n", "manifests", "XML MB", "load alone MB", "x XML",
              "deployment-info MB", "x XML");
  for (const auto& test : tests) {
    const double xml = static_cast<double>(test->collection.xmlBytes);
    const Peak load = MeasurePeak("load", test->collection.collectionFile);
    const Peak info = MeasurePeak("deployment-info", test->collection.collectionFile);
    std::printf("%10d %8.1f %12.1f [%6.1f] %8.2f %12.1f [%6.1f] %8.2f\n", test->manifests, Mb(xml),
                Mb(load.after), Mb(load.before), load.after / xml, Mb(info.after), Mb(info.before),
                info.after / xml);
  }
}

int Report(int rounds) {
  std::printf("Collection benchmark (%s build): medians of %d interleaved rounds\n", MM_BUILD_TYPE,
              rounds);
  Collections tests;
  for (const int manifests : kSizes) {
    auto test = std::make_unique<CollectionUnderTest>();
    test->manifests = manifests;
    CollectionShape shape;
    shape.manifests = manifests;
    test->collection = GenerateCollection(shape, test->folder.path());
    test->filesRead = FilesTheLoadReads(test->collection.collectionFile);
    test->questions.resize(kHostQuestions.size());
    tests.push_back(std::move(test));
  }
  std::vector<std::unique_ptr<StaleUnderTest>> stale;
  for (const int references : kStaleReferences) {
    auto test = std::make_unique<StaleUnderTest>();
    test->references = references;
    test->collection = GenerateStaleReferences(references, test->folder.path());
    stale.push_back(std::move(test));
  }

  for (int round = 0; round < rounds; ++round) {
    // Each round starts at another collection, and takes S before or after
    // the load by turns.
    for (std::size_t i = 0; i < tests.size(); ++i) {
      TimeRound(*tests[(i + static_cast<std::size_t>(round)) % tests.size()], round % 2 == 0);
    }
    for (auto& test : stale) {
      ManifestManager manager;
      manager.SetLogger(Quiet);
      test->load.push_back(Seconds([&] { LoadOrThrow(manager, test->collection.collectionFile); }));
    }
    std::fprintf(stderr, "round %d of %d done\n", round + 1, rounds);
  }

  PrintLoads(tests);
  PrintQuestions(tests);
  PrintStaleReferences(stale);
  PrintPeaks(tests);
  return 0;
}

std::vector<const CollectionVariant*> VariantsUpTo(int maxSize) {
  std::vector<const CollectionVariant*> chosen;
  for (const CollectionVariant& variant : CollectionVariants()) {
    if (variant.size <= maxSize) chosen.push_back(&variant);
  }
  return chosen;
}

CollectionRecord RecordVariant(const CollectionVariant& variant) {
  const ScratchFolder folder;
  const GeneratedCollection collection = variant.generate(folder.path());
  return RecordCollection(collection.collectionFile, folder.path());
}

const char kDigestsHead[] =
    "# The status of the load, the log and the five answers of every generated\n"
    "# collection: written by `collection_bench record DIR` (DIR/digests.txt) on the\n"
    "# code that fixed them, compared by `collection_bench check`. Per variant: the\n"
    "# load's status; the number of messages and the length and SHA-256 of the log as\n"
    "# the record writes it; each answer's status and the length and SHA-256 of its\n"
    "# text as handed out.\n";

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + path);
}

int Record(const std::string& folder, int maxSize) {
  boost::filesystem::create_directories(folder);
  std::string digests = kDigestsHead;
  for (const CollectionVariant* variant : VariantsUpTo(maxSize)) {
    const CollectionRecord record = RecordVariant(*variant);
    WriteFile(folder + "/" + variant->name + ".txt", RecordText(variant->name, record));
    for (const std::string& line : DigestLines(variant->name, record)) digests += line + "\n";
    std::fprintf(stderr, "recorded %s\n", variant->name.c_str());
  }
  WriteFile(folder + "/digests.txt", digests);
  return 0;
}

// The digest lines of the file, by variant.
std::map<std::string, std::vector<std::string>> ReadDigests(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::map<std::string, std::vector<std::string>> digests;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    digests[line.substr(0, line.find(' '))].push_back(line);
  }
  return digests;
}

int Check(const std::string& digestsFile, int maxSize) {
  const auto expected = ReadDigests(digestsFile);
  int differing = 0, checked = 0;
  for (const CollectionVariant* variant : VariantsUpTo(maxSize)) {
    const std::vector<std::string> actual = DigestLines(variant->name, RecordVariant(*variant));
    const auto found = expected.find(variant->name);
    const std::vector<std::string> none;
    const std::vector<std::string>& lines = found != expected.end() ? found->second : none;
    ++checked;
    if (lines == actual) {
      std::printf("same: %s\n", variant->name.c_str());
      continue;
    }
    ++differing;
    std::printf("DIFFERS: %s\n", variant->name.c_str());
    for (std::size_t i = 0; i < std::max(lines.size(), actual.size()); ++i) {
      const std::string& want = i < lines.size() ? lines[i] : "(nothing)";
      const std::string& got = i < actual.size() ? actual[i] : "(nothing)";
      if (want == got) continue;
      std::printf("  expected %s\n  now      %s\n", want.c_str(), got.c_str());
    }
  }
  std::printf("%d of %d variants differ\n", differing, checked);
  return differing == 0 ? 0 : 1;
}

int Usage() {
  std::fprintf(stderr,
               "usage: collection_bench report [--rounds N]\n"
               "       collection_bench record DIR [--max-size N]\n"
               "       collection_bench check [--digests FILE] [--max-size N]\n");
  return 2;
}

int Run(const std::vector<std::string>& args) {
  if (args.empty()) return Usage();
  const std::string mode = args[0];
  if (mode == "peak" && args.size() == 3) return PeakChild(args[1], args[2]);

  int rounds = 7, maxSize = 1 << 30;
  std::string digests = MM_COLLECTION_DIGESTS, folder;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size();
    if (args[i] == "--rounds" && hasValue) {
      rounds = std::stoi(args[++i]);
    } else if (args[i] == "--max-size" && hasValue) {
      maxSize = std::stoi(args[++i]);
    } else if (args[i] == "--digests" && hasValue) {
      digests = args[++i];
    } else if (mode == "record" && folder.empty() && args[i][0] != '-') {
      folder = args[i];
    } else {
      return Usage();
    }
  }
  if (mode == "report" && rounds > 0) return Report(rounds);
  if (mode == "record" && !folder.empty()) return Record(folder, maxSize);
  if (mode == "check") return Check(digests, maxSize);
  return Usage();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "collection_bench: %s\n", error.what());
    return 1;
  }
}
