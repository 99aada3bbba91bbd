// The cost of loading XML files as JSON documents, against a floor: reading
// the same files and a bare parse with rapidxml, which every load includes.
//
// Two sets of manifest-like files, generated into a temporary folder: one
// file of about 5 MB, and 2,000 files of 2 to 8 KB. Each Ratio benchmark
// runs the floor and the load by turns within every iteration, so that both
// meet the same state of the machine, and reports the load's time with the
// floor's time and the ratio of the two as counters. Instruction counts,
// which vary far less from run to run, come from callgrind, e.g.
//   valgrind --tool=callgrind --toggle-collect='*::Load(*' xml_load_bench
//       --benchmark_filter=SmallFiles_Load --benchmark_min_time=0.000001
// against the same with '*::ReadAndParse(*'.
#include <benchmark/benchmark.h>
#include <json/value.h>
#include <rapidxml/rapidxml.hpp>

#include <boost/filesystem.hpp>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "convert/XmlFileLoader.h"
#include "convert/XmlToJson.h"
#include "platform/TextFile.h"
#include "support/RandomText.h"

namespace {

// Writes manifest-like XML: an identity, a configuration with properties,
// a payload of files and a list of dependencies, in the proportions of the
// manifests of a deployment.
class ManifestWriter {
 public:
  explicit ManifestWriter(unsigned seed) : random_(seed) {}

  std::string Manifest(std::size_t targetBytes) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
        "<Package xmlns=\"urn:example:manifest\" xmlns:ext=\"urn:example:ext\" "
        "SchemaVersion=\"2.1\">\r\n"
        "  <Identity>\r\n"
        "    <UPI2>" +
        random_.Guid() + "</UPI2>\r\n    <UpgradeCode>" + random_.Guid() +
        "</UpgradeCode>\r\n"
        "    <BuildNumber>24.1." +
        random_.Number(100) + "." + random_.Number(10000) +
        "</BuildNumber>\r\n"
        "    <DisplayName lang=\"en\">Sample Tools &amp; Utilities " +
        random_.Number(1000) +
        "</DisplayName>\r\n"
        "    <Type>Package</Type>\r\n"
        "  </Identity>\r\n"
        "  <Configuration MajorUpgrade=\"true\">\r\n";
    for (int i = 0, n = 2 + random_.Count(6); i < n; ++i) {
      xml += "    <Property Name=\"Setting" + random_.Number(100) +
             "\" Value=\"[ProgramFilesFolder]Vendor\\" + random_.Word() + "\"/>\r\n";
    }
    xml += "    <ext:Note><![CDATA[Kept <as> written]]></ext:Note>\r\n  </Configuration>\r\n";
    xml += "  <Dependencies>\r\n";
    for (int i = 0, n = 1 + random_.Count(4); i < n; ++i) {
      xml += "    <Dependency path=\"packages\\" + random_.Word() + "\\setup.xml\" UPI2=\"" +
             random_.Guid() + "\"/>\r\n";
    }
    xml += "  </Dependencies>\r\n  <Payload>\r\n";
    while (xml.size() + 40 < targetBytes) {
      xml += "    <File SizeUnpacked=\"" + random_.Number(100000000) + "\" SizePacked=\"" +
             random_.Number(50000000) + "\">\r\n      <CheckSum>" + random_.Hex(32) +
             "</CheckSum>\r\n      <URL>https://downloads.example.com/" + random_.Word() + "/" +
             random_.Word() + ".cab</URL>\r\n    </File>\r\n";
    }
    xml += "  </Payload>\r\n</Package>\r\n";
    return xml;
  }

 private:
  RandomText random_;
};

// The generated files, written once and removed at exit.
class Corpus {
 public:
  Corpus() {
    folder_ = boost::filesystem::unique_path(boost::filesystem::temp_directory_path() /
                                             "mm-bench-%%%%-%%%%-%%%%");
    boost::filesystem::create_directories(folder_);
    ManifestWriter writer(2024);
    large_.push_back(Write("large.xml", writer.Manifest(5 << 20)));
    std::mt19937 sizes(7);
    for (int i = 0; i < 2000; ++i) {
      small_.push_back(
          Write("m" + std::to_string(i) + ".xml", writer.Manifest(2048 + sizes() % 6145)));
    }
  }
  ~Corpus() {
    boost::system::error_code ignored;
    boost::filesystem::remove_all(folder_, ignored);
  }

  const std::vector<std::u16string>& large() const { return large_; }
  const std::vector<std::u16string>& small() const { return small_; }

 private:
  std::u16string Write(const std::string& name, const std::string& content) {
    const boost::filesystem::path path = folder_ / name;
    std::ofstream out(path.string(), std::ios::binary);
    out << content;
    if (!out) throw std::runtime_error("cannot write " + path.string());
    const std::string native = path.string();
    return std::u16string(native.begin(), native.end());
  }

  boost::filesystem::path folder_;
  std::vector<std::u16string> large_, small_;
};

const Corpus& Files() {
  static const Corpus corpus;
  return corpus;
}

// The floor: read each file and parse it with rapidxml, nothing more.
void ReadAndParse(const std::vector<std::u16string>& paths) {
  for (const std::u16string& path : paths) {
    std::string text = platform::ReadTextFile(path);
    rapidxml::xml_document<> document;
    document.parse<rapidxml::parse_default>(text.data());
    benchmark::DoNotOptimize(document.first_node());
  }
}

void Load(const std::vector<std::u16string>& paths) {
  for (const std::u16string& path : paths) {
    Json::Value value;
    std::string errorText;
    if (LoadXmlFileAsJson(path, value, errorText) != 0) throw std::runtime_error(errorText);
    benchmark::DoNotOptimize(value);
  }
}

// The road through JSON text, for comparison.
void LoadThroughJsonText(const std::vector<std::u16string>& paths) {
  for (const std::u16string& path : paths) {
    std::string text = platform::ReadTextFile(path);
    Json::Value value;
    std::string errors;
    if (!ParseJsonText(ConvertXmlToJson(text.data()), value, errors)) {
      throw std::runtime_error(errors);
    }
    benchmark::DoNotOptimize(value);
  }
}

double Seconds(void (*work)(const std::vector<std::u16string>&),
               const std::vector<std::u16string>& paths) {
  const auto start = std::chrono::steady_clock::now();
  work(paths);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times `work` against the floor, the two by turns in every iteration. The
// floor runs twice: its first run also pays for what the work before it left
// to the allocator (freed memory is merged when the next large block is
// taken), and that difference is counted to the work.
void Ratio(benchmark::State& state, void (*work)(const std::vector<std::u16string>&),
           const std::vector<std::u16string>& paths) {
  double floorSeconds = 0, workSeconds = 0;
  for (auto _ : state) {
    const double afterWork = Seconds(ReadAndParse, paths);
    const double floor = Seconds(ReadAndParse, paths);
    const double seconds = Seconds(work, paths) + (afterWork - floor);
    floorSeconds += floor;
    workSeconds += seconds;
    state.SetIterationTime(seconds);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["floor_ms"] = floorSeconds / iterations * 1e3;
  state.counters["ratio"] = workSeconds / floorSeconds;
}

void LargeFile_Load(benchmark::State& state) { Ratio(state, Load, Files().large()); }
void SmallFiles_Load(benchmark::State& state) { Ratio(state, Load, Files().small()); }
void LargeFile_ThroughJsonText(benchmark::State& state) {
  Ratio(state, LoadThroughJsonText, Files().large());
}
void SmallFiles_ThroughJsonText(benchmark::State& state) {
  Ratio(state, LoadThroughJsonText, Files().small());
}

BENCHMARK(LargeFile_Load)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SmallFiles_Load)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LargeFile_ThroughJsonText)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SmallFiles_ThroughJsonText)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
