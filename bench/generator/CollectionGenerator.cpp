#include "generator/CollectionGenerator.h"

#include <algorithm>
#include <boost/filesystem.hpp>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace {

// splitmix64: small, fast and the same everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // A value from 0 to `count` - 1.
  int Below(int count) { return static_cast<int>(Next() % static_cast<std::uint64_t>(count)); }
  int Between(int low, int high) { return low + Below(high - low + 1); }
  bool Percent(int percent) { return Below(100) < percent; }

 private:
  std::uint64_t state_;
};

// The seed of one manifest or one bundle plan: the same for the same place,
// whatever was generated before.
std::uint64_t SeedOf(std::uint64_t seed, std::uint64_t kind, std::uint64_t place) {
  Random mixed(seed ^ (kind * 0xd6e8feb86659fd93ULL) ^ (place * 0xa0761d6478bd642fULL));
  return mixed.Next();
}

std::string Padded(int value, std::size_t digits) {
  std::string text = std::to_string(value);
  return text.size() < digits ? std::string(digits - text.size(), '0') + text : text;
}

std::string Hex(Random& random, int digits) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (int i = 0; i < digits; ++i) text += kDigits[random.Below(16)];
  return text;
}

std::string Guid(Random& random) {
  // One draw per statement: the order of the operands of one expression is
  // the compiler's. The parts are drawn from the last to the first, the order
  // in which the recorded collections were made.
  const std::string node = Hex(random, 12);
  const std::string clock = Hex(random, 4);
  const std::string high = Hex(random, 4);
  const std::string mid = Hex(random, 4);
  const std::string low = Hex(random, 8);
  return "{" + low + "-" + mid + "-" + high + "-" + clock + "-" + node + "}";
}

// An attribute value or element text as XML writes it.
std::string Escaped(const std::string& text) {
  std::string xml;
  for (const char c : text) {
    switch (c) {
      case '&':
        xml += "&amp;";
        break;
      case '<':
        xml += "&lt;";
        break;
      case '>':
        xml += "&gt;";
        break;
      case '"':
        xml += "&quot;";
        break;
      case '\t':
        xml += "&#9;";
        break;
      default:
        xml += c;
    }
  }
  return xml;
}

std::string Attribute(const std::string& name, const std::string& value) {
  return " " + name + "=\"" + Escaped(value) + "\"";
}

// An attribute that is left out when its value is empty.
std::string OptionalAttribute(const std::string& name, const std::string& value) {
  return value.empty() ? "" : Attribute(name, value);
}

// A display name in one of six styles: plain, or with non-ASCII letters,
// characters outside the ANSI code page, a character beyond 16 bits, or
// characters that JSON escapes.
std::string DisplayName(const std::string& what, int index, int style) {
  const std::string number = Padded(index, 4);
  switch (style % 6) {
    case 1:
      return "Grüße & Co. " + what + " " + number;
    case 2:
      return "Outil «spécial» n°" + number;
    case 3:
      return "名前のパッケージ " + number;
    case 4:
      return "Smile 😀 " + number;
    case 5:
      return "Say \"hi\" at C:\\Temp\\" + number + "\tnow";
    default:
      return what + " " + number;
  }
}

struct ChildReference {
  std::string upi2;
  std::string upgradeCode;
  std::string path;
  std::string installAs;
};

// Everything a manifest file says.
struct ManifestSpec {
  std::string root;
  std::string upi2;
  std::string upgradeCode;
  std::string buildNumber;
  // The build number as an element with an attribute instead of an attribute.
  bool buildNumberElement = false;
  std::string displayName;
  std::string type;
  // Empty: no Attributes element.
  std::string majorUpgrade;
  std::string installFile;
  std::string installContents;
  std::string productCode;
  bool payload = false;
  // The size the payload file list fills the manifest up to.
  std::size_t targetBytes = 0;
  std::string urlFolder;
  // How the payload's own size texts are written: plain, with a sign and a
  // leading blank, or as no number at all.
  enum class SizeForm { kPlain, kSigned, kInvalid } sizeForm = SizeForm::kPlain;
  std::string listName;
  std::string itemName;
  std::vector<ChildReference> children;
};

std::string IdentityXml(const ManifestSpec& spec) {
  std::string xml = "  <Identity" + Attribute("UPI2", spec.upi2) +
                    OptionalAttribute("UpgradeCode", spec.upgradeCode) +
                    OptionalAttribute("DisplayName", spec.displayName) +
                    OptionalAttribute("Type", spec.type);
  if (!spec.buildNumberElement) {
    return xml + OptionalAttribute("BuildNumber", spec.buildNumber) + "/>\n";
  }
  return xml + ">\n    <BuildNumber channel=\"release\">" + Escaped(spec.buildNumber) +
         "</BuildNumber>\n  </Identity>\n";
}

std::string ConfigurationXml(const ManifestSpec& spec) {
  std::string xml;
  if (!spec.majorUpgrade.empty()) {
    xml += "    <Attributes" + Attribute("majorUpgrade", spec.majorUpgrade) + "/>\n";
  }
  if (!spec.installFile.empty()) {
    xml += "    <InstallFile" + Attribute("file", spec.installFile) +
           Attribute("contents", spec.installContents) + "/>\n";
  }
  if (!spec.productCode.empty()) {
    xml += "    <AdditionalPackageInfo" + Attribute("identifier", spec.productCode) + "/>\n";
  }
  return xml.empty() ? "" : "  <Configuration>\n" + xml + "  </Configuration>\n";
}

std::string ChildListXml(const ManifestSpec& spec) {
  if (spec.children.empty()) return "";
  std::string xml = "  <" + spec.listName + ">\n";
  for (const ChildReference& child : spec.children) {
    xml += "    <" + spec.itemName + Attribute("upi2", child.upi2) +
           OptionalAttribute("upgradeCode", child.upgradeCode) + Attribute("path", child.path) +
           OptionalAttribute("installAs", child.installAs) + "/>\n";
  }
  return xml + "  </" + spec.listName + ">\n";
}

// The payload element, its file list filling the manifest up to the target
// size: at least one file, each of about 190 bytes.
std::string PayloadXml(const ManifestSpec& spec, std::size_t otherBytes, Random& random) {
  std::string files;
  std::uint64_t packedTotal = 0, unpackedTotal = 0;
  for (int i = 0; files.empty() || otherBytes + files.size() + 190 < spec.targetBytes; ++i) {
    const std::uint64_t packed = static_cast<std::uint64_t>(random.Between(4096, 60000000));
    std::uint64_t unpacked = packed + static_cast<std::uint64_t>(random.Below(180000000));
    std::string packedText = std::to_string(packed);
    // Now and then a size beyond 32 bits, and one that reads as -1.
    if (random.Percent(2)) unpacked += 6000000000ULL;
    if (random.Percent(1)) packedText = "-1";
    packedTotal += packed;
    unpackedTotal += unpacked;
    files += "    <File" + Attribute("checkSum", "sha1:" + Hex(random, 40)) +
             Attribute("sizePacked", packedText) +
             Attribute("sizeUnpacked", std::to_string(unpacked)) +
             ">https://downloads.example.com/generated/" + spec.urlFolder + "/f" + Padded(i, 3) +
             ".cab</File>\n";
  }
  std::string packed = std::to_string(packedTotal), unpacked = std::to_string(unpackedTotal);
  if (spec.sizeForm == ManifestSpec::SizeForm::kSigned) {
    packed = "+" + packed;
    unpacked = " " + unpacked;
  } else if (spec.sizeForm == ManifestSpec::SizeForm::kInvalid) {
    packed = "x" + packed;
  }
  return "  <Payload" + Attribute("sizePacked", packed) + Attribute("sizeUnpacked", unpacked) +
         ">\n" + files + "  </Payload>\n";
}

std::string ManifestXml(const ManifestSpec& spec, Random& random) {
  const std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + spec.root + ">\n" +
                           IdentityXml(spec) + ConfigurationXml(spec);
  const std::string tail = ChildListXml(spec) + "</" + spec.root + ">\n";
  const std::string payload =
      spec.payload ? PayloadXml(spec, head.size() + tail.size() + 40, random) : "";
  return head + payload + tail;
}

// Writes the files of a collection and counts their bytes.
class FileWriter {
 public:
  explicit FileWriter(const std::string& folder) : folder_(folder) {}

  void Write(const std::string& relative, const std::string& content) {
    const boost::filesystem::path file = folder_ / relative;
    boost::filesystem::create_directories(file.parent_path());
    std::ofstream out(file.string(), std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
    bytes_ += content.size();
  }

  std::string PathOf(const std::string& relative) const { return (folder_ / relative).string(); }
  std::uint64_t bytes() const { return bytes_; }

 private:
  boost::filesystem::path folder_;
  std::uint64_t bytes_ = 0;
};

// One reference of an application to a package of its bundle.
struct PackageReference {
  explicit PackageReference(int to) : package(to) {}

  int package;
  // Names the package by a UPI2 that is not its file's own.
  bool stale = false;
  bool withUpgradeCode = false;
  // When not empty, the upgrade code the reference asks for instead.
  std::string upgradeCode;
};

struct PackagePlan {
  std::string upi2;
  std::string upgradeCode;
  // Below the bundle folder, with slashes, and as references name it.
  std::string file;
  std::string path;
  // Its place in the pool of packages that every bundle holds, or -1.
  int shared = -1;
  std::vector<int> dependencies;
  bool written = true;
  bool invalidSize = false;
};

enum class Choice { kSelected, kSkipped, kCore };

struct ApplicationPlan {
  std::string upi2;
  std::string upgradeCode;
  std::string file;
  std::string path;
  Choice choice;
  std::vector<PackageReference> references;
};

struct BundlePlan {
  int index;
  std::string id;
  std::string tag;
  std::string upi2;
  std::vector<ApplicationPlan> applications;
  std::vector<PackagePlan> packages;
  bool extension = false;
  int removedPackage = -1;
  int removedApplication = -1;
  int replacedPackage = -1;
  // The UPI2 that the extension's replacement item names.
  std::string replacementReference;
};

// Kinds of seeds.
enum : std::uint64_t {
  kBundleSeed = 1,
  kPackageSeed,
  kApplicationSeed,
  kSharedSeed,
  kExtraSeed,
  kBundleManifestSeed
};

constexpr int kManifestsOfAnExtension = 3;  // the replacement and two added packages

bool HasExtension(int bundle) { return bundle % 3 == 1; }

// The bundle that carries a fault, in the middle of the list: one with an
// extension for the faults of an extension, one without for the others.
int FaultBundle(const CollectionShape& shape) {
  const bool ofAnExtension = shape.fault == CollectionFault::kMissingRemovedManifest ||
                             shape.fault == CollectionFault::kStaleReplacement;
  if (shape.bundles < 3) return 0;
  if (ofAnExtension) return shape.bundles >= 5 ? 4 : 1;
  return shape.bundles >= 6 ? 5 : 2;
}

// A package of the pool: the same UPI2, upgrade code and file in every bundle.
PackagePlan SharedPackage(int shared) {
  PackagePlan package;
  package.upi2 = "PKG-SHARED-" + Padded(shared, 4);
  package.upgradeCode = "{5A4ED000-0000-4000-8000-" + Padded(shared, 12) + "}";
  package.file = "shared/s" + Padded(shared, 4) + ".xml";
  package.path = "shared\\s" + Padded(shared, 4) + ".xml";
  package.shared = shared;
  return package;
}

PackagePlan OwnPackage(const std::string& tag, int index) {
  PackagePlan package;
  package.upi2 = "PKG-" + tag + "-" + Padded(index, 4);
  // Some file names hold letters of the ANSI code page, some letters beyond it.
  std::string name = "p" + Padded(index, 4);
  if (index % 40 == 1) name = "grüße-" + Padded(index, 4);
  if (index % 40 == 3) name = "名前-" + Padded(index, 4);
  package.file = "packages/" + name + ".xml";
  package.path = "packages\\" + name + ".xml";
  return package;
}

// A reference that may name its package by another UPI2: not to a shared
// package, and not to one that the extension takes out or replaces.
bool MayGoStale(const BundlePlan& bundle, int package) {
  return bundle.packages[package].shared < 0 && package != bundle.removedPackage &&
         package != bundle.replacedPackage;
}

BundlePlan PlanBundle(const CollectionShape& shape, int index, int manifests) {
  Random random(SeedOf(shape.seed, kBundleSeed, static_cast<std::uint64_t>(index)));
  BundlePlan bundle;
  bundle.index = index;
  bundle.tag = Padded(index + 1, 2);
  bundle.id = "Bundle" + bundle.tag;
  bundle.upi2 = "BND-" + bundle.tag;
  bundle.extension = HasExtension(index);

  const int own = manifests - 1 - (bundle.extension ? kManifestsOfAnExtension : 0);
  const int applications = std::max(3, own / 10);
  const int packages = own - applications;
  if (packages < 5) throw std::invalid_argument("too few manifests for a bundle");

  const int shared = packages / 5;
  for (int k = 0; k < packages; ++k) {
    if (k < shared) {
      bundle.packages.push_back(SharedPackage(k));
      continue;
    }
    bundle.packages.push_back(OwnPackage(bundle.tag, k));
    bundle.packages.back().upgradeCode = Guid(random);
  }
  if (bundle.extension) {
    bundle.removedPackage = packages - 1;
    bundle.replacedPackage = packages - 2;
    bundle.removedApplication = 1;
    bundle.replacementReference = bundle.packages[packages - 2].upi2 + "-NEW";
  }

  for (int a = 0; a < applications; ++a) {
    ApplicationPlan application;
    application.upi2 = "APP-" + bundle.tag + "-" + Padded(a, 3);
    application.upgradeCode = Guid(random);
    application.file = "apps/a" + Padded(a, 3) + ".xml";
    application.path = "apps\\a" + Padded(a, 3) + ".xml";
    const int pattern = a % 4;
    application.choice = pattern == 1   ? Choice::kSkipped
                         : pattern == 2 ? Choice::kCore
                                        : Choice::kSelected;
    bundle.applications.push_back(std::move(application));
  }
  // Every package has one application that names it, and each application
  // names a few more: packages named by several applications.
  for (int k = 0; k < packages; ++k) {
    bundle.applications[random.Below(applications)].references.emplace_back(k);
  }
  for (ApplicationPlan& application : bundle.applications) {
    // An application manifest without packages is no valid one.
    const int least = application.references.empty() ? 1 : 0;
    for (int extra = std::max(least, random.Below(4)); extra > 0; --extra) {
      application.references.emplace_back(random.Below(packages));
    }
  }
  // What the extension removes and replaces is named by an application that
  // the load reads, so that the load notes where.
  if (bundle.extension) {
    bundle.applications[0].references.emplace_back(bundle.removedPackage);
    bundle.applications[0].references.emplace_back(bundle.replacedPackage);
  }
  // Packages of the upper half name some of the lower half.
  for (int k = shared; k < packages / 2; ++k) {
    if (!random.Percent(40)) continue;
    for (int n = random.Between(1, 3); n > 0; --n) {
      bundle.packages[k].dependencies.push_back(packages / 2 +
                                                random.Below(packages - packages / 2));
    }
  }
  for (ApplicationPlan& application : bundle.applications) {
    for (PackageReference& reference : application.references) {
      reference.stale = MayGoStale(bundle, reference.package) && random.Percent(4);
      reference.withUpgradeCode = random.Percent(30);
    }
  }
  // The first bundle has at least one reference by another UPI2.
  PackageReference& first = bundle.applications[0].references[0];
  if (index == 0 && MayGoStale(bundle, first.package)) first.stale = true;
  return bundle;
}

// The first reference of the first application to a package that nothing
// else is about: the one a fault is built into. Made when there is none.
PackageReference& FaultReference(BundlePlan& bundle) {
  std::vector<PackageReference>& references = bundle.applications[0].references;
  for (PackageReference& reference : references) {
    if (MayGoStale(bundle, reference.package)) return reference;
  }
  int package = 0;
  while (!MayGoStale(bundle, package)) ++package;
  references.emplace_back(package);
  return references.back();
}

void ApplyFault(CollectionFault fault, BundlePlan& bundle) {
  if ((fault == CollectionFault::kMissingRemovedManifest ||
       fault == CollectionFault::kStaleReplacement) &&
      !bundle.extension) {
    throw std::invalid_argument("the fault needs a bundle with an extension");
  }
  switch (fault) {
    case CollectionFault::kNone:
      return;
    case CollectionFault::kMissingManifest:
      bundle.packages[FaultReference(bundle).package].written = false;
      return;
    case CollectionFault::kUpgradeCodeMismatch:
      FaultReference(bundle).upgradeCode = "{BAD00000-0000-4000-8000-000000000000}";
      return;
    case CollectionFault::kInvalidPayloadSize:
      bundle.packages[FaultReference(bundle).package].invalidSize = true;
      return;
    case CollectionFault::kMissingRemovedManifest:
      bundle.packages[bundle.removedPackage].written = false;
      return;
    case CollectionFault::kStaleReplacement: {
      // The package of the fault names the replaced one and is named twice
      // more by the first application: the second time, the walk over its
      // dependencies meets the entry that was never corrected.
      bundle.replacementReference += "-OLD";
      const int parent = FaultReference(bundle).package;
      bundle.packages[parent].dependencies.push_back(bundle.replacedPackage);
      bundle.applications[0].references.emplace_back(parent);
      bundle.applications[0].references.emplace_back(parent);
      return;
    }
  }
}

std::size_t TargetBytes(const CollectionShape& shape, Random& random) {
  return static_cast<std::size_t>(random.Between(shape.minManifestBytes, shape.maxManifestBytes));
}

// The manifest of a package without its dependencies; `index` numbers its
// display name and picks its particulars, `style` the style of that name.
ManifestSpec PackageSpec(const CollectionShape& shape, const PackagePlan& package,
                         const std::string& urlFolder, int index, int style, Random& random) {
  ManifestSpec spec;
  spec.root = "Package";
  spec.upi2 = package.upi2;
  spec.upgradeCode = package.upgradeCode;
  spec.buildNumber = "27.0." + std::to_string(1000 + random.Below(400));
  spec.displayName = DisplayName("Package", index, style);
  spec.type = index % 9 == 4 ? "" : "MSI";
  spec.majorUpgrade = index % 3 == 0 ? "true" : index % 3 == 1 ? "false" : "";
  // A few packages carry no payload, and so no identity in their record.
  spec.payload = index % 23 != 7;
  spec.installFile = "x64\\" + package.upi2 + ".msi";
  spec.installContents = "msi";
  spec.productCode = "{PC-" + package.upi2 + "}";
  spec.targetBytes = TargetBytes(shape, random);
  spec.urlFolder = urlFolder;
  if (index % 17 == 2) spec.sizeForm = ManifestSpec::SizeForm::kSigned;
  if (package.invalidSize) spec.sizeForm = ManifestSpec::SizeForm::kInvalid;
  spec.listName = "Dependencies";
  spec.itemName = "Dependency";
  return spec;
}

// The manifest of a package of the pool, the same in every bundle.
std::string SharedPackageXml(const CollectionShape& shape, const PackagePlan& package) {
  Random random(SeedOf(shape.seed, kSharedSeed, static_cast<std::uint64_t>(package.shared)));
  return ManifestXml(PackageSpec(shape, package, "shared", package.shared, package.shared, random),
                     random);
}

std::string OwnPackageXml(const CollectionShape& shape, const BundlePlan& bundle, int k) {
  const PackagePlan& package = bundle.packages[k];
  Random random(
      SeedOf(shape.seed, kPackageSeed, static_cast<std::uint64_t>(bundle.index * 100000 + k)));
  ManifestSpec spec =
      PackageSpec(shape, package, bundle.id + "/" + package.upi2, k, k + bundle.index, random);
  for (const int dependency : package.dependencies) {
    const PackagePlan& child = bundle.packages[dependency];
    spec.children.push_back(
        {child.upi2, random.Percent(30) ? child.upgradeCode : "", child.path, ""});
  }
  return ManifestXml(spec, random);
}

std::string ApplicationXml(const CollectionShape& shape, const BundlePlan& bundle, int a) {
  const ApplicationPlan& application = bundle.applications[a];
  Random random(
      SeedOf(shape.seed, kApplicationSeed, static_cast<std::uint64_t>(bundle.index * 1000 + a)));
  ManifestSpec spec;
  spec.root = "Application";
  spec.upi2 = application.upi2;
  spec.upgradeCode = application.upgradeCode;
  spec.buildNumber = "27.1." + std::to_string(100 + a);
  spec.displayName = "Application " + Padded(a, 3) + " — " + bundle.id;
  spec.type = "Application";
  spec.majorUpgrade = a % 2 == 0 ? "true" : "";
  spec.installFile = "App" + Padded(a, 3) + "\\setup.exe";
  spec.installContents = "exe";
  spec.payload = true;
  spec.targetBytes = TargetBytes(shape, random);
  spec.urlFolder = bundle.id + "/" + application.upi2;
  spec.listName = "Packages";
  spec.itemName = "Package";
  for (const PackageReference& reference : application.references) {
    const PackagePlan& package = bundle.packages[reference.package];
    ChildReference child{package.upi2, "", package.path, ""};
    if (reference.stale) child.upi2 += "-OLD";
    if (reference.withUpgradeCode) child.upgradeCode = package.upgradeCode;
    if (!reference.upgradeCode.empty()) child.upgradeCode = reference.upgradeCode;
    spec.children.push_back(std::move(child));
  }
  return ManifestXml(spec, random);
}

std::string BundleXml(const CollectionShape& shape, const BundlePlan& bundle) {
  Random random(SeedOf(shape.seed, kBundleManifestSeed, static_cast<std::uint64_t>(bundle.index)));
  ManifestSpec spec;
  spec.root = "Bundle";
  spec.upi2 = bundle.upi2;
  spec.upgradeCode = Guid(random);
  spec.buildNumber = "27.0." + std::to_string(900 + bundle.index);
  spec.buildNumberElement = bundle.index % 2 == 1;
  spec.type = "Suite";
  spec.majorUpgrade = bundle.index % 3 == 0 ? "true" : bundle.index % 3 == 1 ? "True" : "";
  spec.listName = "Applications";
  spec.itemName = "Application";
  for (std::size_t a = 0; a < bundle.applications.size(); ++a) {
    const ApplicationPlan& application = bundle.applications[a];
    spec.children.push_back({application.upi2, a % 2 == 0 ? application.upgradeCode : "",
                             application.path, application.choice == Choice::kCore ? "core" : ""});
  }
  return ManifestXml(spec, random);
}

std::string ExtensionXml(const BundlePlan& bundle) {
  const PackagePlan& replaced = bundle.packages[bundle.replacedPackage];
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<BundleExtension>\n"
         "  <Remove>\n    <Applications>\n      <Application" +
         Attribute("upi2", bundle.applications[bundle.removedApplication].upi2) +
         "/>\n    </Applications>\n    <Packages>\n      <Package" +
         Attribute("upi2", bundle.packages[bundle.removedPackage].upi2) +
         "/>\n    </Packages>\n  </Remove>\n"
         "  <Replace>\n    <Packages>\n      <Package" +
         Attribute("toReplace", replaced.upi2) + Attribute("upi2", bundle.replacementReference) +
         Attribute("sourceDir", "updates") + Attribute("path", "replacement.xml") +
         "/>\n    </Packages>\n  </Replace>\n"
         "  <Add>\n    <Packages>\n"
         "      <Package sourceDir=\"extras\" path=\"plugin-a.xml\"/>\n"
         "      <Package sourceDir=\"extras\" path=\"plugin-b.xml\"/>\n"
         "    </Packages>\n  </Add>\n</BundleExtension>\n";
}

// The replacement in the group "updates" and the two added packages in the
// group "extras": the first names the second, a copy of a pool package.
void WriteExtension(const CollectionShape& shape, const BundlePlan& bundle, FileWriter& files) {
  const std::string folder = bundle.id + "/";
  files.Write(folder + "setup_ext.xml", ExtensionXml(bundle));

  Random random(SeedOf(shape.seed, kExtraSeed, static_cast<std::uint64_t>(bundle.index)));
  PackagePlan replacement = bundle.packages[bundle.replacedPackage];
  replacement.upi2 = replacement.upi2 + "-NEW";
  files.Write(folder + "updates/replacement.xml",
              ManifestXml(PackageSpec(shape, replacement, bundle.id + "/updates",
                                      bundle.replacedPackage, bundle.index, random),
                          random));

  PackagePlan plugin;
  plugin.upi2 = "PKG-" + bundle.tag + "-PLUGIN";
  plugin.upgradeCode = Guid(random);
  ManifestSpec spec =
      PackageSpec(shape, plugin, bundle.id + "/extras", bundle.index, bundle.index + 1, random);
  const PackagePlan pooled = SharedPackage(0);
  spec.children.push_back({pooled.upi2, "", "plugin-b.xml", ""});
  files.Write(folder + "extras/plugin-a.xml", ManifestXml(spec, random));
  files.Write(folder + "extras/plugin-b.xml", SharedPackageXml(shape, pooled));
}

std::string CollectionXml(const CollectionShape& shape, const std::vector<BundlePlan>& bundles) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<Collection version=\"1.4\">\n"
      "  <Identity UPI2=\"DEP-GEN-" +
      std::to_string(shape.seed) +
      "\" Name=\"Générateur — 生成 2027\" DeploymentImagePath=\"D:\\Déploiement\\Studio\" "
      "Symlink=\"true\"/>\n"
      "  <URLRoot>https://downloads.example.com/generated/</URLRoot>\n"
      "  <InstallType>Network</InstallType>\n"
      "  <InternalConfiguration>\n"
      "    <ManifestDownloadUrl>https://manifests.example.com/generated/</ManifestDownloadUrl>\n"
      "    <ComponentUpdateUrl>https://updates.example.com/generated</ComponentUpdateUrl>\n"
      "    <VuskInstallerUpgradeCode>{5A0E3C4B-0C1D-4E2F-9A8B-7C6D5E4F3A2B}"
      "</VuskInstallerUpgradeCode>\n"
      "    <State>Released</State>\n"
      "    <Env>Production</Env>\n"
      "  </InternalConfiguration>\n"
      "  <Bundles>\n";
  for (const BundlePlan& bundle : bundles) {
    xml += "    <Bundle" + Attribute("BundleID", bundle.id) + Attribute("UPI2", bundle.upi2) +
           ">\n      <Applications>\n";
    for (std::size_t a = 0; a < bundle.applications.size(); ++a) {
      const ApplicationPlan& application = bundle.applications[a];
      if (application.choice != Choice::kSelected) continue;
      xml += "        <Application" + Attribute("UPI2", application.upi2);
      // The first application of every other bundle has custom user files.
      if (a != 0 || bundle.index % 2 != 0) {
        xml += "/>\n";
        continue;
      }
      xml +=
          ">\n          <CustomUserFiles>\n"
          "            <CustomUserFile" +
          Attribute("SourcePath", "templates/réglages-" + bundle.tag + ".ini") +
          " ImagePath=\"Settings\"/>\n"
          "            <CustomUserFile" +
          Attribute("SourcePath", "templates\\名前-" + bundle.tag + ".cfg") +
          " ImagePath=\"Extra\"/>\n"
          "          </CustomUserFiles>\n"
          "          <CustomProperties>\n"
          "            <Property name=\"Settings\" value=\"Settings\\app.ini\"/>\n"
          "            <Property name=\"Extra\" value=\"/Config/extra.cfg\"/>\n"
          "          </CustomProperties>\n"
          "        </Application>\n";
    }
    xml += "      </Applications>\n    </Bundle>\n";
  }
  return xml + "  </Bundles>\n</Collection>\n";
}

}  // namespace

GeneratedCollection GenerateCollection(const CollectionShape& shape, const std::string& folder) {
  if (shape.bundles < 1 || shape.manifests < 12 * shape.bundles) {
    throw std::invalid_argument("a collection needs at least 12 manifests per bundle");
  }
  std::vector<BundlePlan> bundles;
  for (int b = 0; b < shape.bundles; ++b) {
    const int manifests = shape.manifests / shape.bundles + (b < shape.manifests % shape.bundles);
    bundles.push_back(PlanBundle(shape, b, manifests));
  }
  ApplyFault(shape.fault, bundles[FaultBundle(shape)]);

  FileWriter files(folder);
  GeneratedCollection collection;
  files.Write("Collection.xml", CollectionXml(shape, bundles));
  for (const BundlePlan& bundle : bundles) {
    const std::string prefix = bundle.id + "/";
    files.Write(prefix + "setup.xml", BundleXml(shape, bundle));
    ++collection.manifests;
    for (std::size_t a = 0; a < bundle.applications.size(); ++a) {
      files.Write(prefix + bundle.applications[a].file,
                  ApplicationXml(shape, bundle, static_cast<int>(a)));
      ++collection.manifests;
    }
    for (std::size_t k = 0; k < bundle.packages.size(); ++k) {
      const PackagePlan& package = bundle.packages[k];
      if (!package.written) continue;
      files.Write(prefix + package.file, package.shared >= 0
                                             ? SharedPackageXml(shape, package)
                                             : OwnPackageXml(shape, bundle, static_cast<int>(k)));
      ++collection.manifests;
    }
    if (bundle.extension) {
      WriteExtension(shape, bundle, files);
      collection.manifests += kManifestsOfAnExtension;
    }
  }
  collection.collectionFile = files.PathOf("Collection.xml");
  collection.xmlBytes = files.bytes();
  return collection;
}

GeneratedCollection GenerateStaleReferences(int references, const std::string& folder) {
  const int referencesPerFile = 100;
  const int targets = std::max(1, (references + referencesPerFile - 1) / referencesPerFile);
  FileWriter files(folder);
  GeneratedCollection collection;
  files.Write("Collection.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<Collection version=\"1.4\">\n"
              "  <Identity UPI2=\"DEP-STALE\" Name=\"Stale references\"/>\n"
              "  <URLRoot>https://downloads.example.com/stale/</URLRoot>\n"
              "  <InternalConfiguration ManifestDownloadUrl=\"https://manifests.example.com\" "
              "ComponentUpdateUrl=\"https://updates.example.com\" "
              "VuskInstallerUpgradeCode=\"{5A0E3C4B-0C1D-4E2F-9A8B-7C6D5E4F3A2B}\" "
              "State=\"Released\" Env=\"Production\"/>\n"
              "  <Bundles>\n"
              "    <Bundle BundleID=\"Bundle01\" UPI2=\"BND-01\">\n"
              "      <Applications><Application UPI2=\"APP-STALE\"/></Applications>\n"
              "    </Bundle>\n"
              "  </Bundles>\n"
              "</Collection>\n");
  files.Write("Bundle01/setup.xml",
              "<Bundle>\n  <Identity UPI2=\"BND-01\" BuildNumber=\"1.0\"/>\n"
              "  <Applications>\n"
              "    <Application upi2=\"APP-STALE\" path=\"apps\\stale.xml\"/>\n"
              "  </Applications>\n</Bundle>\n");
  std::string application =
      "<Application>\n  <Identity UPI2=\"APP-STALE\" BuildNumber=\"1.0\"/>\n  <Packages>\n";
  for (int i = 0; i < references; ++i) {
    application += "    <Package upi2=\"PKG-STALE-" + Padded(i, 6) + "\" path=\"packages\\t" +
                   Padded(i % targets, 4) + ".xml\"/>\n";
  }
  files.Write("Bundle01/apps/stale.xml", application + "  </Packages>\n</Application>\n");
  for (int t = 0; t < targets; ++t) {
    files.Write("Bundle01/packages/t" + Padded(t, 4) + ".xml",
                "<Package>\n  <Identity UPI2=\"PKG-TARGET-" + Padded(t, 4) +
                    "\" BuildNumber=\"1.0\"/>\n</Package>\n");
  }
  collection.manifests = 2 + targets;
  collection.collectionFile = files.PathOf("Collection.xml");
  collection.xmlBytes = files.bytes();
  return collection;
}

const std::vector<CollectionVariant>& CollectionVariants() {
  static const std::vector<CollectionVariant> variants = [] {
    const std::pair<const char*, CollectionFault> faults[] = {
        {"missing-manifest", CollectionFault::kMissingManifest},
        {"upgrade-code-mismatch", CollectionFault::kUpgradeCodeMismatch},
        {"invalid-payload-size", CollectionFault::kInvalidPayloadSize},
        {"missing-removed-manifest", CollectionFault::kMissingRemovedManifest},
        {"stale-replacement", CollectionFault::kStaleReplacement},
    };
    const auto shaped = [](int manifests, int bundles, CollectionFault fault) {
      return [=](const std::string& folder) {
        CollectionShape shape;
        shape.manifests = manifests;
        shape.bundles = bundles;
        shape.fault = fault;
        // Small collections have small manifests, so that their records read
        // well.
        if (manifests < 100) {
          shape.minManifestBytes = 600;
          shape.maxManifestBytes = 1400;
        }
        return GenerateCollection(shape, folder);
      };
    };
    std::vector<CollectionVariant> all;
    all.push_back({"small", 36, shaped(36, 3, CollectionFault::kNone)});
    for (const auto& fault : faults) {
      all.push_back({std::string("small-") + fault.first, 36, shaped(36, 3, fault.second)});
    }
    for (const int manifests : {1000, 3000, 10000}) {
      all.push_back({"collection-" + std::to_string(manifests), manifests,
                     shaped(manifests, 10, CollectionFault::kNone)});
    }
    for (const auto& fault : faults) {
      all.push_back(
          {std::string("collection-1000-") + fault.first, 1000, shaped(1000, 10, fault.second)});
    }
    all.push_back({"stale-references-10000", 10000, [](const std::string& folder) {
                     return GenerateStaleReferences(10000, folder);
                   }});
    return all;
  }();
  return variants;
}
