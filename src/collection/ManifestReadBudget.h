// How many manifest reads one load may make.
//
// A manifest is read again only through a reference whose "upi2" is not the
// file's own, once per such reference, so ordinary collections read few files
// more than once. References of that kind that fan out and meet again level
// after level make the reads grow exponentially with the depth of the tree,
// and a few dozen files could keep a load busy for days. The budget stops
// only that runaway growth: it grows with the square of what the documents
// hold, so a tree whose reads grow no faster loads whole, however large.
#ifndef MANIFESTMANAGER_COLLECTION_MANIFESTREADBUDGET_H
#define MANIFESTMANAGER_COLLECTION_MANIFESTREADBUDGET_H

#include <cstddef>
#include <cstdint>
#include <set>

#include "platform/TextFile.h"

class ManifestReadBudget {
 public:
  // The reads that any load may make, whatever its documents hold.
  static constexpr std::uint64_t kFreeReads = 10000;

  // A manifest at the top of a bundle's tree (a bundle manifest, or one that
  // a bundle extension adds) is about to be read.
  void BeginTopLevelParse() { ++topLevelParses_; }

  // Counts one more read. False when the reads now exceed kFreeReads +
  // (t + n)^2, with t the top-level parses so far and n the child references
  // of the distinct files read so far.
  bool TakeRead();

  // A file was read that names `childReferences` manifests. It counts the
  // first time its identity is met, however its path was spelled.
  void CountFile(const platform::FileIdentity& file, std::size_t childReferences);

 private:
  std::uint64_t reads_ = 0;
  std::uint64_t topLevelParses_ = 0;
  std::uint64_t childReferences_ = 0;
  std::set<platform::FileIdentity> files_;
};

#endif  // MANIFESTMANAGER_COLLECTION_MANIFESTREADBUDGET_H
