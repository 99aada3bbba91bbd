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
  if (!document.isObject()) {
    // Null has no names; the library raises its logic error for text and
    // lists.
    static_cast<void>(document.getMemberNames());
    return std::string();
  }
  if (document.size() != 1) return std::string();
  const char* end = nullptr;
  const char* begin = document.begin().memberName(&end);
  return std::string(begin, end);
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

namespace {

// The members of a payload file entry, found in one pass over its members
// (they come in the byte order of their names) instead of one lookup each.
struct PayloadFileMembers {
  const Json::Value* url = &Json::Value::nullSingleton();
  const Json::Value* checkSum = &Json::Value::nullSingleton();
  const Json::Value* sizePacked = &Json::Value::nullSingleton();
  const Json::Value* sizeUnpacked = &Json::Value::nullSingleton();
};

PayloadFileMembers FindPayloadFileMembers(const Json::Value& entry) {
  PayloadFileMembers members;
  const struct {
    const std::string& name;
    const Json::Value* PayloadFileMembers::*member;
  } wanted[] = {
      {Keywords::kHashValue, &PayloadFileMembers::url},
      {Keywords::kCheckSum, &PayloadFileMembers::checkSum},
      {Keywords::kSizePacked, &PayloadFileMembers::sizePacked},
      {Keywords::kSizeUnpacked, &PayloadFileMembers::sizeUnpacked},
  };
  std::size_t next = 0;
  const auto end = entry.end();
  for (auto member = entry.begin(); member != end && next < std::size(wanted); ++member) {
    const char* nameEnd = nullptr;
    const char* nameBegin = member.memberName(&nameEnd);
    const std::string_view name(nameBegin, static_cast<std::size_t>(nameEnd - nameBegin));
    // Names that sort before the next wanted one are passed over.
    while (next < std::size(wanted) && wanted[next].name < name) ++next;
    if (next < std::size(wanted) && wanted[next].name == name) {
      members.*wanted[next].member = &*member;
      ++next;
    }
  }
  return members;
}

// One entry of a payload file list. The reads come in this order, so that
// the first that fails decides the error: checksum, packed size, unpacked
// size, URL.
PayloadFile ReadPayloadFile(const Json::Value& entry) {
  // Text or a list has no members: the first lookup raises the logic error.
  if (!entry.isObject()) MemberOf(entry, Keywords::kCheckSum);
  const PayloadFileMembers members = FindPayloadFileMembers(entry);
  PayloadFile file;
  AssignTextOf(*members.checkSum, file.checkSum);
  file.sizePacked = UseTextOf(*members.sizePacked, ReadDecimalSize);
  file.sizeUnpacked = UseTextOf(*members.sizeUnpacked, ReadDecimalSize);
  AssignTextOf(*members.url, file.url);
  return file;
}

}  // namespace

PackageRecord ParsePackageRecord(const Json::Value& document, const std::string& rootName) {
  PackageRecord record;
  const Json::Value& root = GetRootElement(document, rootName);
  const JsonListItems payloadFiles(MemberOf(root, Keywords::kPayload));
  if (payloadFiles.size() == 0) return record;

  record.files.reserve(payloadFiles.size());
  for (const Json::Value& entry : payloadFiles) record.files.push_back(ReadPayloadFile(entry));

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

std::uint64_t ReadDecimalSize(std::string_view text) {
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
