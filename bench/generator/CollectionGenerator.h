// Deployment collections generated from a seed, for the collection benchmark
// and for the records that fix what a load logs and answers.
//
// A collection holds a format 1.4 collection file and its bundles. Every
// bundle has a bundle manifest, applications that the collection selects,
// that it leaves out and that install as "core", and package manifests of 2 to
// 8 KB, most of them payload file lists. Packages are named by several
// applications and by other packages, and some are shared by every bundle
// (so that later bundles link to the first one). Every third bundle has an
// extension that removes a package and an application, replaces a package by
// one of another group and adds two packages of a third group. A few
// references name a UPI2 that is not their file's own. Display names, paths
// and the collection's identity hold non-ASCII text, characters that JSON
// escapes, and sizes with signs, blanks and values beyond 32 bits.
//
// The same shape and seed give the same files, byte for byte, on every
// machine: the generator draws from a small generator of its own, never from
// the standard library's distributions.
#ifndef MANIFESTMANAGER_BENCH_GENERATOR_COLLECTIONGENERATOR_H
#define MANIFESTMANAGER_BENCH_GENERATOR_COLLECTIONGENERATOR_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One fault built into an otherwise sound collection, in a bundle in the
// middle of the bundle list.
enum class CollectionFault {
  kNone,
  // A package that a selected application names is not written.
  kMissingManifest,
  // A reference asks for an upgrade code that its file does not have.
  kUpgradeCodeMismatch,
  // A package's payload size is no number.
  kInvalidPayloadSize,
  // The package that the extension removes is not written, so that only the
  // list of XML files, which reads it, fails.
  kMissingRemovedManifest,
  // The extension's replacement names a UPI2 that is not its file's own, and
  // the package that names the replaced one is reached twice.
  kStaleReplacement,
};

struct CollectionShape {
  // Manifest files written, the bundle manifests included; at least 10 per
  // bundle.
  int manifests = 1000;
  int bundles = 10;
  // The sizes that manifests with a payload are filled up to.
  int minManifestBytes = 2048;
  int maxManifestBytes = 8192;
  std::uint64_t seed = 2027;
  CollectionFault fault = CollectionFault::kNone;
};

struct GeneratedCollection {
  // Native path of the collection file.
  std::string collectionFile;
  // Bytes of every XML file written, the collection file and the extensions
  // included.
  std::uint64_t xmlBytes = 0;
  // Manifest files written, the bundle manifests included.
  int manifests = 0;
};

// Writes the collection of `shape` into `folder`, an existing empty folder.
// Throws std::runtime_error when a file cannot be written.
GeneratedCollection GenerateCollection(const CollectionShape& shape, const std::string& folder);

// Writes a collection of one bundle whose one application names `references`
// packages, each by a UPI2 that is not the file's own (the file's UPI2 then
// corrects the application's dependency entry). The references share 100
// each of small package files.
GeneratedCollection GenerateStaleReferences(int references, const std::string& folder);

// A collection whose log and answers are recorded.
struct CollectionVariant {
  std::string name;
  // About how many manifest references a load follows, to choose the smaller
  // variants by.
  int size;
  std::function<GeneratedCollection(const std::string& folder)> generate;
};

// Every recorded variant, smallest first within each kind: the sound shapes
// of 30, 1,000, 3,000 and 10,000 manifests, every fault at 30 and at 1,000
// manifests, and 10,000 references with a UPI2 not their file's own.
const std::vector<CollectionVariant>& CollectionVariants();

#endif  // MANIFESTMANAGER_BENCH_GENERATOR_COLLECTIONGENERATOR_H
