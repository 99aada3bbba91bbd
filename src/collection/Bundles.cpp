// The bundle list of the collection document: the bundles, the applications
// chosen from each and the custom user files that go into the image with them.
#include <json/value.h>

#include <set>
#include <string>

#include "ManifestManager.h"
#include "collection/Keywords.h"
#include "collection/Logger.h"
#include "collection/ManifestManagerImpl.h"
#include "convert/DocumentReading.h"
#include "convert/JsonText.h"
#include "convert/TextEncoding.h"
#include "platform/CodePage.h"
#include "platform/WidePath.h"

namespace {

// The place of a custom user file in the image: the property value below the
// bundle id. Both are path parts and go through the code page, not UTF-8.
std::u16string ImagePathOf(const std::string& bundleId, const std::string& value) {
  return platform::AppendPath(platform::WidenAnsi(bundleId), platform::WidenAnsi(value));
}

}  // namespace

int ManifestManagerImpl::ParseBundles(const Json::Value& document) {
  const Json::Value bundleList =
      JsonAsArray(MemberOf(MemberOf(document, Keywords::kCollection), Keywords::kBundles));
  if (bundleList.isNull()) {
    Log(KVR::severity_level::error, "Failed to get bundles!", "");
    return 1;
  }

  // A failing bundle or application never stops the loop: every one is read
  // and only the result tells of the failure.
  int result = 0;
  for (const Json::Value& bundle : bundleList) {
    const std::string bundleId = MemberText(bundle, Keywords::kBundleID);
    const std::string upi2 = MemberText(bundle, Keywords::kUPI2);
    bundles.emplace_back(bundleId, upi2);

    const Json::Value applications = JsonAsArray(MemberOf(bundle, Keywords::kApplications));
    if (applications.isNull()) continue;

    std::set<std::string> chosen;
    for (const Json::Value& application : applications) {
      const std::string applicationUpi2 = MemberText(application, Keywords::kUPI2);
      chosen.insert(applicationUpi2);
      if (HasMember(application, Keywords::kCustomUserFiles) &&
          ParseCustomUserFiles(bundleId, application) != 0) {
        Log(KVR::severity_level::error,
            "Failed to parse custom use setting files:", applicationUpi2);
        result = 1;
      }
    }
    if (chosen.empty()) {
      Log(KVR::severity_level::error, "Failed to get deployment state:", bundleId);
      result = 1;
      continue;
    }
    // A later bundle of the same id replaces the whole set.
    bundleApplications[bundleId] = std::move(chosen);
  }
  return result;
}

int ManifestManagerImpl::ParseCustomUserFiles(const std::string& bundleId,
                                              const Json::Value& application) {
  const Json::Value files = JsonAsArray(MemberOf(application, Keywords::kCustomUserFiles));
  for (const Json::Value& file : files) {
    // The source path is taken as the conversion gives it: text that is not
    // UTF-8 has been reported on standard error and reads as empty.
    const std::u16string sourcePath = Utf8ToUtf16(MemberText(file, Keywords::kSourcePath));
    const std::string key = MemberText(file, Keywords::kImagePath);
    if (!HasMember(application, Keywords::kCustomProperties)) return 1;

    // The last property of that name wins; one with an empty value fails the
    // file even after an earlier match.
    std::u16string imagePath;
    for (const Json::Value& property :
         JsonAsArray(MemberOf(application, Keywords::kCustomProperties))) {
      if (MemberText(property, Keywords::kNameAttr) != key) continue;
      const std::string value = MemberText(property, Keywords::kValue);
      if (value.empty()) return 1;
      imagePath = ImagePathOf(bundleId, value);
    }
    if (imagePath.empty()) return 1;
    customUserFiles.emplace_back(sourcePath, imagePath);
  }
  return 0;
}
