// Where the entries of a record's dependency list stand, by their UPI2.
//
// A manifest whose own UPI2 differs from the one its reference expects
// corrects the first entry of its parent's list that names the expected UPI2.
// A manifest may hold very many such references, and finding that entry by
// scanning the list from its start would make reading it grow with the square
// of their number. A record's list is indexed the first time one of its
// entries is corrected, and kept up to date from then on.
#ifndef MANIFESTMANAGER_COLLECTION_DEPENDENCYINDEX_H
#define MANIFESTMANAGER_COLLECTION_DEPENDENCYINDEX_H

#include <cstddef>
#include <set>
#include <string>
#include <unordered_map>

#include "collection/ModelRecords.h"

class DependencyIndex {
 public:
  // An entry was appended to `record`'s dependency list.
  void NoteAppended(const PackageRecord& record);

  // Gives the first entry of `record`'s list whose UPI2 is `from` the UPI2
  // `to`; nothing changes when there is none.
  void CorrectFirst(PackageRecord& record, const std::string& from, const std::string& to);

 private:
  // The positions of a list's entries, by their UPI2, in ascending order.
  using Positions = std::unordered_map<std::string, std::set<std::size_t>>;
  // By record; records stay where they are in the model's maps.
  std::unordered_map<const PackageRecord*, Positions> records_;
};

#endif  // MANIFESTMANAGER_COLLECTION_DEPENDENCYINDEX_H
