/*
 * Builds the inner keys of the package record map.
 */
#include "collection/ModelRecords.h"

std::string MakeRecordKey(const BundleEntry& bundle, const std::string& group) {
  std::string key;
  key.reserve(bundle.first.size() + 1 + group.size());
  // The bundle's UPI2 plays no part.
  key += bundle.first;
  key += ':';
  key += group;
  return key;
}
