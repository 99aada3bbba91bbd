// Loading a deployment collection: the collection document's identity and
// settings, its bundle list, then every bundle's extension file and manifest
// tree, and last the report of the package records.
#include "collection/CollectionLoading.h"

#include <json/value.h>

#include <boost/algorithm/string/predicate.hpp>
#include <exception>
#include <string>

#include "ManifestManager.h"
#include "collection/CollectionPaths.h"
#include "collection/DocumentLoading.h"
#include "collection/Keywords.h"
#include "collection/Logger.h"
#include "collection/ManifestManagerImpl.h"
#include "collection/PackageRecords.h"
#include "collection/PayloadLog.h"
#include "convert/DocumentReading.h"
#include "convert/TextEncoding.h"
#include "convert/VersionCompare.h"
#include "platform/CodePage.h"
#include "platform/NativePath.h"
#include "platform/RuntimeTexts.h"
#include "platform/WidePath.h"

namespace {

// The version that a collection document without one has.
const std::string kDefaultVersion{"1.0"};

// A URL value without one trailing separator.
std::string UrlOf(const Json::Value& element, const std::string& name) {
  std::string url = MemberText(element, name);
  StripTrailingSeparator(url);
  return url;
}

}  // namespace

void StripTrailingSeparator(std::string& text) {
  if (!text.empty() && (text.back() == '\\' || text.back() == '/')) text.pop_back();
}

KVR::Status ManifestManagerImpl::LoadCollectionXml(const char* path) {
  manifestReads = ManifestReadBudget();
  // A host that breaks the contract with a null path gets a missing file, not
  // a crash.
  const std::string hostPath = path != nullptr ? path : "";
  const std::u16string collectionPath = Utf8ToUtf16(hostPath);
  if (!platform::PathExists(collectionPath)) {
    Log(KVR::severity_level::error, "File not found:", hostPath);
    return KVR::Status::Failure;
  }
  collectionDir = platform::ParentPath(collectionPath);

  int result = 0;
  try {
    result = ParseCollection(collectionPath);
  } catch (const std::exception& error) {
    // Whatever this message raises leaves the call.
    Log(KVR::severity_level::error, "Exception:", platform::ExceptionText(error));
    return KVR::Status::Failure;
  }
  return result == 0 ? KVR::Status::Success : KVR::Status::Failure;
}

int ManifestManagerImpl::ParseCollection(const std::u16string& path) {
  Log(KVR::severity_level::debug, "Parse:", Utf16ToUtf8(path));

  Json::Value document;
  const int loaded = LoadXmlDocument(path, document);
  if (loaded != 0) return loaded;
  if (!boost::algorithm::iequals(GetRootName(document), Keywords::kCollection)) {
    Log(KVR::severity_level::error, "Invalid collection XML:", Utf16ToUtf8(path));
    return 1;
  }

  // A root in other letter case passes, and then every value reads as empty.
  const Json::Value& collection = MemberOf(document, Keywords::kCollection);
  const Json::Value& identity = MemberOf(collection, Keywords::kIdentity);

  version = HasMember(collection, Keywords::kVersion) ? MemberText(collection, Keywords::kVersion)
                                                      : kDefaultVersion;
  xmlFiles[MemberText(identity, Keywords::kUPI2)] = {CollectionRelativePath(path, collectionDir)};
  deploymentName = Utf8ToUtf16(MemberText(identity, Keywords::kName));
  deploymentUpi2 = MemberText(identity, Keywords::kUPI2);
  deploymentImagePath = Utf8ToUtf16(MemberText(identity, Keywords::kDeploymentImagePath));
  if (HasMember(identity, Keywords::kSymlink)) {
    symlink = MemberText(identity, Keywords::kSymlink) == Keywords::kTrue;
  }

  urlRoot = UrlOf(collection, Keywords::kURLRoot);
  if (urlRoot.empty()) {
    Log(KVR::severity_level::error, "URl root is empty", "");
    return 1;
  }

  if (CompareVersions(version, "1.4") > -1) {  // format version 1.4 and later
    // All six are assigned before any is checked.
    const Json::Value& configuration = MemberOf(collection, Keywords::kInternalConfiguration);
    installType = MemberText(collection, Keywords::kInstallType);
    manifestDownloadUrl = UrlOf(configuration, Keywords::kManifestDownloadUrl);
    componentUpdateUrl = UrlOf(configuration, Keywords::kComponentUpdateUrl);
    vuskInstallerUpgradeCode = MemberText(configuration, Keywords::kVuskInstallerUpgradeCode);
    state = MemberText(configuration, Keywords::kState);
    env = MemberText(configuration, Keywords::kEnv);
    if (manifestDownloadUrl.empty() || componentUpdateUrl.empty() ||
        vuskInstallerUpgradeCode.empty() || state.empty() || env.empty()) {
      Log(KVR::severity_level::error, "InternalConfiguration missing info", "");
      return 1;
    }
  }

  const int bundlesRead = ParseBundles(document);
  if (bundlesRead != 0) {
    Log(KVR::severity_level::error, "Failed to parse collection bundles", "");
    return bundlesRead;
  }

  // The whole bundle list: after an earlier load into this object it also
  // holds that load's bundles, now beside the new collection file.
  const std::u16string setupXml = platform::WidenAnsi(Keywords::kSetupXml);
  const std::u16string setupExtXml = platform::WidenAnsi(Keywords::kSetupExtXml);
  for (std::size_t i = 0; i < bundles.size(); ++i) {
    const BundleEntry bundle = bundles[i];
    const std::u16string bundleFolder = BundleFolder(collectionDir, bundle.first);
    const std::u16string extensionPath = ManifestFilePath(bundleFolder, "", setupExtXml);
    if (platform::PathExists(extensionPath)) {
      const int extended = ParseBundleExtension(bundle, extensionPath);
      if (extended != 0) {
        Log(KVR::severity_level::error, "Failed to parse:", platform::NarrowAnsi(extensionPath));
        return extended;
      }
    }
    const int parsed =
        ParseManifest(bundle, bundleFolder, "", "", "", "", setupXml, Keywords::kAdd);
    if (parsed != 0) {
      Log(KVR::severity_level::error,
          "Failed to parse:", Utf16ToUtf8(ManifestFilePath(bundleFolder, "", setupXml)));
      return parsed;
    }
  }

  LogPayloadInfo(path, deploymentImagePath, packageRecords);
  return 0;
}
