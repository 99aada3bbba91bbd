// The nesting limit of converted documents: a value deeper than level 1000
// (the document object being level 1) fails, on both roads alike.
#include <gtest/gtest.h>
#include <json/value.h>

#include <cstddef>
#include <string>
#include <vector>

#include "convert/ConversionRoutes.h"
#include "convert/XmlFileLoader.h"
#include "support/RunOnStack.h"

namespace {

const char kLimitError[] = "error: Exceeded stackLimit in readValue().";

std::string Repeat(const std::string& part, std::size_t times) {
  std::string text;
  text.reserve(part.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += part;
  return text;
}

// `depth` nested elements e, the innermost holding `innermost` (null when
// empty).
std::string Chain(std::size_t depth, const std::string& innermost = "") {
  if (depth == 0) return "";
  return Repeat("<e>", depth - 1) + "<e" + (innermost.empty() ? "/>" : ">" + innermost + "</e>") +
         Repeat("</e>", depth - 1);
}

TEST(XmlNesting, EachShapeFailsOneLevelPastTheLimit) {
  const struct {
    const char* shape;
    std::function<std::string(std::size_t)> xml;
    std::size_t deepestThatConverts;
  } cases[] = {
      {"empty innermost", [](std::size_t n) { return Chain(n); }, 999},
      {"text innermost", [](std::size_t n) { return Chain(n, "t"); }, 999},
      {"attribute on the innermost", [](std::size_t n) { return Chain(n - 1, "<e x='1'/>"); }, 998},
      {"attribute and text on the innermost",
       [](std::size_t n) { return Chain(n - 1, "<e x='1'>t</e>"); }, 998},
      {"CDATA innermost", [](std::size_t n) { return Chain(n, "<![CDATA[c]]>"); }, 998},
      {"mixed content innermost", [](std::size_t n) { return Chain(n, "t<!---->u"); }, 997},
      {"repeated innermost", [](std::size_t n) { return Chain(n - 1, "<e/><e/>"); }, 998},
      // The first e is built as a single member, then moves into the array
      // that its repetition makes, one level deeper.
      {"chain moved into an array", [](std::size_t n) { return "<r>" + Chain(n - 1) + "<e/></r>"; },
       998},
      {"overwritten top-level element",
       [](std::size_t n) { return Chain(n - 1, "<e x='1'/>") + "<e/>"; }, 998},
  };
  for (const auto& c : cases) {
    const std::string converts = c.xml(c.deepestThatConverts);
    const std::string direct = DirectToValue(converts);
    EXPECT_EQ(direct.find("error"), std::string::npos) << c.shape << ": " << direct;
    EXPECT_EQ(ThroughJsonText(converts), direct) << c.shape;

    const std::string fails = c.xml(c.deepestThatConverts + 1);
    EXPECT_EQ(DirectToValue(fails), kLimitError) << c.shape;
    EXPECT_EQ(ThroughJsonText(fails), kLimitError) << c.shape;
  }
}

TEST(XmlNesting, AnXmlFaultWinsOverTheLimit) {
  for (const std::string& xml :
       {Chain(1000) + "<x y>", Chain(2000) + "<x y>", Chain(999, "<e x='1'/>") + "<x y>"}) {
    EXPECT_EQ(DirectToValue(xml), "error: expected =");
    EXPECT_EQ(ThroughJsonText(xml), "error: expected =");
  }
  const std::string unclosed = Repeat("<e>", 1500);
  EXPECT_EQ(DirectToValue(unclosed), "error: unexpected end of data");
  EXPECT_EQ(ThroughJsonText(unclosed), "error: unexpected end of data");
}

// The stack of a thread that converts documents as deep as the limit: 1 MiB,
// where a reader that recursed as deep as the text gives out after a few
// thousand levels. clang's AddressSanitizer makes each of the 999 levels of
// the recursive conversion take several times its usual stack.
#if defined(__clang__) && defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MM_LARGE_FRAMES
#endif
#endif
#ifdef MM_LARGE_FRAMES
constexpr std::size_t kConversionStack = 4 << 20;
#else
constexpr std::size_t kConversionStack = 1 << 20;
#endif

// Far deeper than the limit, the whole text is still checked for faults
// without recursion: a fault anywhere wins, and only a well-formed document
// fails with the limit.
TEST(XmlNesting, FarDeeperDocumentsNeverExhaustTheStack) {
  const std::size_t million = 1000000;
  const struct {
    const char* shape;
    std::string xml;
    std::string result;
  } cases[] = {
      {"closed chain", Chain(million), kLimitError},
      {"unclosed chain", Repeat("<e>", million), "error: unexpected end of data"},
      {"closed chain and a faulty start tag", Chain(million) + "<x y>", "error: expected ="},
      {"fault at the bottom", Repeat("<e>", million) + "<e:/>" + Repeat("</e>", million),
       "error: expected element local name"},
      {"reference fault at the bottom", Repeat("<e>", million) + "&#1a;" + Repeat("</e>", million),
       "error: expected ;"},
      {"deep after a shallow element", "<a/>" + Chain(million, "&#x110000;"),
       "error: invalid numeric character entity"},
      {"deep second top-level element", "<a/>" + Chain(2000) + "<b/>", kLimitError},
      {"the deepest that converts", Chain(999), DirectToValue(Chain(999))},
  };
  std::vector<std::string> direct, throughText;
  RunOnStack(kConversionStack, [&] {
    for (const auto& c : cases) {
      direct.push_back(DirectToValue(c.xml));
      throughText.push_back(ThroughJsonText(c.xml));
    }
  });
  ASSERT_EQ(direct.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(direct[i], cases[i].result) << cases[i].shape;
    EXPECT_EQ(throughText[i], cases[i].result) << cases[i].shape;
  }
  EXPECT_EQ(direct.back().find("error"), std::string::npos);
}

// One element with very many children: names are looked up in constant
// time, so these take a moment however the children are named.
TEST(XmlNesting, WideElementsConvertWhole) {
  const std::size_t count = 100000;
  std::string distinct = "<r>", repeated = "<r x='attribute'>";
  std::string expectedRepeated = "{\"r\":{\"x\":[";
  for (std::size_t i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    distinct += "<n" + n + ">" + n + "</n" + n + ">";
    repeated += "<x>" + n + "</x>";
    expectedRepeated += (i ? ",\"" : "\"") + n + "\"";
  }
  distinct += "</r>";
  repeated += "</r>";
  expectedRepeated += "]}}";

  const std::string direct = DirectToValue(distinct);
  EXPECT_EQ(direct, ThroughJsonText(distinct));
  Json::Value document;
  ASSERT_TRUE(direct.find("error") == std::string::npos) << direct.substr(0, 100);
  std::string errors;
  ASSERT_TRUE(ParseJsonText(direct, document, errors));
  ASSERT_EQ(document["r"].size(), count);
  EXPECT_EQ(document["r"]["n0"], "0");
  EXPECT_EQ(document["r"]["n99999"], "99999");
  EXPECT_EQ(document["r"]["n54321"], "54321");

  EXPECT_EQ(DirectToValue(repeated), expectedRepeated);
  EXPECT_EQ(ThroughJsonText(repeated), expectedRepeated);
}

}  // namespace
