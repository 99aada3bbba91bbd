#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage, EveryByteWidensToOneUnitAndNarrowsBack) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string narrow(1, static_cast<char>(byte));
    const std::u16string wide = platform::WidenAnsi(narrow);
    ASSERT_EQ(wide.size(), 1u) << "byte " << byte;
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

TEST(CodePage, MissingCharactersNarrowToTheDefaultCharacter) {
  EXPECT_EQ(platform::NarrowAnsi(u"a\u0100b"), "a?b");
  EXPECT_EQ(platform::NarrowAnsi(u"\u0080\u0085\u009F"), "???");  // C1 controls 1252 redefines
  EXPECT_EQ(platform::NarrowAnsi(u"\u4E2D\xD83D\xDE00"), "???");
  EXPECT_EQ(platform::NarrowAnsi(u""), "");
}

}  // namespace
