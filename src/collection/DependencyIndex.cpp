/*
 * Keeps, for each record once corrected, a map from UPI2 to list positions, so the first match is
 * found without a scan.
 */
#include "collection/DependencyIndex.h"

#include <utility>

void DependencyIndex::NoteAppended(const PackageRecord& record) {
  const auto indexed = records_.find(&record);
  // A list not indexed yet is skipped, as CorrectFirst takes in all its entries later.
  if (indexed == records_.end()) return;
  // Call after the append: on an empty list this would wrap around.
  const std::size_t last = record.dependencies.size() - 1;
  indexed->second[record.dependencies[last].first].insert(last);
}

void DependencyIndex::CorrectFirst(PackageRecord& record, const std::string& from,
                                   const std::string& to) {
  auto [indexed, isNew] = records_.try_emplace(&record);
  Positions& positions = indexed->second;
  if (isNew) {
    for (std::size_t i = 0; i < record.dependencies.size(); ++i) {
      positions[record.dependencies[i].first].insert(i);
    }
  }
  const auto named = positions.find(from);
  if (named == positions.end()) return;
  // With A at {0, 2}, correcting A to B leaves A {2} and gives B {0}.
  const std::size_t first = *named->second.begin();
  named->second.erase(named->second.begin());
  if (named->second.empty()) positions.erase(named);
  record.dependencies[first].first = to;
  positions[to].insert(first);
}
