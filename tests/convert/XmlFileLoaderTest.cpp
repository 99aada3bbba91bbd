/*
 * Writes XML files into a temporary directory, loads them and compares the return code, the
 * resulting JSON value and the error text. A load gives 0 with a document, or 1 with a message.
 * The later tests hand text straight to the JSON reader and cover its settings, its error list and
 * its nesting limit, which is the same limit that a deeply nested XML file runs into.
 */
#include "convert/XmlFileLoader.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <boost/filesystem.hpp>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "convert/ConversionRoutes.h"
#include "support/TempDir.h"

using namespace std::string_literals;

namespace {

// Widens one byte at a time without decoding, so it is right for ASCII paths only.
std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// What one load leaves behind. The tests compare document only when result is 0.
struct Load {
  int result;
  std::string document;  // compact text of the value
  std::string errorText;
};

// Both outputs start with recognisable content, so a test can tell whether the load wrote to them
// or left them alone.
Load LoadFile(const std::string& path) {
  Json::Value value("previous value");
  std::string errorText = "untouched";
  const int result = LoadXmlFileAsJson(Wide(path), value, errorText);
  return {result, CompactJson(value), errorText};
}

// A file that cannot be read is not an error here: the result is 0 and errorText keeps its old
// content. The previous value is still replaced, by an empty object.
TEST(LoadXmlFileAsJson, UnopenableFilesGiveAnEmptyDocument) {
  TempDir dir;
  dir.MakeDirectory("folder");
  dir.Write("empty.xml", "");
  for (const char* name : {"missing.xml", "folder", "empty.xml"}) {
    const Load load = LoadFile(dir / name);
    EXPECT_EQ(load.result, 0) << name;
    EXPECT_EQ(load.document, "{}") << name;
    EXPECT_EQ(load.errorText, "untouched") << name;
  }
}

// A carriage return before a line feed is dropped, a lone one stays, and byte 0x1A ends the input.
// After the closed root element that byte merely hides what follows; inside the element it cuts
// off the end tag, hence "unexpected end of data".
TEST(LoadXmlFileAsJson, ReadsFilesInTextMode) {
  const struct {
    std::string content;
    int result;
    std::string document;
    std::string errorText;
  } cases[] = {
      {"<a>x\r\ny\r</a>\r\n", 0, R"({"a":"x\ny\r"})", "untouched"},
      {"<a v='1\r\n2'/>", 0, R"({"a":{"v":"1\n2"}})", "untouched"},
      {"<a>x</a>\x1A<b/>not xml", 0, R"({"a":"x"})", "untouched"},
      {"<a>x\x1A</a>", 1, "", "unexpected end of data"},
      {"<a/>\0<b/>"s, 0, R"({"a":null})", "untouched"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    dir.Write("file.xml", c.content);
    const Load load = LoadFile(dir / "file.xml");
    EXPECT_EQ(load.result, c.result) << c.content;
    // After a failed load the value is left unchecked, so the empty document in such a row is only
    // a filler.
    if (c.result == 0) {
      EXPECT_EQ(load.document, c.document) << c.content;
    }
    EXPECT_EQ(load.errorText, c.errorText) << c.content;
  }
}

// The message comes without a line number or file name, even when the fault is on the second line.
TEST(LoadXmlFileAsJson, FaultsGiveTheirMessageAlone) {
  TempDir dir;
  const struct {
    std::string content, errorText;
  } cases[] = {
      {"<a>\n<b x></b></a>\n", "expected ="},
      {"<?xml version='1.0'?>\n<Collection>\n", "unexpected end of data"},
      {std::string(1000, ' ') + "x", "expected <"},
      {std::string(1000, '<'), "expected >"},  // '<' is a name character
  };
  for (const auto& c : cases) {
    dir.Write("file.xml", c.content);
    const Load load = LoadFile(dir / "file.xml");
    EXPECT_EQ(load.result, 1) << c.content;
    EXPECT_EQ(load.errorText, c.errorText) << c.content;
  }

  // The document object is level 1, so the null inside the 1000th element sits at level 1001, one
  // past the limit.
  std::string deep;
  for (int i = 0; i < 1000; ++i) deep += "<e>";
  for (int i = 0; i < 1000; ++i) deep += "</e>";
  dir.Write("deep.xml", deep);
  EXPECT_EQ(LoadFile(dir / "deep.xml").errorText, "Exceeded stackLimit in readValue().");
}

std::string ReadFile(const boost::filesystem::path& path) {
  std::ifstream in(path.string(), std::ios::binary);
  // Throwing reports the path of a missing JSON file; without it the test would go on with empty
  // text.
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// Every NAME.xml of the folder loads as the document of NAME.json beside it.
TEST(LoadXmlFileAsJson, GoldenFiles) {
  const boost::filesystem::path folder = boost::filesystem::path(MM_TEST_DATA_DIR) / "convert";
  int files = 0;
  for (const auto& entry : boost::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".xml") continue;
    boost::filesystem::path expectedPath = entry.path();
    expectedPath.replace_extension(".json");
    const Load load = LoadFile(entry.path().string());
    EXPECT_EQ(load.result, 0) << entry.path() << ": " << load.errorText;
    EXPECT_EQ(load.document, ParsedJson(ReadFile(expectedPath))) << entry.path();
    ++files;
  }
  // Without this check a folder holding no XML files would pass with nothing compared.
  EXPECT_GT(files, 0);
}

// Reading stops after the first complete value, so trailing text is ignored, and the last of
// several equal names wins. A text holding a bare string, number or null returns false although
// the value is filled and the error text is empty, so false alone does not mean a syntax error.
TEST(ParseJsonText, ReaderSettings) {
  const struct {
    const char* text;
    bool result;
    const char* document;  // compact text of the value when it parsed
  } cases[] = {
      {R"({"b":1,"a":[true,null,"x"]})", true, R"({"a":[true,null,"x"],"b":1})"},
      {"// line\n{/* block */\"a\":1}", true, R"({"a":1})"},
      {R"({"a":1,"b":2,"a":3})", true, R"({"a":3,"b":2})"},
      {R"([1] trailing text)", true, "[1]"},
      {R"({"a":1}{"b":2})", true, R"({"a":1})"},
      {"[]", true, "[]"},
      {"\"text\"", false, "\"text\""},
      {"12", false, "12"},
      {"null", false, "null"},
  };
  for (const auto& c : cases) {
    Json::Value value;
    // Old content shows that the call clears the error text, even when it returns false.
    std::string errors = "stale";
    EXPECT_EQ(ParseJsonText(c.text, value, errors), c.result) << c.text;
    EXPECT_EQ(errors, "") << c.text;
    EXPECT_EQ(CompactJson(value), c.document) << c.text;
  }
}

// Only the position is searched for, which leaves the wording of the messages open. Columns count
// from 1: in [1,,2] the second comma is the fourth character.
TEST(ParseJsonText, RejectedTextsGiveTheReadersErrorList) {
  const struct {
    const char* text;
    const char* place;
  } cases[] = {
      {"", "Line 1, Column 1"},      {"{'a':1}", "Line 1, Column 2"},
      {"{1:2}", "Line 1, Column 2"}, {"[1,,2]", "Line 1, Column 4"},
      {"[NaN]", "Line 1, Column 2"}, {"{\n\"a\":}", "Line 2, Column 5"},
  };
  for (const auto& c : cases) {
    Json::Value value;
    std::string errors;
    EXPECT_FALSE(ParseJsonText(c.text, value, errors)) << c.text;
    EXPECT_NE(errors.find(c.place), std::string::npos) << c.text << ": " << errors;
  }
}

// Too much nesting throws instead of returning false, so callers have two kinds of failure to
// handle.
TEST(ParseJsonText, NestingLimit) {
  const auto nested = [](int levels) {
    return std::string(static_cast<std::size_t>(levels), '[') +
           std::string(static_cast<std::size_t>(levels), ']');
  };
  Json::Value value;
  std::string errors;
  EXPECT_TRUE(ParseJsonText(nested(1000), value, errors));
  try {
    ParseJsonText(nested(1001), value, errors);
    FAIL() << "no error";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "Exceeded stackLimit in readValue().");
  }
}

}  // namespace
