// Exact lookup in the model's two-level maps (outer key, then inner key) that
// never inserts an entry at either level.
#ifndef MANIFESTMANAGER_COLLECTION_NESTEDLOOKUP_H
#define MANIFESTMANAGER_COLLECTION_NESTEDLOOKUP_H

#include <string>

// The stored value under `outerKey` and then `innerKey`, or null when either
// level lacks its key. The pointer stays valid while the entry lives (the
// model never removes one). Works on const and non-const maps alike.
template <typename NestedMap>
auto FindNested(NestedMap& map, const std::string& outerKey, const std::string& innerKey)
    -> decltype(&map.begin()->second.begin()->second) {
  const auto outer = map.find(outerKey);
  if (outer == map.end()) return nullptr;
  const auto inner = outer->second.find(innerKey);
  if (inner == outer->second.end()) return nullptr;
  return &inner->second;
}

#endif  // MANIFESTMANAGER_COLLECTION_NESTEDLOOKUP_H
