// The index of a record's dependency list against a scan of the list from
// its start, over random appends and corrections.
#include "collection/DependencyIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "collection/ModelRecords.h"

namespace {

// The first entry with UPI2 `from` gets `to`, found by a scan.
void CorrectByScan(PackageRecord& record, const std::string& from, const std::string& to) {
  for (DependencyEntry& entry : record.dependencies) {
    if (entry.first != from) continue;
    entry.first = to;
    return;
  }
}

TEST(DependencyIndex, CorrectsTheFirstEntryAsAScanDoes) {
  std::mt19937 random(7);
  auto upi2 = [&random] { return "U" + std::to_string(random() % 5); };
  for (int round = 0; round < 200; ++round) {
    DependencyIndex index;
    PackageRecord indexed, scanned;
    for (int step = 0; step < 60; ++step) {
      if (random() % 2 == 0) {
        const DependencyEntry entry{upi2(), random() % 3 == 0 ? "g" : ""};
        indexed.dependencies.push_back(entry);
        index.NoteAppended(indexed);
        scanned.dependencies.push_back(entry);
      } else {
        const std::string from = upi2(), to = upi2();
        index.CorrectFirst(indexed, from, to);
        CorrectByScan(scanned, from, to);
      }
      ASSERT_EQ(indexed.dependencies, scanned.dependencies) << round << " " << step;
    }
  }
}

}  // namespace
