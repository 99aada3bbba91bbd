// The vocabulary of the collection model: every member name looked up in a
// converted document, every key written into an answer, the file names of a
// bundle folder and the action names of package records.
//
// Each source file that includes this header holds its own copy of the
// constants, made during static initialisation in declaration order.
#ifndef MANIFESTMANAGER_COLLECTION_KEYWORDS_H
#define MANIFESTMANAGER_COLLECTION_KEYWORDS_H

#include <string>

namespace Keywords {
static const std::string kVersion1_4{"1.4"};
// Serves both for the test of the root's name, which ignores letter case, and as the key that
// fetches the root's content.
static const std::string kCollection{"Collection"};
// A collection without it counts as "1.0", which is below 1.4, so its InternalConfiguration is not
// checked.
static const std::string kVersion{"version"};
static const std::string kBundleExtension{"BundleExtension"};
static const std::string kBundles{"Bundles"};
static const std::string kBundle{"Bundle"};
// Ends in a capital "ID", unlike "OrigBundleId" and "BundleIdUpi2" below.
static const std::string kBundleID{"BundleID"};
static const std::string kApplications{"Applications"};
static const std::string kApplication{"Application"};
static const std::string kPackages{"Packages"};
static const std::string kPackage{"Package"};
static const std::string kDependencies{"Dependencies"};
static const std::string kDependency{"Dependency"};
// Holds the deployment's name, UPI2, image path and symlink setting.
static const std::string kIdentity{"Identity"};
static const std::string kName{"Name"};
// Same text as kUPI2 but a separate constant, so a change to one does not reach the other; the
// collection load reads the deployment's UPI2 through kUPI2.
static const std::string kDeploymentUPI2{"UPI2"};
static const std::string kDeploymentImagePath{"DeploymentImagePath"};
static const std::string kDisplayName{"DisplayName"};
// Optional: when it is absent, the load leaves the model's symlink flag as it was.
static const std::string kSymlink{"Symlink"};
static const std::string kBuildNumber{"BuildNumber"};
static const std::string kUPI2{"UPI2"};
static const std::string kUpgradeCode{"UpgradeCode"};
static const std::string kType{"Type"};
static const std::string kUPD{"UPD"};
// Required in every collection. One trailing separator is taken off before the check, so a value
// of "/" becomes empty and fails the load.
static const std::string kURLRoot{"URLRoot"};
// Read from the collection itself, not from InternalConfiguration, and only from format version
// 1.4. It may be empty without failing the load.
static const std::string kInstallType{"InstallType"};
static const std::string kDeployment{"Deployment"};
static const std::string kAdvancedInstall{"AdvancedInstall"};
// From format version 1.4 the load fails if any of the five values read from it, the next five
// names here, is empty.
static const std::string kInternalConfiguration{"InternalConfiguration"};
// Like ComponentUpdateUrl, loses one trailing separator before the check for empty, so "/" alone
// counts as missing.
static const std::string kManifestDownloadUrl{"ManifestDownloadUrl"};
static const std::string kComponentUpdateUrl{"ComponentUpdateUrl"};
static const std::string kVuskInstallerUpgradeCode{"VuskInstallerUpgradeCode"};
static const std::string kState{"State"};
static const std::string kEnv{"Env"};
static const std::string kURL{"URL"};
static const std::string kTotalPackedSize{"TotalPackedSize"};
static const std::string kTotalUnpackedSize{"TotalUnpackedSize"};
static const std::string kCustomProperties{"CustomProperties"};
static const std::string kProperty{"Property"};
static const std::string kValue{"value"};
static const std::string kCustomUserFiles{"CustomUserFiles"};
static const std::string kSourcePath{"SourcePath"};
static const std::string kImagePath{"ImagePath"};
static const std::string kConfiguration{"Configuration"};
static const std::string kAttributes{"Attributes"};
static const std::string kMajorUpgrade{"majorUpgrade"};
static const std::string kInstallFile{"InstallFile"};
static const std::string kAdditionalPackageInfo{"AdditionalPackageInfo"};
static const std::string kIdentifier{"identifier"};
static const std::string kProductCode{"ProductCode"};
static const std::string kContents{"contents"};
static const std::string kFileAttr{"file"};
static const std::string kFolder{"Folder"};
static const std::string kInstallAs{"installAs"};
// Differs from kName only in letter case, as kUpi2Attr does from kUPI2 and kFileAttr from kFile.
// Keys match by exact case, so one of a pair cannot stand in for the other.
static const std::string kNameAttr{"name"};
static const std::string kPath{"path"};
static const std::string kSourceDir{"sourceDir"};
static const std::string kUpi2Attr{"upi2"};
static const std::string kUpgradeCodeAttr{"upgradeCode"};
static const std::string kImage{"image"};
static const std::string kPayloads{"Payloads"};
static const std::string kPayload{"Payload"};
static const std::string kFile{"File"};
static const std::string kSizePacked{"sizePacked"};
static const std::string kSizeUnpacked{"sizeUnpacked"};
static const std::string kCheckSum{"checkSum"};
static const std::string kInstallSource{"InstallSource"};
static const std::string kInstallSourceType{"InstallSourceType"};
static const std::string kRefCount{"RefCount"};
static const std::string kPayloadType{"PayloadType"};
static const std::string kGroup{"Group"};
static const std::string kXmlPath{"XmlPath"};
static const std::string kOrigBundleId{"OrigBundleId"};
static const std::string kOrigGroup{"OrigGroup"};
static const std::string kOrigInstallSource{"OrigInstallSource"};
static const std::string kHashValue{"#value"};
// Compared by exact text: a Symlink of "True" or "1" reads as false.
static const std::string kTrue{"true"};
static const std::string kFalse{"false"};
static const std::string kCollectionXml{"Collection.xml"};
// The top manifest of each bundle, looked for directly in the bundle folder with an empty group.
// If reading it fails, the whole load fails.
static const std::string kSetupXml{"setup.xml"};
// Optional: a bundle folder without it is no error. Where it exists it is read before setup.xml,
// because the manifest walk needs to know which children the extension removes or replaces.
static const std::string kSetupExtXml{"setup_ext.xml"};
static const std::string kVUSK{"VUSK"};
static const std::string kPkgVuskXml{"pkg.vusk.xml"};
static const std::string kInstallerExe{"installer.exe"};
static const std::string kSummaryTxt{"Summary.txt"};
static const std::string kBak{"_bak"};
static const std::string kAction{"Action"};
// The action with which the load reads each bundle's setup.xml. "Added" is a different text, and
// the two are not interchangeable.
static const std::string kAdd{"Add"};
static const std::string kAdded{"Added"};
static const std::string kRemove{"Remove"};
static const std::string kReplace{"Replace"};
static const std::string kReplaced{"Replaced"};
// Begins with a small letter, unlike the action names around it.
static const std::string kToReplace{"toReplace"};
static const std::string kSkip{"Skip"};
static const std::string kMoveFrom{"MoveFrom"};
static const std::string kLink{"Link"};
static const std::string kBundleIdUpi2{"BundleIdUpi2"};
}  // namespace Keywords

#endif  // MANIFESTMANAGER_COLLECTION_KEYWORDS_H
