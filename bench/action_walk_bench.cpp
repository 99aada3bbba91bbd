// The action walk over dependency graphs whose paths far outnumber their
// records: a chain of 40 diamonds (2^40 paths to the bottom) and a wide
// random graph of 10,000 records, each walked to success and to a failure
// at its far end.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "ManifestManager.h"
#include "collection/Logger.h"
#include "collection/ManifestManagerImpl.h"
#include "collection/ModelRecords.h"

namespace {

const BundleEntry kBundle{"B", "bundle upi2"};

PackageRecord& Put(ManifestManagerImpl& impl, const std::string& upi2,
                   std::vector<DependencyEntry> dependencies) {
  PackageRecord& record = impl.packageRecords[upi2][MakeRecordKey(kBundle, "")];
  record.payloadType = "Package";
  record.action = "Skip";
  record.dependencies = std::move(dependencies);
  return record;
}

// "D0" on top of 40 diamonds: Di names "Li" and "Ri", each of which names
// D(i+1). Returns the bottom record.
PackageRecord& PutDiamonds(ManifestManagerImpl& impl) {
  const int diamonds = 40;
  for (int i = 0; i < diamonds; ++i) {
    const std::string index = std::to_string(i);
    const std::string next = "D" + std::to_string(i + 1);
    Put(impl, "D" + index, {{"L" + index, ""}, {"R" + index, ""}});
    Put(impl, "L" + index, {{next, ""}});
    Put(impl, "R" + index, {{next, ""}});
  }
  return Put(impl, "D" + std::to_string(diamonds), {});
}

// "D0" over 10,000 records "N0" to "N9999", each naming three records
// further on at random (the last ones fewer). Returns the last record.
PackageRecord& PutWideGraph(ManifestManagerImpl& impl) {
  const int records = 10000;
  std::mt19937 random(7);
  std::vector<DependencyEntry> top;
  for (int i = 0; i < records; ++i) top.push_back({"N" + std::to_string(i), ""});
  Put(impl, "D0", top);
  for (int i = 0; i < records - 1; ++i) {
    std::uniform_int_distribution<int> later(i + 1, records - 1);
    std::vector<DependencyEntry> dependencies;
    for (int e = 0; e < 3 && i + 1 + e < records; ++e) {
      dependencies.push_back({"N" + std::to_string(later(random)), ""});
    }
    Put(impl, "N" + std::to_string(i), dependencies);
  }
  return Put(impl, "N" + std::to_string(records - 1), {});
}

void Walk(benchmark::State& state, PackageRecord& (*build)(ManifestManagerImpl&), bool failing) {
  SetLogger([](KVR::severity_level, const char*, const char*) {});
  ManifestManagerImpl impl;
  PackageRecord& bottom = build(impl);
  if (failing) bottom.dependencies.push_back({"Missing", ""});
  for (auto _ : state) {
    benchmark::DoNotOptimize(impl.UpdatePayloadAction("D0", kBundle, "", "Add"));
  }
  state.counters["records"] = static_cast<double>(impl.packageRecords.size());
  SetLogger(LogCallback());
}

void BM_DiamondChain(benchmark::State& state) { Walk(state, PutDiamonds, false); }
void BM_DiamondChainFailing(benchmark::State& state) { Walk(state, PutDiamonds, true); }
void BM_WideRandomGraph(benchmark::State& state) { Walk(state, PutWideGraph, false); }
void BM_WideRandomGraphFailing(benchmark::State& state) { Walk(state, PutWideGraph, true); }

BENCHMARK(BM_DiamondChain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiamondChainFailing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WideRandomGraph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WideRandomGraphFailing)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
