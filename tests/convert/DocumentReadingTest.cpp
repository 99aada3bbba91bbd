/*
 * Pins how member lookups and text reading treat a Json::Value that is absent, null or of the
 * wrong kind. The fixture's small document serves the lookups that hit or miss, while the tests
 * outside the fixture pass values directly. Null acts as an object without members in lookups and
 * as the empty text in TextOf; a wrong kind raises Json::LogicError with a fixed message.
 */
#include "convert/DocumentReading.h"

#include <gtest/gtest.h>
#include <json/writer.h>

#include <cstdint>
#include <limits>
#include <string>

#include "support/ErrorText.h"

namespace {

class DocumentReading : public testing::Test {
 protected:
  DocumentReading() {
    document["Identity"]["Name"] = "name";
    document["Identity"]["Empty"] = Json::Value();
    // The explicit length keeps the NUL and the b. As a plain literal the name would end after a
    // and be the same member as the next one.
    document[std::string("a\0b", 3)] = "after NUL";
    document["a"] = "plain a";
  }
  Json::Value document;
};

TEST_F(DocumentReading, MemberOfFindsWithoutCreating) {
  const Json::Value& doc = document;
  const char identity[] = "Identity";
  // Equal addresses show that the stored member itself is returned and not a copy. The 8 is the
  // length of the name without its closing NUL.
  EXPECT_EQ(&MemberOf(doc, identity), doc.find(identity, identity + 8));
  EXPECT_EQ(MemberOf(MemberOf(doc, "Identity"), "Name"), Json::Value("name"));
  EXPECT_EQ(MemberOf(doc, std::string("a\0b", 3)), Json::Value("after NUL"));
  EXPECT_EQ(MemberOf(doc, "a"), Json::Value("plain a"));

  EXPECT_TRUE(MemberOf(doc, "Missing").isNull());
  EXPECT_TRUE(MemberOf(MemberOf(doc, "Missing"), "Deeper").isNull());
  EXPECT_TRUE(MemberOf(MemberOf(doc, "Identity"), "Empty").isNull());
  EXPECT_TRUE(MemberOf(Json::Value(), "x").isNull());
  EXPECT_EQ(doc.size(), 3u);
  EXPECT_EQ(doc["Identity"].size(), 2u);
}

TEST_F(DocumentReading, HasMemberTellsPresenceFromValue) {
  EXPECT_TRUE(HasMember(document, "Identity"));
  EXPECT_TRUE(HasMember(document["Identity"], "Empty"));
  EXPECT_TRUE(HasMember(document, std::string("a\0b", 3)));
  // This name extends the member a and is a prefix of the one with the NUL, so only a comparison
  // of whole lengths finds neither.
  EXPECT_FALSE(HasMember(document, std::string("a\0", 2)));
  EXPECT_FALSE(HasMember(document, "Missing"));
  EXPECT_FALSE(HasMember(document["Identity"]["Empty"], "x"));
  EXPECT_FALSE(HasMember(Json::Value(Json::objectValue), ""));
  EXPECT_EQ(document.size(), 3u);
}

TEST(DocumentReadingErrors, LookupsInTextOrListsRaise) {
  Json::Value list(Json::arrayValue);
  list.append("x");
  // Being empty does not excuse a wrong kind: the empty text and the empty array raise just as the
  // filled ones do.
  for (const Json::Value& value : {Json::Value("text"), Json::Value(""), Json::Value(7),
                                   Json::Value(true), list, Json::Value(Json::arrayValue)}) {
    EXPECT_EQ(ErrorTextOf<Json::LogicError>([&] { MemberOf(value, "x"); }), kNotAnObjectError)
        << value;
    EXPECT_EQ(ErrorTextOf<Json::LogicError>([&] { HasMember(value, "x"); }), kNotAnObjectError)
        << value;
  }
}

TEST(DocumentReadingText, TextOfEveryKind) {
  struct Case {
    Json::Value value;
    std::string text;
  } cases[] = {
      {Json::Value(), ""},
      {Json::Value(""), ""},
      {Json::Value(" spaced\n"), " spaced\n"},
      {Json::Value(std::string("a\0b", 3)), std::string("a\0b", 3)},
      {Json::Value("\xC3\xA9\xFF"), "\xC3\xA9\xFF"},
      {Json::Value(-5), "-5"},
      {Json::Value(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
      {Json::Value(true), "true"},
      {Json::Value(false), "false"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextOf(c.value), c.text) << c.value;

  Json::Value object;
  // A #value member is not unwrapped, so an object raises even when it holds text.
  object["#value"] = "text";
  for (const Json::Value& value :
       {object, Json::Value(Json::objectValue), Json::Value(Json::arrayValue)}) {
    EXPECT_EQ(ErrorTextOf<Json::LogicError>([&] { TextOf(value); }), kNotTextError) << value;
  }
}

}  // namespace
