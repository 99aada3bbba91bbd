#include "collection/PackageRecords.h"

#include <json/value.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "collection/Keywords.h"
#include "collection/ModelRecords.h"
#include "collection/NestedLookup.h"
#include "convert/DocumentReading.h"
#include "convert/JsonText.h"
#include "convert/TextEncoding.h"
#include "platform/RuntimeTexts.h"

std::string GetRootName(const Json::Value& document) {
  // The library raises its logic error for text and lists here.
  const std::vector<std::string> names = document.getMemberNames();
  return names.size() == 1 ? names.front() : std::string();
}

const Json::Value& GetRootElement(const Json::Value& document, const std::string& rootName) {
  if (!document.isObject() || document.size() != 1) return Json::Value::nullSingleton();
  return MemberOf(document, rootName);
}

const std::string& ChildListName(const std::string& rootName) {
  if (rootName == Keywords::kBundle) return Keywords::kApplications;
  if (rootName == Keywords::kApplication) return Keywords::kPackages;
  return Keywords::kDependencies;
}

std::string GetElementText(const Json::Value& element) {
  if (element.isString()) return element.asString();
  return MemberText(element, Keywords::kHashValue);
}

PackageRecord ParsePackageRecord(const Json::Value& document, const std::string& rootName) {
  PackageRecord record;
  const Json::Value& root = GetRootElement(document, rootName);
  const Json::Value payloadFiles = JsonAsArray(MemberOf(root, Keywords::kPayload));
  if (payloadFiles.isNull() || payloadFiles.empty()) return record;

  for (const Json::Value& entry : payloadFiles) {
    // In this order: the first read that fails decides the error.
    PayloadFile file;
    file.checkSum = MemberText(entry, Keywords::kCheckSum);
    file.sizePacked = ReadDecimalSize(MemberText(entry, Keywords::kSizePacked));
    file.sizeUnpacked = ReadDecimalSize(MemberText(entry, Keywords::kSizeUnpacked));
    file.url = MemberText(entry, Keywords::kHashValue);
    record.files.push_back(std::move(file));
  }

  const Json::Value& identity = MemberOf(root, Keywords::kIdentity);
  const Json::Value& configuration = MemberOf(root, Keywords::kConfiguration);
  record.displayName = Utf8ToUtf16(MemberText(identity, Keywords::kDisplayName));
  record.buildNumber = GetElementText(MemberOf(identity, Keywords::kBuildNumber));
  record.upgradeCode = MemberText(identity, Keywords::kUpgradeCode);
  if (rootName == Keywords::kPackage) record.productCode = GetPackageIdentifier(configuration);
  record.type = MemberText(identity, Keywords::kType);
  record.majorUpgrade = ReadMajorUpgrade(configuration);
  return record;
}

std::string GetPackageIdentifier(const Json::Value& configuration) {
  return TextOf(
      MemberOf(MemberOf(configuration, Keywords::kAdditionalPackageInfo), Keywords::kIdentifier));
}

bool ReadMajorUpgrade(const Json::Value& configuration) {
  if (!HasMember(configuration, Keywords::kAttributes)) return true;
  const Json::Value& attributes = MemberOf(configuration, Keywords::kAttributes);
  if (!HasMember(attributes, Keywords::kMajorUpgrade)) return true;
  return MemberText(attributes, Keywords::kMajorUpgrade) == Keywords::kTrue;
}

std::uint64_t ReadDecimalSize(const std::string& text) {
  // Conversion to the unsigned type keeps the two's-complement bit pattern.
  return static_cast<std::uint64_t>(platform::Stoll(text));
}

bool HasPackageRecord(const PackageRecordMap& records, const std::string& upi2,
                      const BundleEntry& bundle, const std::string& group) {
  return FindNested(records, upi2, MakeRecordKey(bundle, group)) != nullptr;
}

PackageRecord* FindPackageRecord(PackageRecordMap& records, const std::string& upi2,
                                 const BundleEntry& bundle, const std::string& group) {
  return FindNested(records, upi2, MakeRecordKey(bundle, group));
}
