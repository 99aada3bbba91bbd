// The directly written text against JsonToCompactText of the value that the
// same calls describe.
#include "convert/JsonTextWriter.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "convert/JsonText.h"
#include "convert/TextEncoding.h"

namespace {

// The text that `write` writes, after checking that a counting run measures
// exactly that length.
std::string Written(const std::function<void(JsonTextWriter&)>& write) {
  // A writer made without a buffer only counts. The callback therefore runs twice, once to measure
  // and once to write, and has to make the same calls both times, or the buffer sized from the
  // first run will not fit the second.
  JsonTextWriter counter;
  write(counter);
  // One byte more than counted, filled with a mark that the second run must leave alone.
  std::string text(counter.Length() + 1, '#');
  // The writer receives a pointer and no size, so the counted length is all that keeps it inside
  // the buffer.
  JsonTextWriter writer(&text[0]);
  write(writer);
  EXPECT_EQ(writer.Length(), counter.Length());
  EXPECT_EQ(text.back(), '#') << "written past the counted length";
  // Drops the mark, so that the caller compares the written text alone.
  text.pop_back();
  return text;
}

// A string written as a value and as a member name, against the printer.
void ExpectSameAsPrinter(const std::string& bytes) {
  // Many of the strings hold control bytes or broken UTF-8, so failures show them in an escaped
  // form.
  const std::string shown = ::testing::PrintToString(bytes);
  EXPECT_EQ(Written([&](JsonTextWriter& out) { out.String(bytes); }),
            JsonToCompactText(Json::Value(bytes)))
      << shown;
  // A single member is enough here, since the value only has to follow the name; commas and
  // nesting have their own test.
  Json::Value object;
  object[bytes] = true;
  EXPECT_EQ(Written([&](JsonTextWriter& out) {
              out.BeginObject();
              out.Member(bytes);
              out.Bool(true);
              out.EndObject();
            }),
            JsonToCompactText(object))
      << shown;
}

TEST(JsonTextWriter, StringsPrintAsThePrinterPrintsThem) {
  // Strings with a NUL inside are given a length, or they would end there. Some literals are split
  // after a hex escape, because digits that follow directly would be read as part of it. Decoding
  // ignores whether following bytes are proper ones: E2 41 42 gives 2 * 4096 + 1 * 64 + 2 =
  // 0x2042. In C3 C3 A9 the first two bytes pair up as 0xC3, which leaves A9 alone at the end as
  // fffd.
  const std::string cases[] = {
      "",
      "plain text, with / and ~ and \x7F",
      "\"\\",
      "\b\f\n\r\t",
      std::string("\0", 1),
      std::string("a\0b\x01\x1B\x1F\x20", 7),
      // Well-formed sequences of two, three and four bytes, at their limits.
      "\xC2\x80\xC3\xA9\xDF\xBF",
      "\xE0\xA0\x80\xE2\x82\xAC\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF",
      "\xF0\x90\x80\x80\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF",
      // Beyond U+10FFFF.
      "\xF4\x90\x80\x80\xF7\xBF\xBF\xBF",
      // Following bytes that are no continuation bytes.
      "\xC3\x41",
      "\xE2\x41\x42",
      "\xF0\x41\x42\x43",
      "\xC3\xC3\xA9",
      // Lone continuation bytes.
      "\x80",
      "\x80\x41",
      "\xBF\xBFz",
      // Cut off by the end.
      "a\xC3",
      "\xE2\x82",
      "\xE2",
      "\xF0\x9F\x98",
      "\xF0\x9F",
      "\xF0",
      // Lead bytes of 0xF8 and above.
      "\xF8",
      "\xF8z\xFF",
      "\xFB\xBF\xBF\xBF\xBF",
      "\xFC\x80\x80\x80\x80\x80",
      "\xFE\xFF",
      // Overlong forms.
      "\xC0\x80\xC1\xBF",
      "\xE0\x80\x80\xE0\x9F\xBF",
      "\xF0\x80\x80\x80\xF0\x8F\xBF\xBF",
      // Encoded surrogates, alone and as a pair.
      "\xED\xA0\x80",
      "\xED\xBF\xBF",
      "\xED\xA0\xBD\xED\xB8\x80",
      // Plain runs longer than eight bytes around every kind of byte.
      "0123456789abcdef\"0123456789abcdef",
      "0123456789abcdef\\0123456789abcdef\x1F"
      "0123456789",
      "01234567\x7F"
      "01234567\xC3\xA9"
      "01234567\x80",
      "0123456789abcdef0123456789abcdef",
  };
  for (const std::string& bytes : cases) ExpectSameAsPrinter(bytes);
}

TEST(JsonTextWriter, RandomBytesPrintAsThePrinterPrintsThem) {
  // Mostly the bytes that escape, lead or continue a sequence.
  const unsigned char pool[] = {0x00, 0x01, 0x08, 0x09, 0x0A, 0x1F, 0x20, '"',  '\\', '/',
                                'a',  0x7F, 0x80, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2, 0xDF, 0xE0,
                                0xED, 0xEF, 0xF0, 0xF4, 0xF7, 0xF8, 0xFC, 0xFF};
  // A fixed seed gives the same strings in every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    // Lengths run from 0 to 23, the empty string included; n is drawn once, before the loop
    // starts.
    for (int i = 0, n = static_cast<int>(random() % 24); i < n; ++i) {
      // About one byte in four may have any value, the others come from the pool. The pool's
      // elements are single bytes, so sizeof is also their number.
      bytes += static_cast<char>(random() % 4 == 0 ? random() % 256 : pool[random() % sizeof pool]);
    }
    ExpectSameAsPrinter(bytes);
  }
}

TEST(JsonTextWriter, WideTextPrintsAsItsUtf8Form) {
  const std::u16string cases[] = {
      u"",
      u"C:\\Program Files/x \"y\"",
      std::u16string(u"\0\x01\x1B\x1F\x7F", 5),
      u"\u0080\u00E9\u07FF\u0800\u20AC\uD7FF\uE000\uFFFD\uFFFF",
      // Surrogate units stand alone, a pair included.
      std::u16string{0xD800},
      std::u16string{0xDBFF, 0xDC00},
      std::u16string{0xDFFF, u'a', 0xD83D, 0xDE00},
  };
  for (const std::u16string& units : cases) {
    // The expected text takes the detour through UTF-8 and the printer. Utf16String has to match
    // that result, also where surrogates are involved, so a change to Utf16ToUtf8 can require one
    // here.
    EXPECT_EQ(Written([&](JsonTextWriter& out) { out.Utf16String(units); }),
              JsonToCompactText(Json::Value(Utf16ToUtf8(units))))
        << ::testing::PrintToString(Utf16ToUtf8(units));
  }
}

TEST(JsonTextWriter, NumbersAndBooleans) {
  // The values sit where the number of digits or the width changes: 9 and 10, the two sides of 32
  // bits, and 10000000000000000000 as the smallest number of twenty digits. A wrong digit count
  // shows up as a wrong length in the counting run.
  const std::uint64_t unsignedCases[] = {0,
                                         1,
                                         9,
                                         10,
                                         4294967295u,
                                         4294967296u,
                                         10000000000000000000u,
                                         std::numeric_limits<std::uint64_t>::max()};
  for (std::uint64_t value : unsignedCases) {
    EXPECT_EQ(Written([&](JsonTextWriter& out) { out.Unsigned(value); }),
              JsonToCompactText(Json::Value(Json::UInt64(value))));
  }
  // The lowest 64-bit value has no positive counterpart in its type, so simply negating it before
  // printing the digits would overflow.
  const std::int64_t signedCases[] = {0,
                                      1,
                                      -1,
                                      -10,
                                      std::numeric_limits<std::int32_t>::max(),
                                      std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int64_t>::max(),
                                      std::numeric_limits<std::int64_t>::min()};
  for (std::int64_t value : signedCases) {
    EXPECT_EQ(Written([&](JsonTextWriter& out) { out.Signed(value); }),
              JsonToCompactText(Json::Value(Json::Int64(value))));
  }
  for (bool value : {true, false}) {
    EXPECT_EQ(Written([&](JsonTextWriter& out) { out.Bool(value); }),
              JsonToCompactText(Json::Value(value)));
  }
}

TEST(JsonTextWriter, NestedContainersAreSeparatedAsPrinted) {
  Json::Value value;
  // Set to an empty array explicitly, since a member left null would print as null and not as [].
  value["a"] = Json::Value(Json::arrayValue);
  value["b"]["c"].append(Json::Value(Json::objectValue));
  value["b"]["c"].append(Json::Value(Json::arrayValue));
  value["b"]["c"].append(1u);
  value["b"]["d"] = "x";
  value["e"] = false;
  // Expected is {"a":[],"b":{"c":[{},[],1],"d":"x"},"e":false}. The printer sorts members, so the
  // calls have to name them in that order themselves. Closing a container must bring back the
  // state of the outer one: d and e need a comma although a container was closed just before them.
  EXPECT_EQ(Written([](JsonTextWriter& out) {
              out.BeginObject();
              out.Member("a");
              out.BeginArray();
              out.EndArray();
              out.Member("b");
              out.BeginObject();
              out.Member("c");
              out.BeginArray();
              // Inside an array each value is announced by Element, as Member does in an object;
              // the second and third calls are where the commas belong.
              out.Element();
              out.BeginObject();
              out.EndObject();
              out.Element();
              out.BeginArray();
              out.EndArray();
              out.Element();
              out.Unsigned(1);
              out.EndArray();
              out.Member("d");
              out.String("x");
              out.EndObject();
              out.Member("e");
              out.Bool(false);
              out.EndObject();
            }),
            JsonToCompactText(value));
}

}  // namespace
