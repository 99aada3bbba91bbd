// The cost of the answers on a large model, built in memory: package records
// with payload file lists and dependencies, shared between bundles, in the
// proportions of a deployment's manifests.
//
// DeploymentInfo and XmlFiles time one question each. Their counters give
// the answer's length and the memory that the question takes beyond the
// model: the growth of the process's resident peak over its first call
// ("peak_bytes"), and that growth per byte of the answer ("peak_per_byte"),
// beside what the process holds with the model ("model_resident_bytes").
// The heap's free pages are given back to the system before that call, so
// that memory which earlier runs left behind does not hide the growth.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "ManifestManager.h"
#include "collection/ManifestManagerImpl.h"
#include "support/RandomText.h"

namespace {

class ModelWriter {
 public:
  explicit ModelWriter(unsigned seed) : random_(seed) {}

  // `manifests` package manifests in 10 bundles; a third of them are met in
  // a second bundle as well, where they are linked.
  void Fill(ManifestManagerImpl& impl, int manifests) {
    impl.version = "1.4";
    impl.deploymentName = u"Sample Deployment \u00E9dition";
    impl.deploymentUpi2 = random_.Guid();
    impl.deploymentImagePath = u"C:\\Images\\Deployment";
    impl.urlRoot = "https://downloads.example.com/root";
    for (int b = 0; b < 10; ++b) impl.bundles.push_back({"B" + std::to_string(b), random_.Guid()});
    for (int m = 0; m < manifests; ++m) {
      const std::string upi2 = random_.Guid();
      const BundleEntry& bundle = impl.bundles[m % impl.bundles.size()];
      PackageRecord record = Record(bundle.first);
      impl.xmlFiles[upi2].insert(record.xmlPath);
      if (m % 3 == 0) {
        PackageRecord linked = record;
        linked.action = "Link";
        linked.origBundleId = linked.bundleId;
        linked.bundleId = impl.bundles[(m + 1) % impl.bundles.size()].first;
        impl.packageRecords[upi2][linked.bundleId + ":"] = std::move(linked);
      }
      impl.packageRecords[upi2][bundle.first + ":"] = std::move(record);
    }
  }

 private:
  PackageRecord Record(const std::string& bundleId) {
    PackageRecord record;
    record.bundleId = bundleId;
    record.action = random_.Count(5) == 0 ? "Skip" : "Add";
    record.displayName = u"Sample Tools & Utilities " + Wide(random_.Number(1000));
    record.buildNumber = "24.1." + random_.Number(100) + "." + random_.Number(10000);
    record.upgradeCode = random_.Guid();
    record.productCode = random_.Guid();
    record.type = "msi";
    record.payloadType = "Package";
    record.installSourceType = "msi";
    record.installSource = u"packages\\" + Wide(random_.Word()) + u"\\setup.msi";
    record.xmlPath = u"packages\\" + Wide(random_.Word()) + u"\\setup.xml";
    record.refCount = 1 + random_.Count(3);
    for (int i = 0, n = 1 + random_.Count(4); i < n; ++i)
      record.dependencies.push_back({random_.Guid(), ""});
    for (int i = 0, n = 4 + random_.Count(20); i < n; ++i) {
      PayloadFile file;
      file.sizeUnpacked = random_.Below(100000000);
      file.sizePacked = random_.Below(50000000);
      file.checkSum = random_.Hex(32);
      file.url = "https://downloads.example.com/" + random_.Word() + "/" + random_.Word() + ".cab";
      record.sizeUnpacked += file.sizeUnpacked;
      record.sizePacked += file.sizePacked;
      record.files.push_back(std::move(file));
    }
    return record;
  }

  static std::u16string Wide(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
  }

  RandomText random_;
};

// A figure of /proc/self/status, in bytes.
std::int64_t StatusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string name;
  while (status >> name) {
    std::int64_t kilobytes = 0;
    if (name == field + ":" && status >> kilobytes) return kilobytes * 1024;
    status.ignore(1 << 20, '\n');
  }
  return 0;
}

// Gives the heap's free pages back to the system and sets the resident peak
// back to what is resident then, so that the next peak is that of what runs
// from here on.
void ResetResidentPeak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

// `question` asks one question of the model: (model, text, deleter).
template <typename Question>
void AskQuestion(benchmark::State& state, Question question) {
  ManifestManagerImpl impl;
  ModelWriter(42).Fill(impl, static_cast<int>(state.range(0)));

  std::size_t length = 0;
  auto ask = [&]() {
    char* text = nullptr;
    BufferDeleter deleter;
    if (question(impl, &text, &deleter) != KVR::Status::Success) {
      state.SkipWithError("the question failed");
    }
    if (text != nullptr) {
      length = std::char_traits<char>::length(text);
      deleter(text);
    }
  };
  ResetResidentPeak();
  const std::int64_t before = StatusBytes("VmRSS");
  ask();
  const std::int64_t peak = StatusBytes("VmHWM") - before;

  for (auto _ : state) ask();

  state.counters["model_resident_bytes"] = static_cast<double>(before);
  state.counters["answer_bytes"] = static_cast<double>(length);
  state.counters["peak_bytes"] = static_cast<double>(peak);
  state.counters["peak_per_byte"] = static_cast<double>(peak) / static_cast<double>(length);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * length));
}

void BM_DeploymentInfo(benchmark::State& state) {
  AskQuestion(state, [](ManifestManagerImpl& impl, char** text, BufferDeleter* deleter) {
    return impl.GetDeploymentInfo(text, deleter);
  });
}
BENCHMARK(BM_DeploymentInfo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_XmlFiles(benchmark::State& state) {
  AskQuestion(state, [](ManifestManagerImpl& impl, char** text, BufferDeleter* deleter) {
    return impl.GetXmlFiles(text, deleter);
  });
}
BENCHMARK(BM_XmlFiles)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
