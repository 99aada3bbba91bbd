#include "convert/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

#include "convert/JsonText.h"

namespace {

const char kFailureLine[] = "Exception: bad conversion\n";

TEST(Utf16ToUtf8, EncodesEveryUnitOnItsOwn) {
  struct Case {
    std::u16string wide;
    std::string narrow;
  } cases[] = {
      {u"", ""},
      {std::u16string(1, u'\0'), std::string(1, '\0')},
      {u"A\u007F", "A\x7F"},
      {u"\u0080\u00E9\u07FF", "\xC2\x80\xC3\xA9\xDF\xBF"},
      {u"\u0800\u20AC\uFFFF", "\xE0\xA0\x80\xE2\x82\xAC\xEF\xBF\xBF"},
      // Each half of a pair becomes a three-byte sequence of its own.
      {u"\U0001F600", "\xED\xA0\xBD\xED\xB8\x80"},
      {std::u16string(1, char16_t{0xDC00}), "\xED\xB0\x80"},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Utf16ToUtf8(c.wide), c.narrow) << "bytes " << testing::PrintToString(c.narrow);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
}

TEST(Utf8ToUtf16, StoresEachEncodedValueAsOneUnit) {
  struct Case {
    std::string narrow;
    std::u16string wide;
  } cases[] = {
      {"", u""},
      {"plain", u"plain"},
      {"\xC3\xA9", u"\u00E9"},
      {"a\xE2\x82\xAC-", u"a\u20AC-"},
      // Code points above U+FFFF keep their low 16 bits.
      {"\xF0\x9F\x98\x80", u"\uF600"},
      {"\xF4\x8F\xBF\xBF", u"\uFFFF"},
      // Overlong forms and encoded surrogates are taken as they come.
      {"\xC0\x80", std::u16string(1, u'\0')},
      {"\xED\xA0\x80", std::u16string(1, char16_t{0xD800})},
      {"\xF8\x80\x80\x80\x81", u"\u0001"},
      {"\xFC\x80\x80\x8F\xBF\xBF", u"\uFFFF"},
      {"\xFC\x80\x80\x80\x80\x80", std::u16string(1, u'\0')},
      // A byte-order mark is an ordinary character.
      {"\xEF\xBB\xBFx", u"\uFEFFx"},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Utf8ToUtf16(c.narrow), c.wide) << "bytes " << testing::PrintToString(c.narrow);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
}

TEST(Utf8ToUtf16, RejectsTheWholeTextWithOneLineOnStandardError) {
  for (const std::string& narrow : {
           std::string("\x80"),
           std::string("ok\xBF"),
           std::string("\xC3\x41"),
           std::string("\xC3\xC3\xA9"),
           // A byte of 0xC0 or above where a following byte belongs, ending the
           // text, so that it is not read again as a lead byte.
           std::string("\xC3\xC3"),
           std::string("\xE2\x82\xC0"),
           std::string("\xC3\xFF"),
           std::string("\xC3"),
           std::string("ab\xE2\x82"),
           std::string("\xF0\x9F\x98"),
           std::string("\xF8\x80\x80\x80"),
           // Values beyond U+10FFFF, in four, five and six bytes.
           std::string("\xF4\x90\x80\x80"),
           std::string("\xF7\xBF\xBF\xBF"),
           std::string("\xF8\x84\x90\x80\x80"),
           std::string("\xFF\xBF\xBF\xBF\xBF\xBF"),
           std::string("valid \xC3\xA9 then \x80"),
       }) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Utf8ToUtf16(narrow), u"") << "bytes " << testing::PrintToString(narrow);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), kFailureLine)
        << "bytes " << testing::PrintToString(narrow);
  }
}

TEST(TextEncoding, OnlyCharactersUpToUFFFFSurviveTheRoundTrip) {
  const std::string basic = "Caf\xC3\xA9 \xE2\x82\xAC \xEF\xBF\xBF \x7F";
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(basic)), basic);
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("\xF0\x9F\x98\x80")), "\xEF\x98\x80");
}

TEST(TextEncoding, SurrogatePairOfAPathPrintsAsTwoReplacements) {
  Json::Value answer;
  answer["path"] = Utf16ToUtf8(u"C:\\\U0001F600.xml");
  EXPECT_EQ(JsonToCompactText(answer), "{\"path\":\"C:\\\\\\ufffd\\ufffd.xml\"}");
}

}  // namespace
