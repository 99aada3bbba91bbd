// The XML file list, from models filled as a load leaves them: the files
// registered, and the manifests that bundle extensions remove or replace,
// which the question reads from the collection folder.
#include <gtest/gtest.h>
#include <json/value.h>

#include <string>
#include <utility>
#include <vector>

#include "collection/AnswerBuffer.h"
#include "collection/ManifestManagerImpl.h"
#include "convert/TextEncoding.h"
#include "convert/XmlFileLoader.h"
#include "support/CollectionFolder.h"
#include "support/ErrorText.h"
#include "support/JsonDocument.h"
#include "support/LogCapture.h"

namespace {

struct Answer {
  KVR::Status status;
  bool handedOut;
  std::string text;
};

// Asks for the list and releases what was handed out. When nothing is, the
// host's own deleter must be left in place.
Answer Ask(ManifestManagerImpl& impl) {
  char* text = nullptr;
  BufferDeleter deleter = [](void*) {};
  Answer answer{impl.GetXmlFiles(&text, &deleter), text != nullptr, ""};
  if (text != nullptr) {
    answer.text = text;
    EXPECT_NE(deleter.target<void (*)(void*)>(), nullptr);
    deleter(text);
  } else {
    EXPECT_EQ(deleter.target<void (*)(void*)>(), nullptr) << "the host's deleter was replaced";
  }
  return answer;
}

using Reference = std::pair<std::string, std::string>;  // "upi2", "path"

// A manifest with this root element whose child list holds the references.
// The walk reads no identity: the file's own UPI2 plays no part.
std::string Referring(const std::string& root, const std::vector<Reference>& references = {}) {
  const std::string list = root == "Bundle"        ? "Applications"
                           : root == "Application" ? "Packages"
                                                   : "Dependencies";
  std::vector<std::string> items;
  for (const Reference& reference : references)
    items.push_back(Item({{"upi2", reference.first}, {"path", reference.second}}));
  return Manifest(root, "UPI2=\"ignored\"", List(list, items));
}

// The "XmlPath" texts of an answer, in order.
std::vector<std::string> Listed(const std::string& answer) {
  std::vector<std::string> paths;
  if (answer.empty()) return paths;
  for (const Json::Value& entry : JsonDocument(answer)) {
    EXPECT_EQ(entry.size(), 1u) << answer;
    paths.push_back(entry["XmlPath"].asString());
  }
  return paths;
}

// Asks for the list and expects success with exactly these registrations
// ("key path" lines) and their paths listed in the same order.
void ExpectListed(CollectionFolder& collection, const std::vector<std::string>& registered) {
  const Answer answer = Ask(collection.impl);
  EXPECT_EQ(answer.status, KVR::Status::Success);
  EXPECT_TRUE(answer.handedOut);
  EXPECT_EQ(XmlFileLines(collection.impl.xmlFiles), registered);
  std::vector<std::string> paths;
  for (const std::string& line : registered) paths.push_back(line.substr(line.find(' ') + 1));
  EXPECT_EQ(Listed(answer.text), paths);
}

// Expects failure with nothing handed out and this one message.
void ExpectFailure(CollectionFolder& collection, const LogCapture& log, const LogEntry& message) {
  const Answer answer = Ask(collection.impl);
  EXPECT_EQ(answer.status, KVR::Status::Failure);
  EXPECT_FALSE(answer.handedOut);
  EXPECT_EQ(log.entries(), std::vector<LogEntry>{message});
}

TEST(XmlFileList, RegisteredPathsByKeyThenPathWithoutReadingAFile) {
  LogCapture log;
  CollectionFolder collection;
  collection.impl.xmlFiles = {
      {"b", {u"B1\\b.xml", u"B1\\\u00e9.xml"}},
      {"B1/setup_ext.xml", {u"B1\\setup_ext.xml"}},
      {"Deployment", {u"Collection.xml"}},
      {"a", {u"B1\\z.xml", u"B1\\a.xml", u"B1\\A.xml"}},
      {"B", {u"B1\\b.xml"}},
  };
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
  collection.impl.removedItems["App"]["B1"] = {"g", u"apps\\app.xml"};
  // References resolve below the bundle folder and the item's group, not
  // below the folder of the manifest that holds them.
  collection.Write("B1/g/apps/app.xml",
                   Referring("Application", {{"P1", "p1.xml"}, {"P2", "pkgs\\p2.xml"}}));
  collection.Write("B1/g/p1.xml", Referring("Package", {{"D1", "d1.xml"}}));
  collection.Write("B1/g/pkgs/p2.xml", Referring("Package", {{"P1", "p1.xml"}, {"D2", "d2.xml"}}));
  collection.Write("B1/g/d1.xml", "<Package/>");
  // Registered by the load under the key of its reference: not read again.
  collection.impl.xmlFiles["D2"] = {u"B1\\g\\d2.xml"};
  collection.Write("B1/g/d2.xml", "<broken");

  ExpectListed(collection, {"App B1\\g\\apps\\app.xml", "D1 B1\\g\\d1.xml", "D2 B1\\g\\d2.xml",
                            "P1 B1\\g\\p1.xml", "P2 B1\\g\\pkgs\\p2.xml"});
  EXPECT_TRUE(log.entries().empty());
}

TEST(XmlFileList, ReplacedManifestIsReadWhereItWasReferenced) {
  LogCapture log;
  CollectionFolder collection;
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
  collection.impl.removedItems["Z"]["B2"] = {"", u"z2.xml"};
  collection.impl.removedItems["Z"]["B1"] = {"", u"z1.xml"};
  collection.impl.replacedItems["A"]["B1"] = {"N", "", u"n.xml", "", u"a.xml"};
  // The first walk that fails names its item; each file put in place moves
  // the failure on to the next item.
  ExpectFailure(collection, log, {4, "File not found: Z " + collection.Shown("B1\\z1.xml"), ""});
  log.Clear();
  collection.Write("B1/z1.xml", "<Package/>");
  ExpectFailure(collection, log, {4, "File not found: Z " + collection.Shown("B2\\z2.xml"), ""});
  log.Clear();
  collection.Write("B2/z2.xml", "<Package/>");
  ExpectFailure(collection, log, {4, "File not found: A " + collection.Shown("B1\\a.xml"), ""});
  log.Clear();
  collection.Write("B1/a.xml", "<Package/>");
  ExpectListed(collection, {"A B1\\a.xml", "Z B1\\z1.xml", "Z B2\\z2.xml"});
}

TEST(XmlFileList, FileMissingAtQuestionTimeFailsAndKeepsWhatWasRegistered) {
  LogCapture log;
  CollectionFolder collection;
  collection.impl.xmlFiles["Deployment"] = {u"Collection.xml"};
  collection.impl.removedItems["App"]["B1"] = {"", u"app.xml"};
  collection.Write("B1/app.xml", Referring("Application",
                                           {{"P1", "p1.xml"}, {"P2", "p2.xml"}, {"P3", "p3.xml"}}));
  collection.Write("B1/p1.xml", "<Package/>");
  collection.Write("B1/p3.xml", "<Package/>");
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
  EXPECT_EQ(Listed(first.text),
            (std::vector<std::string>{"B1\\app.xml", "B1\\old.xml", "B1\\p1.xml"}));

  // Files that would fail or name more if they were read again.
  for (const char* file : {"B1/app.xml", "B1/old.xml"})
    collection.Write(file, Referring("Application", {{"More", "more.xml"}}));
  collection.Write("B1/p1.xml", "<broken");
  const Answer second = Ask(collection.impl);
  EXPECT_EQ(second.status, KVR::Status::Success);
  EXPECT_EQ(second.text, first.text);
  EXPECT_TRUE(log.entries().empty());
}

TEST(XmlFileList, FailingWalks) {
  LogCapture log;
  const struct {
    const char* name;
    const char* group;
    std::u16string path;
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
    CollectionFolder collection;
    collection.impl.removedItems["X"]["B1"] = {c.group, c.path};
    for (const auto& file : c.files) collection.Write(file.first, file.second);
    std::string message = c.message;
    std::string detail = c.detail;
    if (message.rfind("File not found: ", 0) == 0) {
      const std::size_t place = message.find(' ', std::string("File not found: ").size()) + 1;
      message = message.substr(0, place) + collection.Shown(message.substr(place));
    } else if (message == "Failed to convert XML to JSON:") {
      Json::Value document;
      ASSERT_NE(LoadXmlFileAsJson(Utf8ToUtf16(collection.dir / c.files[0].first), document, detail),
                0);
    }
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
    SCOPED_TRACE(c.name);
    ExpectListed(collection, {"X B1\\x.xml"});
  }
  EXPECT_TRUE(log.entries().empty());
}

TEST(XmlFileList, SeparatorsInBundleIdsGroupsAndPaths) {
  LogCapture log;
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
    collection.impl.removedItems["X"][c.bundleId] = {c.group, Utf8ToUtf16(c.path)};
    collection.Write(c.file, "<Package/>");
    SCOPED_TRACE(std::string(c.bundleId) + " " + c.group + " " + c.path);
    ExpectListed(collection, {std::string("X ") + c.registered});
  }
  EXPECT_TRUE(log.entries().empty());
}

TEST(XmlFileList, CycleOfReferencesEndsAtTheRegisteredManifest) {
  LogCapture log;
  CollectionFolder collection;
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
  const auto name = [](int i) {
    std::string digits = std::to_string(i);
    return "M" + std::string(5 - digits.size(), '0') + digits;
  };
  std::vector<std::string> registered;
  for (int i = 0; i < length; ++i) {
    collection.Write("B1/" + name(i) + ".xml",
                     i + 1 < length ? Referring("Package", {{name(i + 1), name(i + 1) + ".xml"}})
                                    : Referring("Package"));
    registered.push_back(name(i) + " B1\\" + name(i) + ".xml");
  }
  collection.impl.removedItems[name(0)]["B1"] = {"", Utf8ToUtf16(name(0) + ".xml")};
  ExpectListed(collection, registered);
  EXPECT_TRUE(log.entries().empty());
}

TEST(XmlFileList, ReferenceThatCannotBeReadAsTextRaises) {
  LogCapture log;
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
    BufferDeleter deleter;
    EXPECT_EQ(ErrorTextOf<Json::LogicError>([&] { collection.impl.GetXmlFiles(&text, &deleter); }),
              c.error)
        << c.name;
    EXPECT_EQ(text, nullptr) << c.name;
    EXPECT_EQ(XmlFileLines(collection.impl.xmlFiles), std::vector<std::string>{"X B1\\x.xml"})
        << c.name;
  }
  EXPECT_TRUE(log.entries().empty());
}

}  // namespace
