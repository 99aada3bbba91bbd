// Reading a chain of nested package manifests, each naming the next one, as
// deep as the collection has files: the time per manifest, and the stack
// that each level of the chain takes (counter "stack_bytes_per_level",
// measured from the logger calls of the first and the last level; 0 when the
// walk keeps its place off the stack).
#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "ManifestManager.h"
#include "collection/CollectionPaths.h"
#include "collection/Logger.h"
#include "collection/ManifestManagerImpl.h"
#include "convert/TextEncoding.h"

namespace {

const BundleEntry kBundle{"B", "bundle upi2"};

// A bundle folder holding m0.xml to m<depth - 1>.xml, each naming the next.
class ChainFolder {
 public:
  explicit ChainFolder(int depth)
      : root_(boost::filesystem::unique_path(boost::filesystem::temp_directory_path() /
                                             "mm-bench-%%%%-%%%%")) {
    boost::filesystem::create_directories(root_ / "B");
    for (int i = 0; i < depth; ++i) {
      std::string xml = "<Package><Identity UPI2=\"M" + std::to_string(i) + "\"/>";
      if (i + 1 < depth) {
        xml += "<Dependencies><Dependency upi2=\"M" + std::to_string(i + 1) + "\" path=\"m" +
               std::to_string(i + 1) + ".xml\"/></Dependencies>";
      }
      xml += "</Package>";
      std::ofstream((root_ / "B" / ("m" + std::to_string(i) + ".xml")).string()) << xml;
    }
  }
  ~ChainFolder() { boost::filesystem::remove_all(root_); }

  std::u16string Dir() const { return Utf8ToUtf16(root_.string()); }

 private:
  boost::filesystem::path root_;
};

void BM_NestedManifestChain(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  const ChainFolder folder(depth);
  std::vector<std::uintptr_t> stackAtParse;
  SetLogger([&stackAtParse](KVR::severity_level, const char* message, const char*) {
    volatile char here = 0;
    if (std::string(message) == "Parse:") {
      stackAtParse.push_back(reinterpret_cast<std::uintptr_t>(&here));
    }
  });

  for (auto _ : state) {
    ManifestManagerImpl impl;
    impl.collectionDir = folder.Dir();
    stackAtParse.clear();
    const int status = impl.ParseManifest(kBundle, BundleFolder(impl.collectionDir, "B"), "", "",
                                          "", "", u"m0.xml", "Add");
    if (status != 0) state.SkipWithError("the chain did not parse");
    benchmark::DoNotOptimize(impl.packageRecords);
  }
  SetLogger(LogCallback());

  state.SetItemsProcessed(state.iterations() * depth);
  if (stackAtParse.size() >= 2) {
    state.counters["stack_bytes_per_level"] =
        static_cast<double>(stackAtParse.front() - stackAtParse.back()) /
        static_cast<double>(stackAtParse.size() - 1);
  }
}
BENCHMARK(BM_NestedManifestChain)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
