// The bundle list of converted collection documents: bundles, chosen
// applications, custom user files and their messages.
#include <gtest/gtest.h>
#include <json/value.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "collection/ManifestManagerImpl.h"
#include "support/ErrorText.h"
#include "support/JsonDocument.h"
#include "support/LogCapture.h"

namespace {

using Applications = std::map<std::string, std::set<std::string>>;

// Pastes the fragment in as it is, after a comma, so the argument has to be complete JSON members
// such as "Bundles":{...}. An empty argument would leave a dangling comma in the document.
Json::Value Collection(const std::string& bundles) {
  return JsonDocument(R"({"Collection":{"version":"1.4",)" + bundles + "}}");
}

class Bundles : public testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so these lists start empty. Tests that
  // walk a table use one manager per row instead, because reads append to the same lists.
  ManifestManagerImpl impl;
  LogCapture log;
};

// Covers both shapes of a list: several elements arrive as a JSON array, a single one as a plain
// object, as with the Application of B2 and its CustomUserFile and Property. In the raw strings a
// doubled backslash is JSON's escape for one.
TEST_F(Bundles, ReadsBundlesApplicationsAndCustomUserFilesInDocumentOrder) {
  const Json::Value document = Collection(R"("Bundles":{"Bundle":[
    {"BundleID":"B1","UPI2":"U1","Applications":{"Application":[
      {"UPI2":"A2","CustomUserFiles":{"CustomUserFile":[
          {"SourcePath":"C:\\src\\one.cfg","ImagePath":"first"},
          {"SourcePath":"two.cfg","ImagePath":"second"}]},
       "CustomProperties":{"Property":[
          {"name":"first","value":"cfg\\one.cfg"},{"name":"second","value":"two.cfg"}]}},
      {"UPI2":"A1"},
      {"UPI2":"A2"},
      null]}},
    {"BundleID":"B2","UPI2":"U2","Applications":{"Application":
      {"UPI2":"A3","CustomUserFiles":{"CustomUserFile":{"SourcePath":"three","ImagePath":"p"}},
       "CustomProperties":{"Property":{"name":"p","value":"/etc/three"}}}}}]})");

  EXPECT_EQ(impl.ParseBundles(document), 0);
  EXPECT_EQ(impl.bundles, (std::vector<BundleEntry>{{"B1", "U1"}, {"B2", "U2"}}));
  // Each UPI2 once, in byte order; an empty application gives the empty text.
  EXPECT_EQ(impl.bundleApplications, (Applications{{"B1", {"", "A1", "A2"}}, {"B2", {"A3"}}}));
  // ImagePath is a key, not a path: "first" selects the property of that name, whose value
  // cfg\one.cfg follows the bundle id to give B1\cfg\one.cfg. The third value already starts with
  // a slash, so no backslash is added and the result is B2/etc/three.
  EXPECT_EQ(impl.customUserFiles,
            (std::vector<CustomUserFile>{{u"C:\\src\\one.cfg", u"B1\\cfg\\one.cfg"},
                                         {u"two.cfg", u"B1\\two.cfg"},
                                         {u"three", u"B2/etc/three"}}));
  EXPECT_TRUE(log.entries().empty());
}

// A list that is absent, null or plain text is an error, not an empty list: the result is 1, one
// line of severity 4 is logged and both containers stay empty.
TEST_F(Bundles, MissingBundleListFailsAtOnce) {
  // JsonCpp keeps object members sorted by name, so in the sixth case A comes before Bundle
  // whatever the order of the text. The reader takes that first child for the list, and the good
  // Bundle after it does not help.
  const char* const cases[] = {
      R"({})",
      R"({"Collection":null})",
      R"({"Collection":{"URLRoot":"u"}})",
      R"({"Collection":{"Bundles":null}})",
      R"({"Collection":{"Bundles":"text only"}})",
      // The first-named child of Bundles is an empty element.
      R"({"Collection":{"Bundles":{"A":null,"Bundle":{"BundleID":"B"}}}})",
      // Names are exact: "bundles" is not the list.
      R"({"Collection":{"bundles":{"Bundle":{"BundleID":"B"}}}})",
  };
  for (const char* json : cases) {
    ManifestManagerImpl fresh;
    log.Clear();
    EXPECT_EQ(fresh.ParseBundles(JsonDocument(json)), 1) << json;
    EXPECT_EQ(log.entries(), (std::vector<LogEntry>{{4, "Failed to get bundles!", ""}})) << json;
    EXPECT_TRUE(fresh.bundles.empty()) << json;
    EXPECT_TRUE(fresh.bundleApplications.empty()) << json;
  }
}

// A missing, null or text Applications member counts as no selection: the result stays 0 and the
// map gets no key for B1, B2 or B3. An empty array in the same place is treated differently and
// fails its bundle.
TEST_F(Bundles, BundlesWithoutApplicationListAreListedQuietly) {
  const Json::Value document = Collection(R"("Bundles":{"Bundle":[
    null,
    {"BundleID":"B1","UPI2":"U1"},
    {"BundleID":"B2","UPI2":"U2","Applications":"text only"},
    {"BundleID":"B3","UPI2":"U3","Applications":null},
    {"Applications":{"Application":{"UPI2":"A0"}}}]})");

  EXPECT_EQ(impl.ParseBundles(document), 0);
  EXPECT_EQ(impl.bundles, (std::vector<BundleEntry>{
                              {"", ""}, {"B1", "U1"}, {"B2", "U2"}, {"B3", "U3"}, {"", ""}}));
  // The bundle without an id reads its applications under the empty id.
  EXPECT_EQ(impl.bundleApplications, (Applications{{"", {"A0"}}}));
  EXPECT_TRUE(log.entries().empty());
}

// A repeated Bundles element becomes an array, and the array itself is taken as the bundle list.
// Its elements have just a Bundle member, so BundleID, UPI2 and Applications are looked up one
// level too high and come out empty, while the result is still 0.
TEST_F(Bundles, TwoBundlesElementsAreTwoBundlesWithoutIds) {
  const Json::Value document = Collection(
      R"("Bundles":[{"Bundle":{"BundleID":"B1","Applications":{"Application":{"UPI2":"A"}}}},
                    {"Bundle":{"BundleID":"B2"}}])");
  EXPECT_EQ(impl.ParseBundles(document), 0);
  EXPECT_EQ(impl.bundles, (std::vector<BundleEntry>{{"", ""}, {"", ""}}));
  EXPECT_TRUE(impl.bundleApplications.empty());
}

// The set is assigned per id, not merged: A1 and A2 give way to A3. The third bundle has no
// application list and leaves A3 standing, while the bundle list keeps all three entries.
TEST_F(Bundles, LaterBundleOfTheSameIdReplacesTheWholeSet) {
  const Json::Value document = Collection(R"("Bundles":{"Bundle":[
    {"BundleID":"B","UPI2":"U1","Applications":{"Application":[{"UPI2":"A1"},{"UPI2":"A2"}]}},
    {"BundleID":"B","UPI2":"U2","Applications":{"Application":{"UPI2":"A3"}}},
    {"BundleID":"B","UPI2":"U3"}]})");
  EXPECT_EQ(impl.ParseBundles(document), 0);
  EXPECT_EQ(impl.bundles, (std::vector<BundleEntry>{{"B", "U1"}, {"B", "U2"}, {"B", "U3"}}));
  EXPECT_EQ(impl.bundleApplications, (Applications{{"B", {"A3"}}}));
}

TEST_F(Bundles, EmptyApplicationListFailsTheBundleAndReadingGoesOn) {
  // The seeded set shows that a failing bundle leaves the stored applications of its id alone.
  impl.bundleApplications["B1"] = {"earlier"};
  const Json::Value document = Collection(R"("Bundles":{"Bundle":[
    {"BundleID":"B1","UPI2":"U1","Applications":[]},
    {"BundleID":"B2","UPI2":"U2","Applications":{"Application":{"UPI2":"A2"}}}]})");
  // One failed bundle makes the result 1, but B2 is still read. B1 is listed too, since a bundle's
  // entry is added before its applications are looked at.
  EXPECT_EQ(impl.ParseBundles(document), 1);
  EXPECT_EQ(log.entries(), (std::vector<LogEntry>{{4, "Failed to get deployment state:", "B1"}}));
  EXPECT_EQ(impl.bundles, (std::vector<BundleEntry>{{"B1", "U1"}, {"B2", "U2"}}));
  EXPECT_EQ(impl.bundleApplications, (Applications{{"B1", {"earlier"}}, {"B2", {"A2"}}}));
}

// A2 has no properties and A3 has none named q, so the files of both fail. Their UPI2s stay in the
// application set, and the result stays 1 although B2 is read without error afterwards.
TEST_F(Bundles, FailingCustomUserFileNeverStopsTheLoop) {
  const Json::Value document = Collection(R"("Bundles":{"Bundle":[
    {"BundleID":"B1","UPI2":"U1","Applications":{"Application":[
      {"UPI2":"A1","CustomUserFiles":{"CustomUserFile":{"SourcePath":"s1","ImagePath":"p"}},
       "CustomProperties":{"Property":{"name":"p","value":"v1"}}},
      {"UPI2":"A2","CustomUserFiles":{"CustomUserFile":{"SourcePath":"s2","ImagePath":"p"}}},
      {"UPI2":"A3","CustomUserFiles":{"CustomUserFile":{"SourcePath":"s3","ImagePath":"q"}},
       "CustomProperties":{"Property":{"name":"p","value":"v3"}}}]}},
    {"BundleID":"B2","UPI2":"U2","Applications":{"Application":
      {"UPI2":"A4","CustomUserFiles":{"CustomUserFile":{"SourcePath":"s4","ImagePath":"p"}},
       "CustomProperties":{"Property":{"name":"p","value":"v4"}}}}}]})");

  EXPECT_EQ(impl.ParseBundles(document), 1);
  EXPECT_EQ(log.entries(),
            (std::vector<LogEntry>{{4, "Failed to parse custom use setting files:", "A2"},
                                   {4, "Failed to parse custom use setting files:", "A3"}}));
  EXPECT_EQ(impl.bundles, (std::vector<BundleEntry>{{"B1", "U1"}, {"B2", "U2"}}));
  EXPECT_EQ(impl.bundleApplications, (Applications{{"B1", {"A1", "A2", "A3"}}, {"B2", {"A4"}}}));
  EXPECT_EQ(impl.customUserFiles,
            (std::vector<CustomUserFile>{{u"s1", u"B1\\v1"}, {u"s4", u"B2\\v4"}}));
}

TEST_F(Bundles, CustomUserFilesOfOneApplication) {
  // The application object goes straight to ParseCustomUserFiles with the bundle id B. The files
  // column is what the list holds afterwards, also for rows whose result is 1.
  struct Case {
    const char* name;
    const char* application;
    int result;
    std::vector<CustomUserFile> files;
  };
  // Names are compared exactly, so the key P misses the property p and reading stops there: s1 is
  // kept and s3 is not reached. The last row leaves the raw string for "\x80" because escapes are
  // not processed inside raw strings.
  const Case cases[] = {
      {"empty list without properties", R"({"UPI2":"A","CustomUserFiles":null})", 0, {}},
      {"no properties",
       R"({"CustomUserFiles":{"F":[{"SourcePath":"s1","ImagePath":"p"},
                                   {"SourcePath":"s2","ImagePath":"p"}]}})",
       1,
       {}},
      {"empty properties element",
       R"({"CustomUserFiles":{"F":{"SourcePath":"s","ImagePath":"p"}},"CustomProperties":null})",
       1,
       {}},
      {"no property of that name; earlier files stay, later ones are not read",
       R"({"CustomUserFiles":{"F":[{"SourcePath":"s1","ImagePath":"p"},
                                   {"SourcePath":"s2","ImagePath":"P"},
                                   {"SourcePath":"s3","ImagePath":"p"}]},
           "CustomProperties":{"Property":{"name":"p","value":"v"}}})",
       1,
       {{u"s1", u"B\\v"}}},
      {"the last property of the name wins",
       R"({"CustomUserFiles":{"F":{"SourcePath":"s","ImagePath":"p"}},
           "CustomProperties":{"Property":[{"name":"p","value":"one"},{"name":"q","value":"x"},
                                          {"name":"p","value":"two"}]}})",
       0,
       {{u"s", u"B\\two"}}},
      {"a later match with an empty value fails the file",
       R"({"CustomUserFiles":{"F":{"SourcePath":"s","ImagePath":"p"}},
           "CustomProperties":{"Property":[{"name":"p","value":"one"},{"name":"p"}]}})",
       1,
       {}},
      {"an empty key matches a property without name",
       R"({"CustomUserFiles":{"F":{"SourcePath":"s"}},
           "CustomProperties":{"Property":[{"value":"v"},{"name":"p","value":"w"}]}})",
       0,
       {{u"s", u"B\\v"}}},
      {"an empty source path is taken as it is",
       R"({"CustomUserFiles":{"F":{"ImagePath":"p"}},
           "CustomProperties":{"Property":{"name":"p","value":"v"}}})",
       0,
       {{u"", u"B\\v"}}},
      {"a source path that is not UTF-8 is taken as the empty text",
       R"({"CustomUserFiles":{"F":[{"SourcePath":"ok","ImagePath":"p"},
                                   {"SourcePath":"bad)"
       "\x80"
       R"(","ImagePath":"p"}]},
           "CustomProperties":{"Property":{"name":"p","value":"v"}}})",
       0,
       {{u"ok", u"B\\v"}, {u"", u"B\\v"}}},
  };
  for (const Case& c : cases) {
    ManifestManagerImpl fresh;
    const Json::Value application = JsonDocument(c.application);
    EXPECT_EQ(fresh.ParseCustomUserFiles("B", application), c.result) << c.name;
    EXPECT_EQ(fresh.customUserFiles, c.files) << c.name;
  }
  EXPECT_TRUE(log.entries().empty());  // the caller logs
}

TEST_F(Bundles, ImagePathJoinsBundleIdAndValueThroughTheCodePage) {
  struct Case {
    std::string bundleId;
    std::string value;
    std::u16string imagePath;
  };
  // A backslash goes between id and value unless the id is empty or ends in a slash, backslash or
  // colon, or the value starts with a separator: B and a\b.txt give B\a\b.txt, but C: and a give
  // C:a. Nothing is normalised, so .. steps stay, and C:\abs does not replace the id in front of
  // it.
  const Case cases[] = {
      {"B", "a\\b.txt", u"B\\a\\b.txt"},
      {"B", "\\a", u"B\\a"},
      {"B", "/a", u"B/a"},
      {"B\\", "a", u"B\\a"},
      {"B/", "a", u"B/a"},
      {"C:", "a", u"C:a"},
      {"", "a/b", u"a/b"},
      {"B", "..\\..\\x", u"B\\..\\..\\x"},
      {"B", "C:\\abs", u"B\\C:\\abs"},
      // Windows-1252, not UTF-8: E9 is e acute, C3 A9 are two characters.
      {"\xE9", "\xC3\xA9", u"\u00E9\\\u00C3\u00A9"},
      {"\x80", "x", u"\u20AC\\x"},
  };
  for (const Case& c : cases) {
    ManifestManagerImpl fresh;
    Json::Value application;
    application["CustomUserFiles"]["CustomUserFile"]["SourcePath"] = "\xC3\xA9.cfg";
    application["CustomUserFiles"]["CustomUserFile"]["ImagePath"] = "p";
    application["CustomProperties"]["Property"]["name"] = "p";
    application["CustomProperties"]["Property"]["value"] = c.value;
    EXPECT_EQ(fresh.ParseCustomUserFiles(c.bundleId, application), 0) << c.bundleId << c.value;
    // The source path, unlike the image path, is UTF-8.
    EXPECT_EQ(fresh.customUserFiles, (std::vector<CustomUserFile>{{u"\u00E9.cfg", c.imagePath}}))
        << c.bundleId << " + " << c.value;
  }
}

// JsonCpp raises when an object or array is asked for as text, or when a string is searched for
// members. ParseBundles lets the error out, and the collection load is what turns it into a log
// line. The expected words are the library's own.
TEST_F(Bundles, MemberThatIsNotTextEndsTheReadAndKeepsWhatWasRead) {
  struct Case {
    const char* bundles;
    const char* error;
    std::vector<BundleEntry> kept;
  };
  // A bundle is listed once both its id and its UPI2 have been read. The bad UPI2 of the second
  // row therefore leaves nothing, while errors inside Applications come later and leave B1 in the
  // list.
  const Case cases[] = {
      {R"({"Bundle":[{"BundleID":"B1"},{"BundleID":{"id":"x"}}]})",
       "Type is not convertible to string",
       {{"B1", ""}}},
      {R"({"Bundle":[{"BundleID":"B1","UPI2":["a","b"]}]})",
       "Type is not convertible to string",
       {}},
      {R"({"Bundle":{"BundleID":"B1","Applications":{"Application":["A1","A2"]}}})",
       "in Json::Value::find(key, end, found): requires objectValue or nullValue",
       {{"B1", ""}}},
      {R"({"Bundle":["B1","B2"]})",
       "in Json::Value::find(key, end, found): requires objectValue or nullValue",
       {}},
      {R"({"Bundle":{"BundleID":"B1","Applications":{"Application":{"UPI2":"A",
           "CustomUserFiles":{"F":{"SourcePath":"s","ImagePath":{"a":"b"}}}}}}})",
       "Type is not convertible to string",
       {{"B1", ""}}},
  };
  for (const Case& c : cases) {
    ManifestManagerImpl fresh;
    const Json::Value document = Collection(std::string(R"("Bundles":)") + c.bundles);
    EXPECT_EQ(ErrorTextOf([&] { fresh.ParseBundles(document); }), c.error) << c.bundles;
    EXPECT_EQ(fresh.bundles, c.kept) << c.bundles;
  }
}

// Nothing is cleared between reads, so the two vectors double. The map does not grow, because the
// same id is given the same set again.
TEST_F(Bundles, SecondReadAppendsAgain) {
  const Json::Value document = Collection(R"("Bundles":{"Bundle":
    {"BundleID":"B","UPI2":"U","Applications":{"Application":
      {"UPI2":"A","CustomUserFiles":{"CustomUserFile":{"SourcePath":"s","ImagePath":"p"}},
       "CustomProperties":{"Property":{"name":"p","value":"v"}}}}}})");
  EXPECT_EQ(impl.ParseBundles(document), 0);
  EXPECT_EQ(impl.ParseBundles(document), 0);
  EXPECT_EQ(impl.bundles, (std::vector<BundleEntry>{{"B", "U"}, {"B", "U"}}));
  EXPECT_EQ(impl.customUserFiles, (std::vector<CustomUserFile>{{u"s", u"B\\v"}, {u"s", u"B\\v"}}));
  EXPECT_EQ(impl.bundleApplications, (Applications{{"B", {"A"}}}));
}

}  // namespace
