#include "collection/ManifestReadBudget.h"

bool ManifestReadBudget::TakeRead() {
  ++reads_;
  const std::uint64_t grown = topLevelParses_ + childReferences_;
  // Beyond 2^32 the square does not fit, and no count of reads reaches it.
  if (grown >= (std::uint64_t{1} << 32)) return true;
  return reads_ <= kFreeReads + grown * grown;
}

void ManifestReadBudget::CountFile(const platform::FileIdentity& file,
                                   std::size_t childReferences) {
  if (files_.insert(file).second) childReferences_ += childReferences;
}
