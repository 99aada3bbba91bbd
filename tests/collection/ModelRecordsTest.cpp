/*
 * Pins down the starting values of the model's plain records, the text of the keys that package
 * records are stored under, and the order in which maps and sets walk such keys. A package record
 * is found by UPI2 first and then by the key that MakeRecordKey builds, so the key tests show what
 * can collide there. Iteration follows key order and not insertion order, which is why the order
 * itself is tested.
 */
#include "collection/ModelRecords.h"

#include <gtest/gtest.h>

#include <iterator>

#include "collection/ManifestManagerImpl.h"

namespace {

TEST(ModelRecords, NewImplementationObjectIsEmpty) {
  const ManifestManagerImpl impl;
  EXPECT_TRUE(impl.version.empty());
  EXPECT_TRUE(impl.collectionDir.empty());
  EXPECT_TRUE(impl.deploymentName.empty());
  EXPECT_TRUE(impl.deploymentUpi2.empty());
  EXPECT_TRUE(impl.deploymentImagePath.empty());
  EXPECT_FALSE(impl.symlink);
  EXPECT_TRUE(impl.xmlFiles.empty());
  EXPECT_TRUE(impl.bundles.empty());
  EXPECT_TRUE(impl.bundlePackageKeys.empty());
  EXPECT_TRUE(impl.bundlePackages.empty());
  EXPECT_TRUE(impl.bundleApplications.empty());
  EXPECT_TRUE(impl.urlRoot.empty());
  EXPECT_TRUE(impl.installType.empty());
  EXPECT_TRUE(impl.manifestDownloadUrl.empty());
  EXPECT_TRUE(impl.componentUpdateUrl.empty());
  EXPECT_TRUE(impl.vuskInstallerUpgradeCode.empty());
  EXPECT_TRUE(impl.state.empty());
  EXPECT_TRUE(impl.env.empty());
  EXPECT_TRUE(impl.bundleUpgrades.empty());
  EXPECT_TRUE(impl.packageRecords.empty());
  EXPECT_TRUE(impl.removedItems.empty());
  EXPECT_TRUE(impl.replacedItems.empty());
  EXPECT_TRUE(impl.customUserFiles.empty());
}

TEST(ModelRecords, RecordDefaults) {
  const PackageRecord record;
  EXPECT_TRUE(record.majorUpgrade);
  EXPECT_EQ(record.refCount, 0);
  EXPECT_EQ(record.sizePacked, 0u);
  EXPECT_EQ(record.sizeUnpacked, 0u);
  EXPECT_TRUE(record.files.empty());
  EXPECT_TRUE(record.dependencies.empty());
  EXPECT_TRUE(record.action.empty());

  const BundleUpgradeInfo upgrade;
  // This flag starts false here but true in PackageRecord, so an unfilled value differs between
  // the two types.
  EXPECT_FALSE(upgrade.majorUpgrade);
  const PayloadFile file;
  EXPECT_EQ(file.sizePacked, 0u);
  EXPECT_EQ(file.sizeUnpacked, 0u);
}

TEST(ModelRecords, RecordKeyJoinsBundleIdAndGroupUnescaped) {
  // The key is the bundle id, a colon and the group. The colon stays when the group is empty, and
  // the pair's second member leaves no trace.
  EXPECT_EQ(MakeRecordKey({"B", "U"}, ""), "B:");
  EXPECT_EQ(MakeRecordKey({"B1", "U"}, "g\\h"), "B1:g\\h");
  // Both sides give "a:b:c", so a colon inside an id or a group can make two different pairs share
  // one record.
  EXPECT_EQ(MakeRecordKey({"a:b", "U"}, "c"), MakeRecordKey({"a", "V"}, "b:c"));

  PackageRecordMap records;
  records["U"][MakeRecordKey({"a:b", ""}, "c")].action = "Add";
  EXPECT_EQ(records["U"].count(MakeRecordKey({"a", ""}, "b:c")), 1u);
}

template <typename Container>
std::vector<typename Container::key_type> Keys(const Container& container) {
  std::vector<typename Container::key_type> keys;
  for (const auto& entry : container) keys.push_back(entry.first);
  return keys;
}

TEST(ModelRecords, KeysOrderByUnsignedBytesPrefixFirst) {
  std::map<std::string, int> narrow;
  for (const char* key : {"b", "B", "a", "ab", "\xC3\xA9", "B10:", "B1:", "B1:g", "~", ""}) {
    narrow[key] = 0;
  }
  // The digit 0 (0x30) sorts before the colon (0x3A), so "B10:" precedes "B1:". The byte 0xC3
  // counts as 195, not as a negative char, and lands after "~" (0x7E).
  EXPECT_EQ(Keys(narrow), (std::vector<std::string>{"", "B", "B10:", "B1:", "B1:g", "a", "ab",
                                                     "b", "~", "\xC3\xA9"}));

  std::set<std::u16string> wide = {u"b", u"\u00E9", u"B", u"\uFFFF", u"\xD800", u"Ba", u"B"};
  // The set drops the second u"B", and the lone surrogate 0xD800 is compared as a plain code unit,
  // below 0xFFFF.
  EXPECT_EQ(std::vector<std::u16string>(wide.begin(), wide.end()),
            (std::vector<std::u16string>{u"B", u"Ba", u"b", u"\u00E9", u"\xD800", u"\uFFFF"}));
}

}  // namespace
