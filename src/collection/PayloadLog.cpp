/*
 * Writes one debug line per package record after a header naming the collection. LogPayloadInfo
 * walks the nested record map and has Location build the path part of each line; Location in turn
 * joins wide paths through ImageLocation and narrows each finished path once. Nothing is kept
 * between calls.
 */
#include "collection/PayloadLog.h"

#include <initializer_list>
#include <map>
#include <string>

#include "ManifestManager.h"
#include "collection/Keywords.h"
#include "collection/Logger.h"
#include "convert/TextEncoding.h"
#include "platform/CodePage.h"
#include "platform/WidePath.h"

namespace {

// image path \ "image" \ bundle id \ group \ path. The narrow parts become
// path parts through the code page.
std::u16string ImageLocation(const std::u16string& imagePath, const std::string& bundleId,
                             const std::string& group, const std::u16string& path) {
  std::u16string location = imagePath;
  // The braced list holds copies of the three strings until the loop ends, so `part` stays valid
  // throughout.
  for (const std::string& part : {Keywords::kImage, bundleId, group}) {
    location = platform::AppendPath(location, platform::WidenAnsi(part));
  }
  return platform::AppendPath(location, path);
}

// For a "Link" record with bundle B1, group G1, original bundle B2, original group G2 and install
// source x\a.msi, this gives image\image\B1\G1\x -> image\image\B2\G2\x; "MoveFrom" swaps the two
// sides.
std::string Location(const std::u16string& imagePath, const PackageRecord& record) {
  // The orig fields are read for these two actions only; otherwise the path ends in xmlPath, file
  // name included.
  if (record.action != Keywords::kLink && record.action != Keywords::kMoveFrom) {
    return platform::NarrowAnsi(
        ImageLocation(imagePath, record.bundleId, record.group, record.xmlPath));
  }
  // Both sides name the folder of the install source that was linked.
  const std::string own = platform::NarrowAnsi(platform::ParentPath(
      ImageLocation(imagePath, record.bundleId, record.group, record.origInstallSource)));
  const std::string linked = platform::NarrowAnsi(platform::ParentPath(
      ImageLocation(imagePath, record.origBundleId, record.origGroup, record.origInstallSource)));
  return record.action == Keywords::kLink ? own + " -> " + linked : linked + " -> " + own;
}

}  // namespace

void LogPayloadInfo(const std::u16string& collectionPath, const std::u16string& imagePath,
                    const PackageRecordMap& records) {
  Log(KVR::severity_level::debug, "Payload info:", Utf16ToUtf8(collectionPath));
  for (const auto& [upi2, recordsByKey] : records) {
    for (const auto& [key, record] : recordsByKey) {
      // The count is a signed 32-bit field whose updates wrap around, so it can print as a
      // negative number.
      const std::string line = upi2 + " action: " + record.action + "(" +
                               std::to_string(record.refCount) + ")\t" +
                               Location(imagePath, record);
      Log(KVR::severity_level::debug, line, "");
    }
  }
}
