// The nesting limit of converted documents: a value deeper than level 1000
// (the document object being level 1) fails, on both roads alike.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>

#include "convert/ConversionRoutes.h"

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

}  // namespace
