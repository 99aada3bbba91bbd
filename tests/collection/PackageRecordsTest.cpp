/*
 * Checks how a manifest, already turned into a JSON document, becomes a PackageRecord, and how
 * stored records are found again. The path starts at the root name, goes on to the root element,
 * and from there to the payload files; the identity and configuration fields are read only when
 * the payload yielded file entries. The small readers for element text, sizes, the identifier and
 * the upgrade flag are also tested alone, so a failing parse can be traced to one of them. Absent
 * members mostly fall back to defaults, while members of the wrong shape throw, and the tests fix
 * both the error text and which error comes first.
 */
#include "collection/PackageRecords.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "support/ErrorText.h"
#include "support/JsonDocument.h"

namespace {

// A package manifest whose Payload element holds `payload` (the members
// inside the braces) and whose identity and configuration carry values.
Json::Value PackageWithPayload(const std::string& payload, const std::string& root = "Package") {
  // The payload is spliced in as it stands, so it must be one complete JSON value with its own
  // braces; that also lets a caller pass null or an array. The flag is "false" here because the
  // record's default is true, so a test can tell a value that was read from one that was not.
  return JsonDocument(R"({")" + root + R"(":{
    "Identity":{"UPI2":"P1","UpgradeCode":"UC1","Type":"Runtime","DisplayName":"Caf\u00e9",
                "BuildNumber":{"kind":"release","#value":"7.1"}},
    "Configuration":{"Attributes":{"majorUpgrade":"false"},
                     "AdditionalPackageInfo":{"identifier":"{ID-1}"},
                     "InstallFile":{"file":"setup.msi","contents":"msi"}},
    "Payload":)" + payload +
                      "}}");
}

TEST(PackageRecords, RootNameIsTheOnlyMember) {
  const struct {
    const char* json;
    const char* name;
  } cases[] = {
      {R"({"Package":{"Identity":null}})", "Package"},
      {R"({})", ""},
      {R"(null)", ""},
      {R"({"Package":null,"Application":null})", ""},
      {R"({"":"top-level CDATA"})", ""},
  };
  // A name comes back only when there is exactly one member. No members, a null document and two
  // members all give the empty name, which is also the real name of a lone top-level CDATA member,
  // so an empty result does not tell these cases apart.
  for (const auto& c : cases) EXPECT_EQ(GetRootName(JsonDocument(c.json)), c.name) << c.json;

  // A text or an array is not treated as an empty document: asking for its root name throws, even
  // when the array holds an object that would have had one.
  EXPECT_THROW(GetRootName(Json::Value("text")), Json::LogicError);
  EXPECT_THROW(GetRootName(JsonDocument(R"([{"Package":null}])")), Json::LogicError);
}

TEST(PackageRecords, ElementTextWithOrWithoutAttributes) {
  const struct {
    const char* json;
    const char* text;
  } cases[] = {
      {R"("2.0")", "2.0"},
      {R"({"#value":"2.0","kind":"release"})", "2.0"},
      {R"({"#value":" 2.0\n"})", " 2.0\n"},
      {R"({"kind":"release"})", ""},
      {R"(null)", ""},
  };
  // An element without attributes is plain text, and one with attributes is an object that keeps
  // its text under "#value". Both forms must read alike, white space is kept as it is, and an
  // object without "#value" gives empty text.
  for (const auto& c : cases) EXPECT_EQ(GetElementText(JsonDocument(c.json)), c.text) << c.json;

  // An array, which is what repeated elements become, fails at the member lookup, while an array
  // under "#value" gets past the lookup and fails at the conversion to text. The two messages tell
  // these steps apart.
  EXPECT_EQ(ErrorTextOf([] { GetElementText(JsonDocument(R"(["1","2"])")); }), kNotAnObjectError);
  EXPECT_EQ(ErrorTextOf([] { GetElementText(JsonDocument(R"({"#value":["a","b"]})")); }),
            kNotTextError);
}

TEST(PackageRecords, PackageWithPayloadFilesReadsFilesAndIdentity) {
  const Json::Value document = PackageWithPayload(R"({"sizePacked":"30","sizeUnpacked":"60",
      "File":[{"checkSum":"c1","sizePacked":"10","sizeUnpacked":"20","#value":"\n  https://h/1\n"},
              {"checkSum":"c2","sizePacked":" +3","sizeUnpacked":"4kB"},
              {"#val":"x","a":"y","checkSum":"c3","checkSums":"z","size":"9","sizePacked":"5",
               "sizeU":"8","sizeUnpacked":"6","~":"7","#value":"u3"}]})");
  const Json::Value copy = document;
  const PackageRecord record = ParsePackageRecord(document, "Package");
  // Reading must leave the caller's document as it was. JsonCpp's non-const operator[] adds a null
  // member for a name it does not find, so a lookup through it would show up in this comparison.
  EXPECT_EQ(document, copy);

  ASSERT_EQ(record.files.size(), 3u);
  EXPECT_EQ(record.files[0].checkSum, "c1");
  EXPECT_EQ(record.files[0].sizePacked, 10u);
  EXPECT_EQ(record.files[0].sizeUnpacked, 20u);
  // The line breaks and blanks around the link are kept; whoever uses the url has to trim it.
  EXPECT_EQ(record.files[0].url, "\n  https://h/1\n");
  EXPECT_EQ(record.files[1].checkSum, "c2");
  // The size " +3" reads as 3 because leading white space and a plus sign are accepted, and "4kB"
  // below reads as 4 because reading stops at the first character that is not a digit.
  EXPECT_EQ(record.files[1].sizePacked, 3u);
  EXPECT_EQ(record.files[1].sizeUnpacked, 4u);
  // This file element has no "#value", which gives an empty url and not an error.
  EXPECT_EQ(record.files[1].url, "");
  // Other members beside and between them change nothing.
  EXPECT_EQ(record.files[2].checkSum, "c3");
  EXPECT_EQ(record.files[2].sizePacked, 5u);
  EXPECT_EQ(record.files[2].sizeUnpacked, 6u);
  EXPECT_EQ(record.files[2].url, "u3");

  // The manifest holds UTF-8 and the record a wide string, so the accented letter also checks the
  // conversion.
  EXPECT_EQ(record.displayName, u"Caf\u00e9");
  EXPECT_EQ(record.buildNumber, "7.1");
  EXPECT_EQ(record.upgradeCode, "UC1");
  EXPECT_EQ(record.productCode, "{ID-1}");
  EXPECT_EQ(record.type, "Runtime");
  EXPECT_FALSE(record.majorUpgrade);

  // What the manifest reader fills stays at its default.
  EXPECT_TRUE(record.installSource.empty());
  EXPECT_TRUE(record.installSourceType.empty());
  // The Payload element does carry 30 and 60, but those totals are not taken over here; only the
  // sizes of the single files are.
  EXPECT_EQ(record.sizePacked, 0u);
  EXPECT_EQ(record.sizeUnpacked, 0u);
  EXPECT_TRUE(record.payloadType.empty());
  EXPECT_TRUE(record.dependencies.empty());
  EXPECT_EQ(record.refCount, 0);
  EXPECT_TRUE(record.action.empty());
  EXPECT_TRUE(record.bundleId.empty());
  EXPECT_TRUE(record.xmlPath.empty());
}

TEST(PackageRecords, PayloadShapes) {
  // Each row: the Payload value, the number of files, whether the identity
  // fields are read. Without payload file entries no identity field is read.
  const struct {
    const char* payload;
    std::size_t files;
    bool identityRead;
  } cases[] = {
      {R"(null)", 0, false},
      {R"({"sizePacked":"1","sizeUnpacked":"2"})", 0, false},
      {R"({"File":{"checkSum":"c","sizePacked":"1","sizeUnpacked":"2"},"sizePacked":"1",
          "sizeUnpacked":"2"})",
       1, true},
      // A single text-only file element is text, and text is no list.
      {R"({"File":"https://h/1","sizePacked":"1","sizeUnpacked":"2"})", 0, false},
      // The file elements must sort before the size attributes to count.
      {R"({"sizePacked":"1","sizeUnpacked":"2","uFile":{"sizePacked":"1","sizeUnpacked":"2"}})", 0,
       false},
      // Two Payload elements: each is one entry.
      {R"([{"sizePacked":"1","sizeUnpacked":"2"},{"sizePacked":"3","sizeUnpacked":"4"}])", 2, true},
  };
  // JsonCpp keeps members sorted by name in byte order. "File" comes before "sizePacked" because
  // capital letters sort before small ones, while "uFile" sorts behind both sizes, which is why
  // that row yields no files although its content has the right shape.
  for (const auto& c : cases) {
    const PackageRecord record = ParsePackageRecord(PackageWithPayload(c.payload), "Package");
    EXPECT_EQ(record.files.size(), c.files) << c.payload;
    EXPECT_EQ(record.upgradeCode, c.identityRead ? "UC1" : "") << c.payload;
    EXPECT_EQ(record.buildNumber, c.identityRead ? "7.1" : "") << c.payload;
    EXPECT_EQ(record.productCode, c.identityRead ? "{ID-1}" : "") << c.payload;
    EXPECT_EQ(record.type, c.identityRead ? "Runtime" : "") << c.payload;
    EXPECT_EQ(record.displayName, c.identityRead ? u"Caf\u00e9" : u"") << c.payload;
    // The manifest says "false" and the default is true, so the flag is the inverse of whether the
    // identity was read.
    EXPECT_EQ(record.majorUpgrade, !c.identityRead) << c.payload;
  }

  // Bundle and application manifests without payload keep every default too.
  const PackageRecord bundle = ParsePackageRecord(
      JsonDocument(R"({"Bundle":{"Identity":{"UPI2":"B","UpgradeCode":"U","Type":"T"}}})"),
      "Bundle");
  EXPECT_TRUE(bundle.upgradeCode.empty());
  EXPECT_TRUE(bundle.type.empty());
  EXPECT_TRUE(bundle.majorUpgrade);
}

TEST(PackageRecords, RootElementIsTheOnlyMember) {
  // Two top-level elements of different names: no root element, defaults.
  const Json::Value two = JsonDocument(R"({"Package":{"Payload":{"File":{}}},"Other":null})");
  // Two members give the empty root name, and no member has that name, so the root element is
  // null.
  EXPECT_TRUE(GetRootElement(two, GetRootName(two)).isNull());
  // The file element here has no sizes and would throw if it were read, so getting a record
  // without files also shows that the parse never went into "Package".
  EXPECT_TRUE(ParsePackageRecord(two, GetRootName(two)).files.empty());

  // A document whose only member is a top-level CDATA section has the empty
  // root name and that text as its root element, which has no members.
  const Json::Value cdata = JsonDocument(R"({"":"text"})");
  EXPECT_EQ(GetRootElement(cdata, ""), Json::Value("text"));
  EXPECT_EQ(ErrorTextOf([&] { ParsePackageRecord(cdata, ""); }), kNotAnObjectError);

  const Json::Value package = PackageWithPayload("null");
  // The addresses are equal, so the function hands out a reference into the document and not a
  // copy; the document must outlive it.
  EXPECT_EQ(&GetRootElement(package, "Package"), &package["Package"]);
}

TEST(PackageRecords, ProductCodeOnlyForPackageRoots) {
  const std::string file = R"({"File":{"sizePacked":"1","sizeUnpacked":"1"}})";
  // The manifest does contain the identifier "{ID-1}", but the root name is compared exactly, so
  // "package" in small letters gets no product code, just like "Application".
  EXPECT_EQ(ParsePackageRecord(PackageWithPayload(file, "package"), "package").productCode, "");
  EXPECT_EQ(ParsePackageRecord(PackageWithPayload(file, "Application"), "Application").productCode,
            "");

  const struct {
    const char* configuration;
    const char* identifier;
  } cases[] = {
      {R"({"AdditionalPackageInfo":{"identifier":"{ID}"}})", "{ID}"},
      {R"({"AdditionalPackageInfo":{"other":"x"}})", ""},
      {R"({"AdditionalPackageInfo":null})", ""},
      {R"({"InstallFile":{"file":"a"}})", ""},
      {R"(null)", ""},
  };
  for (const auto& c : cases) {
    // The chain from the configuration to the identifier may break at any of its steps, and each
    // break shown here gives empty text instead of an error.
    EXPECT_EQ(GetPackageIdentifier(JsonDocument(c.configuration)), c.identifier) << c.configuration;
  }
}

TEST(PackageRecords, MajorUpgradeIsExactlyTrue) {
  const struct {
    const char* configuration;
    bool majorUpgrade;
  } cases[] = {
      {R"({"Attributes":{"majorUpgrade":"true"}})", true},
      {R"({"Attributes":{"majorUpgrade":"True"}})", false},
      {R"({"Attributes":{"majorUpgrade":"TRUE"}})", false},
      {R"({"Attributes":{"majorUpgrade":"1"}})", false},
      {R"({"Attributes":{"majorUpgrade":" true"}})", false},
      {R"({"Attributes":{"majorUpgrade":""}})", false},
      {R"({"Attributes":{"majorUpgrade":null}})", false},
      {R"({"Attributes":{"other":"false"}})", true},
      {R"({"Attributes":null})", true},
      {R"({})", true},
      {R"(null)", true},
  };
  for (const auto& c : cases) {
    // A missing attribute and a present but unusable one differ: without "majorUpgrade" the answer
    // is true, while any present value other than the exact text "true" gives false, JSON null and
    // the empty text included.
    EXPECT_EQ(ReadMajorUpgrade(JsonDocument(c.configuration)), c.majorUpgrade) << c.configuration;
  }
  EXPECT_EQ(ErrorTextOf([] { ReadMajorUpgrade(JsonDocument(R"({"Attributes":"x"})")); }),
            kNotAnObjectError);
}

TEST(PackageRecords, DecimalSizeKeepsTheTwosComplementPattern) {
  const struct {
    const char* text;
    std::uint64_t value;
  } cases[] = {
      {" 42", 42},
      {"+7", 7},
      {"12abc", 12},
      {"0x1F", 0},
      {"-1", std::numeric_limits<std::uint64_t>::max()},
      {"-9223372036854775808", 9223372036854775808u},
      {"9223372036854775807", 9223372036854775807u},
  };
  // The text is read as a signed 64-bit number and its bits are kept as unsigned, so "-1" becomes
  // 18446744073709551615. "0x1F" gives 0 because only the leading zero is a decimal number.
  for (const auto& c : cases) EXPECT_EQ(ReadDecimalSize(c.text), c.value) << c.text;
}

TEST(PackageRecords, PayloadFileErrorsFollowTheReadOrder) {
  // Each row: the file elements, the error text. checkSum is read first, then
  // sizePacked, sizeUnpacked and the text.
  const struct {
    const char* files;
    const char* error;
  } cases[] = {
      {R"([{"sizeUnpacked":"1"}])", "invalid stoll argument"},
      {R"([{"sizePacked":"abc"}])", "invalid stoll argument"},
      {R"([{"sizePacked":"-"}])", "invalid stoll argument"},
      {R"([{"sizePacked":"1","sizeUnpacked":"9223372036854775808"}])",
       "stoll argument out of range"},
      {R"([{"sizePacked":"9223372036854775808","sizeUnpacked":"x"}])",
       "stoll argument out of range"},
      {R"([{"checkSum":{"a":"b"},"sizePacked":"x"}])", kNotTextError},
      {R"([{"sizePacked":"1","sizeUnpacked":"1","#value":["a","b"]}])", kNotTextError},
      // A text-only file element among others is text: no member lookup.
      {R"([{"sizePacked":"1","sizeUnpacked":"1"},"https://h/2"])", kNotAnObjectError},
      // An empty file element is null: empty checksum, then no size.
      {R"([null,{"sizePacked":"1","sizeUnpacked":"1"}])", "invalid stoll argument"},
  };
  // Rows with two bad values show the order. With sizePacked one above the signed maximum and
  // sizeUnpacked "x", the range error wins because sizePacked is read first; with an object as
  // checkSum and "x" as sizePacked, the text error wins.
  for (const auto& c : cases) {
    const Json::Value document = PackageWithPayload(std::string(R"({"File":)") + c.files + "}");
    EXPECT_EQ(ErrorTextOf([&] { ParsePackageRecord(document, "Package"); }), c.error) << c.files;
  }
  // The two size errors are the standard library's kinds.
  const Json::Value badSize = PackageWithPayload(R"({"File":{"sizePacked":""}})");
  // The table compares messages; these two checks fix the exception types, which a catch clause
  // would depend on. An empty size is not read as zero.
  EXPECT_THROW(ParsePackageRecord(badSize, "Package"), std::invalid_argument);
  const Json::Value hugeSize =
      PackageWithPayload(R"({"File":{"sizePacked":"99999999999999999999"}})");
  EXPECT_THROW(ParsePackageRecord(hugeSize, "Package"), std::out_of_range);
}

TEST(PackageRecords, IdentityErrorsAndAnInvalidDisplayName) {
  const std::string file = R"("Payload":{"File":{"sizePacked":"1","sizeUnpacked":"1"}})";
  const struct {
    const char* identity;
    const char* error;
  } cases[] = {
      {R"({"DisplayName":{"lang":"en","#value":"x"}})", kNotTextError},
      {R"({"BuildNumber":["1","2"]})", kNotAnObjectError},
      {R"({"UpgradeCode":{"a":"b"}})", kNotTextError},
      {R"("text")", kNotAnObjectError},
  };
  for (const auto& c : cases) {
    const Json::Value document =
        JsonDocument(std::string(R"({"Package":{"Identity":)") + c.identity + "," + file + "}}");
    // Each document carries a valid file entry, since without one the identity would not be read
    // and nothing would throw. A display name with an attribute is an error, although a build
    // number with one is accepted: the latter is read through its "#value".
    EXPECT_EQ(ErrorTextOf([&] { ParsePackageRecord(document, "Package"); }), c.error) << c.identity;
  }

  // Not UTF-8: reported on the standard error stream, read as empty.
  Json::Value document = JsonDocument(std::string(R"({"Package":{)") + file + "}}");
  // The byte 0xC3 opens a two-byte UTF-8 sequence whose second byte is absent. Assigning it
  // directly brings the broken text in without passing it through the JSON parser.
  document["Package"]["Identity"]["DisplayName"] = "bad \xC3";
  document["Package"]["Identity"]["UpgradeCode"] = "UC";
  const PackageRecord record = ParsePackageRecord(document, "Package");
  EXPECT_TRUE(record.displayName.empty());
  // The bad display name costs just that field; the rest of the identity is still read.
  EXPECT_EQ(record.upgradeCode, "UC");
}

TEST(PackageRecords, LookupsAreExactAndInsertNothing) {
  PackageRecordMap records;
  records["P1"]["B1:"].xmlPath = u"p1.xml";
  records["P1"]["B1:g"].xmlPath = u"g/p1.xml";
  records["P2"]["a:b:c"].xmlPath = u"p2.xml";

  const struct {
    const char* upi2;
    const char* bundleId;
    const char* group;
    const char16_t* found;  // null: none
  } cases[] = {
      {"P1", "B1", "", u"p1.xml"},
      {"P1", "B1", "g", u"g/p1.xml"},
      {"P1", "B2", "", nullptr},
      {"P1", "B1", "G", nullptr},
      {"P1", "B1", "g:", nullptr},
      {"p1", "B1", "", nullptr},
      {"P3", "B1", "", nullptr},
      {"", "B1", "", nullptr},
      // The key is not escaped: both spellings of "a:b:c" meet.
      {"P2", "a:b", "c", u"p2.xml"},
      {"P2", "a", "b:c", u"p2.xml"},
  };
  for (const auto& c : cases) {
    // The second member is a fixed text that matches no stored key, which shows that a lookup goes
    // by the bundle id alone.
    const BundleEntry bundle{c.bundleId, "bundle upi2"};
    const PackageRecord* record = FindPackageRecord(records, c.upi2, bundle, c.group);
    const std::string row = std::string(c.upi2) + " " + c.bundleId + " " + c.group;
    // Both functions must agree on each row, so that a caller may ask with one and fetch with the
    // other.
    EXPECT_EQ(HasPackageRecord(records, c.upi2, bundle, c.group), c.found != nullptr) << row;
    ASSERT_EQ(record != nullptr, c.found != nullptr) << row;
    if (record != nullptr) {
      EXPECT_EQ(record->xmlPath, c.found) << row;
    }
  }
  // Rows such as "P3" and "B2" asked for absent keys. A lookup through the map's operator[] would
  // have left empty records behind and raised these counts.
  EXPECT_EQ(records.size(), 2u);
  EXPECT_EQ(records.at("P1").size(), 2u);

  // The pointer is the stored record.
  FindPackageRecord(records, "P1", {"B1", ""}, "g")->refCount = 5;
  // The write through the returned pointer is seen in the map, so callers can change a record in
  // place without storing it back.
  EXPECT_EQ(records.at("P1").at("B1:g").refCount, 5);
}

}  // namespace
