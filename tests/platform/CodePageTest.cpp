/*
 * Checks the conversion between single bytes of Windows-1252 and UTF-16 units in both directions.
 * A round trip over all 256 bytes shows that nothing is lost, fixed pairs show that the values are
 * the right ones, and the last case covers units that have no byte.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage, EveryByteWidensToOneUnitAndNarrowsBack) {
  for (int byte = 0; byte < 256; ++byte) {
    // Built by count and value, so byte 0 is a real character of the string and not its end.
    const std::string narrow(1, static_cast<char>(byte));
    const std::u16string wide = platform::WidenAnsi(narrow);
    ASSERT_EQ(wide.size(), 1u) << "byte " << byte;
    // Outside 0x80 to 0x9F the unit has the value of the byte; inside that range only the way back
    // is checked here.
    if (byte < 0x80 || byte >= 0xA0) {
      EXPECT_EQ(wide[0], byte) << "byte " << byte;
    }
    EXPECT_EQ(platform::NarrowAnsi(wide), narrow) << "byte " << byte;
  }
}

TEST(CodePage, HighRangeFollowsTheTable) {
  EXPECT_EQ(platform::WidenAnsi("\x80"), u"\u20AC");
  EXPECT_EQ(platform::WidenAnsi("\x8A"), u"\u0160");
  EXPECT_EQ(platform::WidenAnsi("\x9F"), u"\u0178");
  EXPECT_EQ(platform::WidenAnsi("\xE9"), u"\u00E9");
  for (char undefined : {'\x81', '\x8D', '\x8F', '\x90', '\x9D'}) {
    EXPECT_EQ(platform::WidenAnsi(std::string(1, undefined)),
              std::u16string(1, static_cast<unsigned char>(undefined)));
  }
  EXPECT_EQ(platform::NarrowAnsi(u"\u20AC\u2122"), "\x80\x99");
}

TEST(CodePage, HighRangeMatchesThePublishedChartBothWays) {
  // Windows-1252, 0x80 to 0x9F. The five bytes the chart leaves undefined
  // stand for the units of the same value.
  const struct {
    unsigned char byte;
    char16_t unit;
  } chart[] = {
      {0x80, 0x20AC}, {0x81, 0x0081}, {0x82, 0x201A}, {0x83, 0x0192}, {0x84, 0x201E},
      {0x85, 0x2026}, {0x86, 0x2020}, {0x87, 0x2021}, {0x88, 0x02C6}, {0x89, 0x2030},
      {0x8A, 0x0160}, {0x8B, 0x2039}, {0x8C, 0x0152}, {0x8D, 0x008D}, {0x8E, 0x017D},
      {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018}, {0x92, 0x2019}, {0x93, 0x201C},
      {0x94, 0x201D}, {0x95, 0x2022}, {0x96, 0x2013}, {0x97, 0x2014}, {0x98, 0x02DC},
      {0x99, 0x2122}, {0x9A, 0x0161}, {0x9B, 0x203A}, {0x9C, 0x0153}, {0x9D, 0x009D},
      {0x9E, 0x017E}, {0x9F, 0x0178},
  };
  // Both directions are compared with the chart, because two entries swapped alike in both would
  // still pass a round trip.
  for (const auto& entry : chart) {
    const std::string narrow(1, static_cast<char>(entry.byte));
    const std::u16string wide(1, entry.unit);
    EXPECT_EQ(platform::WidenAnsi(narrow), wide) << "byte " << testing::PrintToString(narrow);
    EXPECT_EQ(platform::NarrowAnsi(wide), narrow) << "unit " << testing::PrintToString(wide);
  }
}

TEST(CodePage, MissingCharactersNarrowToTheDefaultCharacter) {
  EXPECT_EQ(platform::NarrowAnsi(u"a\u0100b"), "a?b");
  // Bytes 0x80, 0x85 and 0x9F stand for other characters, so the units of those values have no
  // byte. 0x81 differs: it maps to itself.
  EXPECT_EQ(platform::NarrowAnsi(u"\u0080\u0085\u009F"), "???");  // C1 controls 1252 redefines
  // Replacement goes unit by unit: one mark for the first character and two for the surrogate
  // pair.
  EXPECT_EQ(platform::NarrowAnsi(u"\u4E2D\xD83D\xDE00"), "???");
  EXPECT_EQ(platform::NarrowAnsi(u""), "");
}

}  // namespace
