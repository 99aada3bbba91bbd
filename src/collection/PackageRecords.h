// What a package record takes from its manifest document, and the lookup of
// stored records.
//
// The readers take converted documents (one member, named after the XML root
// element) and never change them. They keep no state and log nothing; a
// value of the wrong kind raises the JSON library's logic error and a bad
// size raises the decimal reading's error, and nothing here catches either.
#ifndef MANIFESTMANAGER_COLLECTION_PACKAGERECORDS_H
#define MANIFESTMANAGER_COLLECTION_PACKAGERECORDS_H

#include <json/value.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "collection/ModelRecords.h"

// The name of the document's only member; the empty text when it has none
// (null included) or several. Text or a list raises the logic error.
std::string GetRootName(const Json::Value& document);

// The root element: the document's only member, named `rootName` by
// GetRootName. A document with no member or several has none (null). The only
// member may have the empty name (a CDATA section at the top level): its text
// is then the root element, and reading a member of it raises the logic error.
const Json::Value& GetRootElement(const Json::Value& document, const std::string& rootName);

// The name of the member of a manifest's root element that lists the
// manifests it names: "Applications" under a "Bundle", "Packages" under an
// "Application", "Dependencies" under any other name, the empty one included.
const std::string& ChildListName(const std::string& rootName);

// The text of an element that may carry attributes: text as it stands,
// otherwise its "#value" member read as text (the empty text for null or an
// object without one). A list raises the logic error.
std::string GetElementText(const Json::Value& element);

// A new record holding what the manifest itself says: its payload files and,
// when it has any, its identity texts, product code and major-upgrade flag.
// A manifest without payload file entries reads no identity field at all:
// the record keeps every default. Every other field stays at its default for
// the caller to fill.
PackageRecord ParsePackageRecord(const Json::Value& document, const std::string& rootName);

// The identifier under the configuration's "AdditionalPackageInfo"; the
// empty text when either level is missing.
std::string GetPackageIdentifier(const Json::Value& configuration);

// Whether the configuration's "Attributes"/"majorUpgrade" is exactly "true";
// true when either level is missing.
bool ReadMajorUpgrade(const Json::Value& configuration);

// A decimal size: leading white space, an optional sign, the longest run of
// digits (the rest is ignored), read as a signed 64-bit number and stored as
// its two's-complement bit pattern ("-1" gives 2^64 - 1). Raises
// std::invalid_argument "invalid stoll argument" when no digit stands there
// and std::out_of_range "stoll argument out of range" when the value does
// not fit.
std::uint64_t ReadDecimalSize(std::string_view text);

// Whether `records` holds a record under `upi2` and the record key of the
// bundle (its id) and `group`. Never inserts anything.
bool HasPackageRecord(const PackageRecordMap& records, const std::string& upi2,
                      const BundleEntry& bundle, const std::string& group);

// The stored record under the same keys, for the caller to change, or null.
// Never inserts anything; the pointer stays valid through later insertions.
PackageRecord* FindPackageRecord(PackageRecordMap& records, const std::string& upi2,
                                 const BundleEntry& bundle, const std::string& group);

#endif  // MANIFESTMANAGER_COLLECTION_PACKAGERECORDS_H
