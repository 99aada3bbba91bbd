// The XML file list: the files registered, and the manifests that bundle
// extensions remove or replace, which the question reads from the collection
// folder. First from models filled as a load leaves them, then after loads
// of whole collections.
#include <gtest/gtest.h>
#include <json/value.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "ManifestManager.h"
#include "collection/AnswerBuffer.h"
#include "collection/ManifestManagerImpl.h"
#include "convert/TextEncoding.h"
#include "convert/XmlFileLoader.h"
#include "support/CollectionFolder.h"
#include "support/ErrorText.h"
#include "support/JsonDocument.h"
#include "support/LogCapture.h"

namespace {

// What one question gave the host. The handedOut flag is kept apart from the text because an empty
// buffer and no buffer would both leave the text empty.
struct Answer {
  KVR::Status status;
  bool handedOut;
  std::string text;
};

// Asks for the list and releases what was handed out. When nothing is, the
// host's own deleter must be left in place.
Answer Ask(ManifestManagerImpl& impl) {
  char* text = nullptr;
  // A lambda's closure type is not a function pointer type, so target<void (*)(void*)>() on this
  // placeholder gives null. It becomes non-null once the call stores a plain function, and that is
  // how the two checks below tell a replaced deleter from an untouched one.
  BufferDeleter deleter = [](void*) {};
  // Braced initializers are evaluated from left to right, so GetXmlFiles has already run when text
  // is compared with null. With parentheses in a function call that order would not hold.
  Answer answer{impl.GetXmlFiles(&text, &deleter), text != nullptr, ""};
  if (text != nullptr) {
    // The copy must come before the deleter runs, since the buffer is gone afterwards.
    answer.text = text;
    EXPECT_NE(deleter.target<void (*)(void*)>(), nullptr);
    deleter(text);
  } else {
    EXPECT_EQ(deleter.target<void (*)(void*)>(), nullptr) << "the host's deleter was replaced";
  }
  return answer;
}

using Reference = std::pair<std::string, std::string>;  // "upi2", "path"

// A manifest with its own UPI2 whose child list holds the references.
std::string Document(const std::string& root, const std::string& upi2,
                     const std::vector<Reference>& references = {}) {
  // The list name follows the root: "Bundle" gives "Applications", "Application" gives "Packages",
  // and every other root, such as "Package" or "Feature", gives "Dependencies". The walk looks for
  // children under the same names, so a reference put in another list would not be followed.
  const std::string list = root == "Bundle"        ? "Applications"
                           : root == "Application" ? "Packages"
                                                   : "Dependencies";
  std::vector<std::string> items;
  for (const Reference& reference : references)
    items.push_back(Item({{"upi2", reference.first}, {"path", reference.second}}));
  return Manifest(root, "UPI2=\"" + upi2 + "\"", List(list, items));
}

// A manifest for the walk alone, which reads no identity.
std::string Referring(const std::string& root, const std::vector<Reference>& references = {}) {
  // The walk registers a manifest under the UPI2 of the reference that led to it. The fixed
  // "ignored" therefore must not turn up as a key in any expected registration.
  return Document(root, "ignored", references);
}

// The "XmlPath" texts of an answer, in order.
std::vector<std::string> Listed(const std::string& answer) {
  std::vector<std::string> paths;
  if (answer.empty()) return paths;
  for (const Json::Value& entry : JsonDocument(answer)) {
    // An entry holds its path and nothing else; a second member, such as the key, would fail here.
    EXPECT_EQ(entry.size(), 1u) << answer;
    paths.push_back(entry["XmlPath"].asString());
  }
  return paths;
}

// Asks for the list and expects success with exactly these registrations
// ("key path" lines) and their paths listed in the same order.
void ExpectListed(CollectionFolder& collection, const std::vector<std::string>& registered) {
  // The question comes first because it is the walk that adds the removed and replaced manifests
  // to xmlFiles. Read before this call, the map would show only what the load or the test put
  // there.
  const Answer answer = Ask(collection.impl);
  EXPECT_EQ(answer.status, KVR::Status::Success);
  EXPECT_TRUE(answer.handedOut);
  EXPECT_EQ(XmlFileLines(collection.impl.xmlFiles), registered);
  std::vector<std::string> paths;
  // The path starts after the first space: "App B1\g\apps\app.xml" gives "B1\g\apps\app.xml". Keys
  // in these tests must therefore hold no space, while a path could.
  for (const std::string& line : registered) paths.push_back(line.substr(line.find(' ') + 1));
  EXPECT_EQ(Listed(answer.text), paths);
}

// Expects failure with nothing handed out and this one message.
void ExpectFailure(CollectionFolder& collection, const LogCapture& log, const LogEntry& message) {
  const Answer answer = Ask(collection.impl);
  EXPECT_EQ(answer.status, KVR::Status::Failure);
  EXPECT_FALSE(answer.handedOut);
  // The whole log is compared, so a test that logged anything earlier has to clear it before
  // calling this.
  EXPECT_EQ(log.entries(), std::vector<LogEntry>{message});
}

TEST(XmlFileList, RegisteredPathsByKeyThenPathWithoutReadingAFile) {
  LogCapture log;
  CollectionFolder collection;
  // Neither the keys nor the paths are given in order. The answer sorts keys by byte, "B",
  // "B1/setup_ext.xml", "Deployment", "a", "b", so upper case comes before lower case, and under
  // "a" the paths come out as A.xml, a.xml, z.xml.
  collection.impl.xmlFiles = {
      {"b", {u"B1\\b.xml", u"B1\\\u00e9.xml"}},
      {"B1/setup_ext.xml", {u"B1\\setup_ext.xml"}},
      {"Deployment", {u"Collection.xml"}},
      {"a", {u"B1\\z.xml", u"B1\\a.xml", u"B1\\A.xml"}},
      {"B", {u"B1\\b.xml"}},
  };
  // With no removed or replaced items there is nothing to walk, so the question must leave the map
  // as it was.
  const XmlFileMap before = collection.impl.xmlFiles;
  // None of these files exists: nothing is read or tested.
  const Answer answer = Ask(collection.impl);
  EXPECT_EQ(answer.status, KVR::Status::Success);
  EXPECT_EQ(answer.text,
            R"([{"XmlPath":"B1\\b.xml"},{"XmlPath":"B1\\setup_ext.xml"},)"
            R"({"XmlPath":"Collection.xml"},)"
            R"({"XmlPath":"B1\\A.xml"},{"XmlPath":"B1\\a.xml"},{"XmlPath":"B1\\z.xml"},)"
            R"({"XmlPath":"B1\\b.xml"},{"XmlPath":"B1\\\u00e9.xml"}])");
  EXPECT_EQ(collection.impl.xmlFiles, before);
  EXPECT_TRUE(log.entries().empty());
}

TEST(XmlFileList, RemovedApplicationIsListedWithTheManifestsItNames) {
  LogCapture log;
  CollectionFolder collection;
  // The outer key is the item's UPI2 and the inner one the bundle id; the value holds group and
  // path. Joined they give B1\g\apps\app.xml, the first file of the walk.
  collection.impl.removedItems["App"]["B1"] = {"g", u"apps\\app.xml"};
  // References resolve below the bundle folder and the item's group, not
  // below the folder of the manifest that holds them.
  collection.Write("B1/g/apps/app.xml",
                   Referring("Application", {{"P1", "p1.xml"}, {"P2", "pkgs\\p2.xml"}}));
  collection.Write("B1/g/p1.xml", Referring("Package", {{"D1", "d1.xml"}}));
  // P1 is named a second time here, by P2 as well as by App. It is still registered once, since
  // key and path are both the same.
  collection.Write("B1/g/pkgs/p2.xml", Referring("Package", {{"P1", "p1.xml"}, {"D2", "d2.xml"}}));
  collection.Write("B1/g/d1.xml", "<Package/>");
  // Registered by the load under the key of its reference: not read again.
  collection.impl.xmlFiles["D2"] = {u"B1\\g\\d2.xml"};
  collection.Write("B1/g/d2.xml", "<broken");

  // Had p1.xml been looked up beside app.xml, the walk would have asked for B1\g\apps\p1.xml,
  // which does not exist, and failed. D2 stands in the list although its file is broken, because a
  // registered pair of key and path is not opened.
  ExpectListed(collection, {"App B1\\g\\apps\\app.xml", "D1 B1\\g\\d1.xml", "D2 B1\\g\\d2.xml",
                            "P1 B1\\g\\p1.xml", "P2 B1\\g\\pkgs\\p2.xml"});
  EXPECT_TRUE(log.entries().empty());
}

TEST(XmlFileList, ReplacedManifestIsReadWhereItWasReferenced) {
  LogCapture log;
  CollectionFolder collection;
  // The first three values describe the replacement, the last two the group and path of the
  // manifest it replaces. Only B1\g\old.xml is written, so a walk that tried the replacement would
  // end in "File not found".
  collection.impl.replacedItems["Old"]["B1"] = {"New", "src", u"new.xml", "g", u"old.xml"};
  // Any other root walks its "Dependencies".
  collection.Write("B1/g/old.xml", Referring("Feature", {{"D", "d.xml"}}));
  collection.Write("B1/g/d.xml", "<Package/>");
  // The replacement is no part of the walk.
  ExpectListed(collection, {"D B1\\g\\d.xml", "Old B1\\g\\old.xml"});
  EXPECT_TRUE(log.entries().empty());
}

TEST(XmlFileList, ManifestReachedUnderAnotherUpi2IsListedTwice) {
  LogCapture log;
  CollectionFolder collection;
  // A manifest counts as registered only when key and path both match. P1 with B1\p1.xml does not
  // cover P1alias with the same path, so p1.xml is opened again and D is found through it.
  collection.impl.xmlFiles["P1"] = {u"B1\\p1.xml"};
  collection.impl.removedItems["App"]["B1"] = {"", u"app.xml"};
  collection.Write("B1/app.xml", Referring("Application", {{"P1alias", "p1.xml"}}));
  collection.Write("B1/p1.xml", Referring("Package", {{"D", "d.xml"}}));
  collection.Write("B1/d.xml", "<Package/>");
  // Read again under the other key, and its children walked.
  ExpectListed(collection,
               {"App B1\\app.xml", "D B1\\d.xml", "P1 B1\\p1.xml", "P1alias B1\\p1.xml"});
  EXPECT_TRUE(log.entries().empty());
}

TEST(XmlFileList, RemovedItemsAreWalkedBeforeReplacedOnesEachInKeyOrder) {
  LogCapture log;
  CollectionFolder collection;
  // B2 is put in before B1, yet the failures below name B1 first: the order comes from the map's
  // keys and not from insertion.
  collection.impl.removedItems["Z"]["B2"] = {"", u"z2.xml"};
  collection.impl.removedItems["Z"]["B1"] = {"", u"z1.xml"};
  // "A" sorts before "Z" but is walked last, because the replaced items wait until the removed
  // ones are done.
  collection.impl.replacedItems["A"]["B1"] = {"N", "", u"n.xml", "", u"a.xml"};
  // The first walk that fails names its item; each file put in place moves
  // the failure on to the next item.
  ExpectFailure(collection, log, {4, "File not found: Z " + collection.Shown("B1\\z1.xml"), ""});
  // ExpectFailure compares the full log, so the message of the previous round has to go before the
  // next question.
  log.Clear();
  collection.Write("B1/z1.xml", "<Package/>");
  ExpectFailure(collection, log, {4, "File not found: Z " + collection.Shown("B2\\z2.xml"), ""});
  log.Clear();
  collection.Write("B2/z2.xml", "<Package/>");
  ExpectFailure(collection, log, {4, "File not found: A " + collection.Shown("B1\\a.xml"), ""});
  log.Clear();
  collection.Write("B1/a.xml", "<Package/>");
  // The list is in key order whatever the order of the walk, so A comes first here although it was
  // the last item to be read.
  ExpectListed(collection, {"A B1\\a.xml", "Z B1\\z1.xml", "Z B2\\z2.xml"});
}

TEST(XmlFileList, FileMissingAtQuestionTimeFailsAndKeepsWhatWasRegistered) {
  LogCapture log;
  CollectionFolder collection;
  collection.impl.xmlFiles["Deployment"] = {u"Collection.xml"};
  collection.impl.removedItems["App"]["B1"] = {"", u"app.xml"};
  // P3 exists but follows the missing P2, which shows whether the walk stops at the first failure
  // or goes on with the remaining references.
  collection.Write("B1/app.xml", Referring("Application",
                                           {{"P1", "p1.xml"}, {"P2", "p2.xml"}, {"P3", "p3.xml"}}));
  collection.Write("B1/p1.xml", "<Package/>");
  collection.Write("B1/p3.xml", "<Package/>");
  // App is registered before its children are visited and P1 before P2 is tried, so both survive
  // the failure. P2 itself is not registered, because its file was never found.
  ExpectFailure(collection, log, {4, "File not found: P2 " + collection.Shown("B1\\p2.xml"), ""});
  // The walk ended at the missing file: what came before it stays.
  EXPECT_EQ(
      XmlFileLines(collection.impl.xmlFiles),
      (std::vector<std::string>{"App B1\\app.xml", "Deployment Collection.xml", "P1 B1\\p1.xml"}));
}

TEST(XmlFileList, SecondCallGivesTheSameAnswerWithoutReadingAgain) {
  LogCapture log;
  CollectionFolder collection;
  collection.impl.removedItems["App"]["B1"] = {"", u"app.xml"};
  collection.impl.replacedItems["Old"]["B1"] = {"New", "", u"new.xml", "", u"old.xml"};
  collection.Write("B1/app.xml", Referring("Application", {{"P1", "p1.xml"}}));
  collection.Write("B1/p1.xml", "<Package/>");
  collection.Write("B1/old.xml", "<Package/>");
  const Answer first = Ask(collection.impl);
  ASSERT_EQ(first.status, KVR::Status::Success);
  // The replaced item "Old" sorts between "App" and "P1", so its path stands in the middle
  // although it was walked after both.
  EXPECT_EQ(Listed(first.text),
            (std::vector<std::string>{"B1\\app.xml", "B1\\old.xml", "B1\\p1.xml"}));

  // Files that would fail or name more if they were read again.
  for (const char* file : {"B1/app.xml", "B1/old.xml"})
    collection.Write(file, Referring("Application", {{"More", "more.xml"}}));
  // App, Old and P1 are all registered now. Opening P1 again would fail the conversion, and
  // opening either of the other two would lead to more.xml, which does not exist.
  collection.Write("B1/p1.xml", "<broken");
  const Answer second = Ask(collection.impl);
  EXPECT_EQ(second.status, KVR::Status::Success);
  // The texts are compared as a whole, so order and escaping must repeat as well as the set of
  // paths.
  EXPECT_EQ(second.text, first.text);
  EXPECT_TRUE(log.entries().empty());
}

TEST(XmlFileList, FailingWalks) {
  LogCapture log;
  // The cases fall into two groups. When no file is found, the item is not registered; when a file
  // is found but cannot be converted or lacks its required child list, it stays registered,
  // because registration comes before reading.
  const struct {
    const char* name;
    const char* group;
    std::u16string path;
    // Name and content of each file to write. For a conversion failure the first one must be the
    // broken manifest, since the expected detail is taken from it.
    std::vector<std::pair<std::string, std::string>> files;
    std::string message;  // a "File not found: " path is below the folder
    std::string detail;   // for a conversion failure, the loader's text
    std::vector<std::string> registered;
  } cases[] = {
      // No reference named the item: the bundle folder itself is tried.
      {"item never referenced",
       "",
       u"",
       {{"B1/setup.xml", "<Bundle/>"}},
       "File not found: X B1",
       "",
       {}},
      {"path names a folder",
       "g",
       u"sub",
       {{"B1/g/sub/a.xml", "<Package/>"}},
       "File not found: X B1\\g\\sub",
       "",
       {}},
      {"not convertible",
       "",
       u"x.xml",
       {{"B1/x.xml", "<Application>"}},
       "Failed to convert XML to JSON:",
       "",
       {"X B1\\x.xml"}},
      {"bundle without applications",
       "",
       u"x.xml",
       {{"B1/x.xml", "<Bundle><Dependencies/></Bundle>"}},
       "Invalid manifest:",
       "Applications",
       {"X B1\\x.xml"}},
      {"application without packages",
       "",
       u"x.xml",
       {{"B1/x.xml", "<Application/>"}},
       "Invalid manifest:",
       "Packages",
       {"X B1\\x.xml"}},
      // A path that is not UTF-8 reads as the empty path.
      {"child path not UTF-8",
       "g",
       u"x.xml",
       {{"B1/g/x.xml", Referring("Application", {{"C", "\xff.xml"}})}},
       "File not found: C B1\\g",
       "",
       {"X B1\\g\\x.xml"}},
  };
  for (const auto& c : cases) {
    // Each case gets a folder and a model of its own, so files and registrations of one case
    // cannot satisfy the next.
    CollectionFolder collection;
    collection.impl.removedItems["X"]["B1"] = {c.group, c.path};
    for (const auto& file : c.files) collection.Write(file.first, file.second);
    std::string message = c.message;
    std::string detail = c.detail;
    if (message.rfind("File not found: ", 0) == 0) {
      // The search starts behind the 16 characters of the prefix and finds the space that ends the
      // key. In "File not found: X B1" the key X is at 16 and the space at 17, so place is 18 and
      // the rest is "B1". A key with a space would break this.
      const std::size_t place = message.find(' ', std::string("File not found: ").size()) + 1;
      message = message.substr(0, place) + collection.Shown(message.substr(place));
    } else if (message == "Failed to convert XML to JSON:") {
      Json::Value document;
      // The loader is run directly on the same file to obtain its error text, so the expected
      // detail follows the loader's wording. It has to fail here, or the case would compare
      // against a detail that means nothing.
      ASSERT_NE(LoadXmlFileAsJson(Utf8ToUtf16(collection.dir / c.files[0].first), document, detail),
                0);
    }
    // Removes the entries of the previous case, so that the comparison below sees the one message
    // of this question.
    log.Clear();
    const Answer answer = Ask(collection.impl);
    EXPECT_EQ(answer.status, KVR::Status::Failure) << c.name;
    EXPECT_FALSE(answer.handedOut) << c.name;
    EXPECT_EQ(log.entries(), (std::vector<LogEntry>{{4, message, detail}})) << c.name;
    EXPECT_EQ(XmlFileLines(collection.impl.xmlFiles), c.registered) << c.name;
  }
}

TEST(XmlFileList, ChildListYieldingNoReferenceEndsTheWalkWhateverTheRoot) {
  LogCapture log;
  // These are the counterpart of the failing walks: a bundle or application must have its child
  // list, but the list may be empty or hold only text. Other roots may lack the list altogether.
  const struct {
    const char* name;
    const char* content;
  } cases[] = {
      {"bundle with an empty list", "<Bundle><Applications/></Bundle>"},
      {"application with a text list", "<Application><Packages>text</Packages></Application>"},
      {"other root without a list", "<Feature/>"},
      {"no root element", ""},
      {"one reference holding only text",
       "<Package><Dependencies><Item>p.xml</Item></Dependencies></Package>"},
  };
  for (const auto& c : cases) {
    CollectionFolder collection;
    collection.impl.removedItems["X"]["B1"] = {"", u"x.xml"};
    collection.Write("B1/x.xml", c.content);
    // ExpectListed reports its failures from its own lines, so the trace is what tells which case
    // was running.
    SCOPED_TRACE(c.name);
    ExpectListed(collection, {"X B1\\x.xml"});
  }
  // The log is not cleared between cases, so this covers all of them at once.
  EXPECT_TRUE(log.entries().empty());
}

TEST(XmlFileList, SeparatorsInBundleIdsGroupsAndPaths) {
  LogCapture log;
  // A backslash is put between two parts only where neither side brings a separator: "g" and
  // "app.xml" give g\app.xml, while "g\" and "app.xml" do not get a second one. A slash that is
  // already there is kept, as in "g" and "/app.xml", which give g/app.xml.
  const struct {
    const char* bundleId;
    const char* group;  // code page 1252
    const char* path;   // UTF-8
    const char* file;   // native, below the folder
    const char* registered;
  } cases[] = {
      {"B1", "g\\", "app.xml", "B1/g/app.xml", "B1\\g\\app.xml"},
      {"B1", "g/", "app.xml", "B1/g/app.xml", "B1\\g/app.xml"},
      {"B1", "\\g", "app.xml", "B1/g/app.xml", "B1\\g\\app.xml"},
      {"B1", "g", "\\app.xml", "B1/g/app.xml", "B1\\g\\app.xml"},
      {"B1", "g", "/app.xml", "B1/g/app.xml", "B1\\g/app.xml"},
      {"B1", "", "sub\\app.xml", "B1/sub/app.xml", "B1\\sub\\app.xml"},
      {"B1", "g\\h", "app.xml", "B1/g/h/app.xml", "B1\\g\\h\\app.xml"},
      // The walk joins the bundle id itself: a leading separator stays.
      {"\\B1", "", "app.xml", "B1/app.xml", "\\B1\\app.xml"},
      {"B1", "\xe9", "\xc3\xa9.xml", "B1/\xc3\xa9/\xc3\xa9.xml", "B1\\\xc3\xa9\\\xc3\xa9.xml"},
  };
  for (const auto& c : cases) {
    CollectionFolder collection;
    // The group stays in code page bytes while the path becomes UTF-16. In the last case the byte
    // 0xE9 and the UTF-8 pair 0xC3 0xA9 must therefore end up as the same letter in the registered
    // path.
    collection.impl.removedItems["X"][c.bundleId] = {c.group, Utf8ToUtf16(c.path)};
    // The file is written under its native name and must be found through the joined path, with
    // its backslashes or mixed separators.
    collection.Write(c.file, "<Package/>");
    SCOPED_TRACE(std::string(c.bundleId) + " " + c.group + " " + c.path);
    ExpectListed(collection, {std::string("X ") + c.registered});
  }
  EXPECT_TRUE(log.entries().empty());
}

TEST(XmlFileList, CycleOfReferencesEndsAtTheRegisteredManifest) {
  LogCapture log;
  CollectionFolder collection;
  // The walk reads App, P1 and P2. Of P2's references the first three are registered already; P1b
  // is a new key, so p1.xml is read again, and the P2 it names is registered. Each read adds a new
  // pair of key and path, which is why a cycle ends.
  collection.impl.removedItems["App"]["B1"] = {"", u"app.xml"};
  collection.Write("B1/app.xml", Referring("Application", {{"P1", "p1.xml"}}));
  collection.Write("B1/p1.xml", Referring("Package", {{"P2", "p2.xml"}}));
  // Back to its parent, to itself, to the top, and to its parent under
  // another key, which is read once more and then ends at this one.
  collection.Write(
      "B1/p2.xml",
      Referring("Package",
                {{"P1", "p1.xml"}, {"P2", "p2.xml"}, {"App", "app.xml"}, {"P1b", "p1.xml"}}));
  ExpectListed(collection, {"App B1\\app.xml", "P1 B1\\p1.xml", "P1b B1\\p1.xml", "P2 B1\\p2.xml"});
  EXPECT_TRUE(log.entries().empty());
}

TEST(XmlFileList, ChainAsLongAsTheCollectionHasFiles) {
  LogCapture log;
  CollectionFolder collection;
  const int length = 5000;
  // Zero padding makes the byte order of the keys equal the order of the numbers: 7 becomes
  // "M00007" and 4999 becomes "M04999". Without it "M10" would sort before "M2", and the list
  // built below would not match the map. Numbers may have at most five digits, as the unsigned
  // subtraction would wrap beyond that.
  const auto name = [](int i) {
    std::string digits = std::to_string(i);
    return "M" + std::string(5 - digits.size(), '0') + digits;
  };
  std::vector<std::string> registered;
  for (int i = 0; i < length; ++i) {
    // Every file names the next one and the last names none, so the walk must go 5000 manifests
    // deep before it ends.
    collection.Write("B1/" + name(i) + ".xml",
                     i + 1 < length ? Referring("Package", {{name(i + 1), name(i + 1) + ".xml"}})
                                    : Referring("Package"));
    registered.push_back(name(i) + " B1\\" + name(i) + ".xml");
  }
  // Only the first manifest is an item; the other 4999 can be reached solely through the
  // references.
  collection.impl.removedItems[name(0)]["B1"] = {"", Utf8ToUtf16(name(0) + ".xml")};
  ExpectListed(collection, registered);
  EXPECT_TRUE(log.entries().empty());
}

TEST(XmlFileList, ReferenceThatCannotBeReadAsTextRaises) {
  LogCapture log;
  // Unlike the failing walks, these raise a JSON error out of GetXmlFiles and log nothing. The
  // last case differs from a single reference holding only text, which yields no reference and
  // ends the walk quietly.
  const struct {
    const char* name;
    const char* content;
    const char* error;
  } cases[] = {
      {"upi2 with an attribute",
       "<Package><Dependencies><Item path=\"p.xml\"><upi2 a=\"1\">P</upi2></Item>"
       "</Dependencies></Package>",
       kNotTextError},
      {"path with a child element",
       "<Package><Dependencies><Item upi2=\"P\"><path><x/></path></Item>"
       "</Dependencies></Package>",
       kNotTextError},
      {"root element holding only text", "<Package>text</Package>", kNotAnObjectError},
      {"two references holding only text",
       "<Package><Dependencies><Item>a</Item><Item>b</Item></Dependencies></Package>",
       kNotAnObjectError},
  };
  for (const auto& c : cases) {
    CollectionFolder collection;
    collection.impl.removedItems["X"]["B1"] = {"", u"x.xml"};
    collection.Write("B1/x.xml", c.content);
    char* text = nullptr;
    // An empty deleter is enough here: nothing may be handed out, so there is nothing to release.
    BufferDeleter deleter;
    EXPECT_EQ(ErrorTextOf<Json::LogicError>([&] { collection.impl.GetXmlFiles(&text, &deleter); }),
              c.error)
        << c.name;
    EXPECT_EQ(text, nullptr) << c.name;
    // The manifest was registered before its references were read, so it remains in the map after
    // the exception.
    EXPECT_EQ(XmlFileLines(collection.impl.xmlFiles), std::vector<std::string>{"X B1\\x.xml"})
        << c.name;
  }
  EXPECT_TRUE(log.entries().empty());
}

// A collection file whose bundles (id, UPI2) each select the application
// "App1".
std::string CollectionXml(const std::vector<std::pair<std::string, std::string>>& bundles) {
  // The ids go into the attributes without escaping, so callers must pass values free of quotes,
  // ampersands and angle brackets. A backslash, as in "\B2", is fine.
  std::string xml =
      "<Collection><Identity UPI2=\"Deployment\" Name=\"D\"/>"
      "<URLRoot>http://example.test/</URLRoot><Bundles>";
  for (const auto& bundle : bundles) {
    xml += "<Bundle BundleID=\"" + bundle.first + "\" UPI2=\"" + bundle.second +
           "\"><Applications><Application UPI2=\"App1\"/></Applications></Bundle>";
  }
  return xml + "</Bundles></Collection>";
}

// A bundle extension with the given sections' XML.
std::string Extension(const std::string& sections) {
  return "<BundleExtension>" + sections + "</BundleExtension>";
}

// Loads the folder's "Collection.xml" into the model.
KVR::Status Load(CollectionFolder& collection) {
  // The temporary path lives until the end of the full expression, so the pointer stays valid for
  // the whole call.
  return collection.impl.LoadCollectionXml((collection.dir / "Collection.xml").c_str());
}

// Writes a file that fails to convert over each of these, so that any read
// of them shows.
void Spoil(const CollectionFolder& collection, const std::vector<std::string>& files) {
  for (const std::string& file : files) collection.Write(file, "<spoilt");
}

TEST(XmlFileListAfterLoad, WithoutExtensionsListsExactlyWhatTheLoadRead) {
  LogCapture log;
  CollectionFolder collection;
  collection.Write("Collection.xml", CollectionXml({{"B1", "BU1"}, {"B2", "BU2"}}));
  collection.Write("B1/setup.xml", Document("Bundle", "BU1", {{"App1", "app1.xml"}}));
  collection.Write("B1/app1.xml",
                   Document("Application", "App1", {{"P1", "p1.xml"}, {"P2", "sub\\p2.xml"}}));
  collection.Write("B1/p1.xml", Document("Package", "P1"));
  // P2 lies in the folder sub but names P1 as "p1.xml", because a load resolves references below
  // the bundle folder just as the question does.
  collection.Write("B1/sub/p2.xml", Document("Package", "P2", {{"P1", "p1.xml"}}));
  collection.Write("B2/setup.xml", Document("Bundle", "BU2", {{"App1", "app1.xml"}}));
  collection.Write("B2/app1.xml", Document("Application", "App1", {{"P1", "p1.xml"}}));
  collection.Write("B2/p1.xml", Document("Package", "P1"));
  // Nothing after a failed load would mean much, so the test stops here and prints the problems
  // that were logged.
  ASSERT_EQ(Load(collection), KVR::Status::Success) << ::testing::PrintToString(log.Problems());
  const std::vector<std::string> loaded = {
      "App1 B1\\app1.xml",         "App1 B2\\app1.xml", "BU1 B1\\setup.xml", "BU2 B2\\setup.xml",
      "Deployment Collection.xml", "P1 B1\\p1.xml",     "P1 B2\\p1.xml",     "P2 B1\\sub\\p2.xml"};
  // The two bundles share the keys App1 and P1, each with one path per bundle. P1 of B1 is named
  // by App1 and by P2 but appears once.
  EXPECT_EQ(XmlFileLines(collection.impl.xmlFiles), loaded);

  // Every file of the load is now broken. With no removed or replaced items the question has
  // nothing to walk, so the spoilt files must go unnoticed.
  Spoil(collection, {"Collection.xml", "B1/setup.xml", "B1/app1.xml", "B1/p1.xml", "B1/sub/p2.xml",
                     "B2/setup.xml", "B2/app1.xml", "B2/p1.xml"});
  log.Clear();
  ExpectListed(collection, loaded);
  EXPECT_TRUE(log.entries().empty());
}

// Bundle B1 removes the application App2 and replaces the package P3 by
// P3new; App2 names a package the load read (P1), the file of another under
// a UPI2 of its own (Qalias) and one nobody else names (P2).
void WriteExtendedBundle(const CollectionFolder& collection) {
  collection.Write("Collection.xml", CollectionXml({{"B1", "BU1"}}));
  collection.Write(
      "B1/setup_ext.xml",
      Extension(
          "<Remove><Applications>" + Item({{"upi2", "App2"}}) +
          "</Applications></Remove><Replace><Packages>" +
          Item({{"toReplace", "P3"}, {"upi2", "P3new"}, {"sourceDir", "new"}, {"path", "p3.xml"}}) +
          "</Packages></Replace>"));
  // The bundle still names App2, and app1.xml still names P3, although the extension drops both.
  // Those references are what give the removed and the replaced item their paths; without one, an
  // item is looked for at the bundle folder itself.
  collection.Write("B1/setup.xml",
                   Document("Bundle", "BU1", {{"App1", "app1.xml"}, {"App2", "app2.xml"}}));
  collection.Write("B1/app1.xml", Document("Application", "App1",
                                           {{"P1", "p1.xml"}, {"Q", "q.xml"}, {"P3", "p3.xml"}}));
  collection.Write("B1/p1.xml", Document("Package", "P1"));
  collection.Write("B1/q.xml", Document("Package", "Q"));
  // D3 is named by P3 alone. Since P3 is replaced, the load does not register D3, and only the
  // walk from the replaced item can find it.
  collection.Write("B1/p3.xml", Document("Package", "P3", {{"D3", "d3.xml"}}));
  collection.Write("B1/d3.xml", Document("Package", "D3"));
  collection.Write("B1/new/p3.xml", Document("Package", "P3new"));
  // The order of the references matters to the test with the missing p2.xml: P1 and Qalias come
  // before P2 and are dealt with by the time the walk stops.
  collection.Write(
      "B1/app2.xml",
      Document("Application", "App2", {{"P1", "p1.xml"}, {"Qalias", "q.xml"}, {"P2", "p2.xml"}}));
  collection.Write("B1/p2.xml", Document("Package", "P2", {{"D2", "d2.xml"}}));
  collection.Write("B1/d2.xml", Document("Package", "D2"));
}

// The lines must stay in key order, because they are compared as they stand and one test inserts
// into them by position. "B1/setup_ext.xml" sorts before "BU1" since '1' comes before 'U'.
const std::vector<std::string> kLoadedWithExtension = {
    "App1 B1\\app1.xml", "B1/setup_ext.xml B1\\setup_ext.xml",
    "BU1 B1\\setup.xml", "Deployment Collection.xml",
    "P1 B1\\p1.xml",     "P3new B1\\new\\p3.xml",
    "Q B1\\q.xml"};

TEST(XmlFileListAfterLoad, RemovedAndReplacedManifestsAreListedWithWhatTheyName) {
  LogCapture log;
  CollectionFolder collection;
  WriteExtendedBundle(collection);
  ASSERT_EQ(Load(collection), KVR::Status::Success) << ::testing::PrintToString(log.Problems());
  EXPECT_EQ(XmlFileLines(collection.impl.xmlFiles), kLoadedWithExtension);

  // Registered by the load under the UPI2 that App2 gives it: not read again.
  Spoil(collection, {"B1/p1.xml"});
  log.Clear();
  // The question adds six lines to the seven of the load: App2, P2, D2 and Qalias through the
  // removed application, P3 and D3 through the replaced package. The replacement P3new was
  // registered by the load and stays listed beside P3.
  const std::vector<std::string> listed = {"App1 B1\\app1.xml",
                                           "App2 B1\\app2.xml",
                                           "B1/setup_ext.xml B1\\setup_ext.xml",
                                           "BU1 B1\\setup.xml",
                                           "D2 B1\\d2.xml",
                                           "D3 B1\\d3.xml",
                                           "Deployment Collection.xml",
                                           "P1 B1\\p1.xml",
                                           "P2 B1\\p2.xml",
                                           "P3 B1\\p3.xml",
                                           "P3new B1\\new\\p3.xml",
                                           "Q B1\\q.xml",
                                           "Qalias B1\\q.xml"};
  ExpectListed(collection, listed);
  EXPECT_TRUE(log.entries().empty());

  // Asked again, every file is found registered and none is read.
  Spoil(collection,
        {"B1/app2.xml", "B1/p2.xml", "B1/d2.xml", "B1/q.xml", "B1/p3.xml", "B1/d3.xml"});
  // The second question must find all thirteen pairs registered, the six that the first one added
  // included.
  ExpectListed(collection, listed);
  EXPECT_TRUE(log.entries().empty());
}

TEST(XmlFileListAfterLoad, ManifestMissingAtQuestionTimeFailsAndKeepsWhatWasRegistered) {
  LogCapture log;
  CollectionFolder collection;
  WriteExtendedBundle(collection);
  ASSERT_EQ(Load(collection), KVR::Status::Success) << ::testing::PrintToString(log.Problems());
  // The load never needed it.
  ASSERT_EQ(std::remove((collection.dir / "B1/p2.xml").c_str()), 0);
  // Drops what the load logged, since the failure below must be the only message.
  log.Clear();

  ExpectFailure(collection, log, {4, "File not found: P2 " + collection.Shown("B1\\p2.xml"), ""});
  // The removed application's walk ended at the missing file; the replaced
  // package was not walked.
  std::vector<std::string> registered = kLoadedWithExtension;
  // App2 belongs right after App1, and Qalias goes to the end because it sorts after Q. P3 and D3
  // are absent: a removed item failed, so the replaced ones were never reached.
  registered.insert(registered.begin() + 1, "App2 B1\\app2.xml");
  registered.push_back("Qalias B1\\q.xml");
  EXPECT_EQ(XmlFileLines(collection.impl.xmlFiles), registered);
}

TEST(XmlFileListAfterLoad, ItemThatNoReferenceNamedFailsAtTheBundleFolder) {
  LogCapture log;
  CollectionFolder collection;
  collection.Write("Collection.xml", CollectionXml({{"B1", "BU1"}}));
  // No manifest of the bundle names Ghost, so the item is left with an empty group and path. The
  // load still succeeds; the gap shows only when the list is asked for.
  collection.Write("B1/setup_ext.xml", Extension("<Remove><Packages>" + Item({{"upi2", "Ghost"}}) +
                                                 "</Packages></Remove>"));
  collection.Write("B1/setup.xml", Document("Bundle", "BU1", {{"App1", "app1.xml"}}));
  collection.Write("B1/app1.xml", Document("Application", "App1", {{"P1", "p1.xml"}}));
  collection.Write("B1/p1.xml", Document("Package", "P1"));
  ASSERT_EQ(Load(collection), KVR::Status::Success) << ::testing::PrintToString(log.Problems());
  const std::vector<std::string> loaded = XmlFileLines(collection.impl.xmlFiles);
  log.Clear();

  // With group and path empty the joined location is just "B1". That folder exists, but a folder
  // does not count as a file, so the walk fails before registering anything.
  ExpectFailure(collection, log, {4, "File not found: Ghost " + collection.Shown("B1"), ""});
  EXPECT_EQ(XmlFileLines(collection.impl.xmlFiles), loaded);
}

TEST(XmlFileListAfterLoad, SeparatorsInGroupsAndBundleIds) {
  LogCapture log;
  CollectionFolder collection;
  // An added application in the group "extra\" names the removed P9; the
  // bundle "\B2" removes P8. The walk joins bundle id, group and path itself,
  // so the leading separator of "\B2" stays where the load's collection-
  // relative paths lose it.
  collection.Write("Collection.xml", CollectionXml({{"B1", "BU1"}, {"\\B2", "BU2"}}));
  collection.Write(
      "B1/setup_ext.xml",
      Extension("<Remove><Packages>" + Item({{"upi2", "P9"}}) + "</Packages></Remove><Add>" +
                "<Applications>" + Item({{"sourceDir", "extra\\"}, {"path", "addon.xml"}}) +
                "</Applications></Add>"));
  collection.Write("B1/setup.xml", Document("Bundle", "BU1", {{"App1", "app1.xml"}}));
  collection.Write("B1/app1.xml", Document("Application", "App1", {{"P1", "p1.xml"}}));
  collection.Write("B1/p1.xml", Document("Package", "P1"));
  // P9 is resolved below the group of the application that names it. "extra\" already ends in a
  // separator, so the result is B1\extra\sub\p9.xml without a doubled one.
  collection.Write("B1/extra/addon.xml", Document("Application", "Addon", {{"P9", "sub\\p9.xml"}}));
  collection.Write("B1/extra/sub/p9.xml", Document("Package", "P9"));
  collection.Write("B2/setup_ext.xml", Extension("<Remove><Packages>" + Item({{"upi2", "P8"}}) +
                                                 "</Packages></Remove>"));
  collection.Write("B2/setup.xml", Document("Bundle", "BU2", {{"App1", "app1.xml"}}));
  // The leading slash of "/p8.xml" serves as the separator, so the walk registers \B2/p8.xml, with
  // both the bundle id and the path kept as written.
  collection.Write("B2/app1.xml", Document("Application", "App1", {{"P8", "/p8.xml"}}));
  collection.Write("B2/p8.xml", Document("Package", "P8"));
  ASSERT_EQ(Load(collection), KVR::Status::Success) << ::testing::PrintToString(log.Problems());
  log.Clear();
  // The key of the second extension keeps the backslash of its bundle id while its path has lost
  // it. That key comes last because a backslash sorts after the capital letters.
  ExpectListed(collection,
               {"Addon B1\\extra\\addon.xml", "App1 B1\\app1.xml", "App1 B2\\app1.xml",
                "B1/setup_ext.xml B1\\setup_ext.xml", "BU1 B1\\setup.xml", "BU2 B2\\setup.xml",
                "Deployment Collection.xml", "P1 B1\\p1.xml", "P8 \\B2/p8.xml",
                "P9 B1\\extra\\sub\\p9.xml", "\\B2/setup_ext.xml B2\\setup_ext.xml"});
  EXPECT_TRUE(log.entries().empty());
}

TEST(XmlFileListAfterLoad, HostAsksThroughTheExportedClass) {
  LogCapture log;
  CollectionFolder collection;
  WriteExtendedBundle(collection);
  ManifestManager manager;
  ASSERT_EQ(manager.LoadCollectionXml((collection.dir / "Collection.xml").c_str()),
            KVR::Status::Success);
  char* text = nullptr;
  // The deleter starts out empty, and calling an empty one would throw std::bad_function_call. The
  // release at the end therefore relies on the question having set it.
  BufferDeleter deleter;
  ASSERT_EQ(manager.GetXmlFiles(&text, &deleter), KVR::Status::Success);
  ASSERT_NE(text, nullptr);
  // The keys are not part of the answer, so B1\q.xml simply appears twice, once for Q and once for
  // Qalias. The host gets thirteen entries for twelve different files.
  EXPECT_STREQ(text, R"([{"XmlPath":"B1\\app1.xml"},{"XmlPath":"B1\\app2.xml"},)"
                     R"({"XmlPath":"B1\\setup_ext.xml"},{"XmlPath":"B1\\setup.xml"},)"
                     R"({"XmlPath":"B1\\d2.xml"},{"XmlPath":"B1\\d3.xml"},)"
                     R"({"XmlPath":"Collection.xml"},{"XmlPath":"B1\\p1.xml"},)"
                     R"({"XmlPath":"B1\\p2.xml"},{"XmlPath":"B1\\p3.xml"},)"
                     R"({"XmlPath":"B1\\new\\p3.xml"},{"XmlPath":"B1\\q.xml"},)"
                     R"({"XmlPath":"B1\\q.xml"}])");
  // The buffer must be released through the deleter that came with it, and only after the
  // comparison has read the text.
  deleter(text);
}

}  // namespace
