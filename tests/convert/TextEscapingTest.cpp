/*
 * Runs two in-place UTF-16 escaping functions over one table of inputs and expected outputs. Each
 * row carries the function and its name beside the text, so a single loop serves both functions
 * and a failure message can say which of them was at work.
 */
#include "convert/TextEscaping.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EscapeCase {
  const char* function;
  void (*escape)(std::u16string&);
  std::u16string input;
  std::u16string expected;
};

// Input that already looks escaped is escaped again: two percent signs become four. Neither
// function can therefore be run twice on the same text without changing it further.
TEST(TextEscaping, EachReservedCharacterIsReplacedOnce) {
  const EscapeCase cases[] = {
      {"EscapePercent", EscapePercent, u"%", u"%%"},
      {"EscapePercent", EscapePercent, u"%%", u"%%%%"},
      {"EscapePercent", EscapePercent, u"100% of %1", u"100%% of %%1"},
      {"EscapePercent", EscapePercent, u"no sign", u"no sign"},
      {"EscapePercent", EscapePercent, u"", u""},
      {"EscapePercent", EscapePercent, u"\u4E2D%\xD83D\xDE00", u"\u4E2D%%\xD83D\xDE00"},
      {"EscapeXmlEntities", EscapeXmlEntities, u"&\"'<>", u"&amp;&quot;&apos;&lt;&gt;"},
      // The ampersands that the later replacements insert stay as they are.
      {"EscapeXmlEntities", EscapeXmlEntities, u"a & b < c", u"a &amp; b &lt; c"},
      {"EscapeXmlEntities", EscapeXmlEntities, u"&amp;", u"&amp;amp;"},
      {"EscapeXmlEntities", EscapeXmlEntities, u"<<>>", u"&lt;&lt;&gt;&gt;"},
      {"EscapeXmlEntities", EscapeXmlEntities, u"100%", u"100%"},
      {"EscapeXmlEntities", EscapeXmlEntities, u"", u""},
      // Only the exact unit values match: U+FF06 is not an ampersand.
      {"EscapeXmlEntities", EscapeXmlEntities, u"\uFF06\u0026", u"\uFF06&amp;"},
  };
  for (std::size_t row = 0; row < std::size(cases); ++row) {
    // The functions rewrite their argument and the table is const, so each row works on a copy.
    std::u16string text = cases[row].input;
    cases[row].escape(text);
    EXPECT_EQ(text, cases[row].expected) << cases[row].function << ", row " << row;
  }
}

}  // namespace
