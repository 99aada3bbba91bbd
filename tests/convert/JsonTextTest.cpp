/*
 * Fixes the exact bytes that JsonToCompactText prints, the list that JsonAsArray makes of one or
 * many children, and what JsonDeepEquals counts as equal. Parse supplies values from JSON text
 * where building them by hand would be longer. The JsonAsArray table compares printed results, so
 * a change in the printer can fail those rows too.
 */
#include "convert/JsonText.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace {

// A value read from JSON text by the library's own reader.
Json::Value Parse(const std::string& text) {
  // With its default settings the builder's reader keeps comments in the values, which the test on
  // comments relies on.
  Json::CharReaderBuilder builder;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value value;
  std::string errors;
  const bool parsed = reader->parse(text.data(), text.data() + text.size(), &value, &errors);
  // EXPECT and not ASSERT, because ASSERT returns without a value and so does not compile in a
  // function that returns one. After a failure the caller goes on with whatever was read.
  EXPECT_TRUE(parsed) << text << ": " << errors;
  return value;
}

TEST(JsonToCompactText, NullIsTheEmptyText) {
  EXPECT_EQ(JsonToCompactText(Json::Value()), "");
  EXPECT_EQ(JsonToCompactText(Json::Value(Json::arrayValue)), "[]");
  EXPECT_EQ(JsonToCompactText(Json::Value(Json::objectValue)), "{}");
}

TEST(JsonToCompactText, PrintsEveryKindWithoutWhiteSpace) {
  Json::Value value;
  // A null inside a container prints as null, although a null at the top gives the empty text. The
  // value starts as null too: operator[] makes it an object, and append makes the member an array.
  value["list"].append(Json::Value());
  value["list"].append(true);
  value["list"].append(false);
  value["list"].append(-5);
  value["list"].append(Json::Value(std::numeric_limits<std::uint64_t>::max()));
  value["list"].append(Json::Value(std::numeric_limits<std::int64_t>::min()));
  value["list"].append(Json::Value(Json::objectValue));
  value["name"] = "a b";
  value["nested"]["inner"] = Json::Value(Json::arrayValue);
  EXPECT_EQ(JsonToCompactText(value),
            "{\"list\":[null,true,false,-5,18446744073709551615,-9223372036854775808,{}],"
            "\"name\":\"a b\",\"nested\":{\"inner\":[]}}");
}

TEST(JsonToCompactText, MembersPrintInByteOrderOfTheirNames) {
  Json::Value value;
  // The name starting with byte 0xC3 has to print after z, which holds only if bytes are compared
  // as unsigned.
  for (const char* name : {"b", "a", "B", "#value", "ab", "\xC3\xA9", "z"}) value[name] = 1;
  // Sorts after a, which is its prefix, and before ab, because NUL is lower than b.
  value[std::string("a\0b", 3)] = 2;
  EXPECT_EQ(JsonToCompactText(value),
            "{\"#value\":1,\"B\":1,\"a\":1,\"a\\u0000b\":2,\"ab\":1,\"b\":1,\"z\":1,"
            "\"\\u00e9\":1}");
}

TEST(JsonToCompactText, CommentsOfParsedValuesAreNotPrinted) {
  const Json::Value value = Parse("// head\n{\"a\" : 1, // after a\n \"b\" : [2 /* in */]}\n");
  EXPECT_EQ(JsonToCompactText(value), "{\"a\":1,\"b\":[2]}");
}

TEST(JsonToCompactText, EscapesStringsAndNames) {
  // Some rows traced: F0 9F 98 80 is U+1F600; less 0x10000 that leaves 0xF600, whose upper ten
  // bits 0x3D give d83d and lower ten 0x200 give de00. C3 41 gives 3 * 64 + 1 = 0xC1. 80 41 gives
  // 0 * 64 + 1 = 1, too small for two bytes, hence fffd. In the cut-off F0 9F 98 the F0 alone
  // becomes fffd, then 9F leads 98: 0x1F * 64 + 0x18 = 0x7D8.
  struct Case {
    std::string bytes;
    std::string printed;  // between the quotes
  } cases[] = {
      {"plain / text~\x7F", "plain / text~\x7F"},
      {"\"\\", "\\\"\\\\"},
      {"\b\f\n\r\t", "\\b\\f\\n\\r\\t"},
      {std::string("\0\x01\x1B\x1F ", 5), "\\u0000\\u0001\\u001b\\u001f "},
      // UTF-8 sequences print as the escapes of their code points.
      {"\xC2\x80\xC3\xA9\xDF\xBF", "\\u0080\\u00e9\\u07ff"},
      {"\xE0\xA0\x80\xE2\x82\xAC\xEF\xBF\xBF", "\\u0800\\u20ac\\uffff"},
      {"\xF0\x9F\x98\x80", "\\ud83d\\ude00"},
      {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", "\\ud800\\udc00\\udbff\\udfff"},
      // Following bytes give their low six bits whatever they are.
      {"\xC3\x41", "\\u00c1"},
      // A lone continuation byte leads a two-byte sequence.
      {"\x80\x41", "\\ufffd"},
      {"\xBF\xBFz", "\\u07ffz"},
      // Cut off by the end of the string: the lead byte alone is taken and the
      // bytes after it are read afresh.
      {"a\xC3", "a\\ufffd"},
      {"\xE2\x82", "\\ufffd\\ufffd"},
      {"\xF0\x9F\x98", "\\ufffd\\u07d8"},
      // Lead bytes of 0xF8 and above take one byte.
      {"\xF8z\xFF", "\\ufffdz\\ufffd"},
      // Overlong forms and encoded surrogates take all their bytes.
      {"\xC0\x80\xC1\xBF", "\\ufffd\\ufffd"},
      {"\xE0\x9F\xBF", "\\ufffd"},
      {"\xED\xA0\xBD\xED\xB8\x80", "\\ufffd\\ufffd"},
      {"\xF0\x8F\xBF\xBF", "\\ufffd"},
      // Beyond U+10FFFF the library keeps ten bits for each half.
      {"\xF7\xBF\xBF\xBF", "\\udbbf\\udfff"},
  };
  for (const auto& c : cases) {
    const std::string quoted = "\"" + c.printed + "\"";
    EXPECT_EQ(JsonToCompactText(Json::Value(c.bytes)), quoted) << "string " << quoted;
    Json::Value object;
    // The same bytes serve as name and value, so both have to escape alike.
    object[c.bytes] = c.bytes;
    EXPECT_EQ(JsonToCompactText(object), "{" + quoted + ":" + quoted + "}") << "name " << quoted;
  }
}

// An array passes unchanged and an empty object becomes a list holding it. Any other object is
// judged by its first member alone: an array there is the result, an object is wrapped in a list,
// and anything else gives null. Upper case sorts before lower case, so Count comes before Item and
// its text gives null, while count comes after Item and the list is found.
TEST(JsonAsArray, NormalisesOneOrManyChildren) {
  struct Case {
    const char* input;
    // Null prints as the empty text and an empty array as [], so the comparison keeps the two
    // apart.
    const char* result;  // the empty text for null
  } cases[] = {
      {"null", ""},
      {"\"text\"", ""},
      {"5", ""},
      {"true", ""},
      {"[]", "[]"},
      {"[1,{\"a\":\"x\"}]", "[1,{\"a\":\"x\"}]"},
      {"{}", "[{}]"},
      {"{\"Item\":[{\"a\":\"1\"},{\"a\":\"2\"}]}", "[{\"a\":\"1\"},{\"a\":\"2\"}]"},
      {"{\"Item\":{\"a\":\"1\"}}", "[{\"a\":\"1\"}]"},
      {"{\"Item\":{}}", "[{}]"},
      {"{\"Item\":[]}", "[]"},
      {"{\"Item\":\"text\"}", ""},
      {"{\"Item\":null}", ""},
      {"{\"Item\":7}", ""},
      // Only the first name in byte order counts, attributes included.
      {"{\"Item\":[\"1\",\"2\"],\"Count\":\"2\"}", ""},
      {"{\"Item\":[\"1\",\"2\"],\"count\":\"2\"}", "[\"1\",\"2\"]"},
      {"{\"Item\":[\"1\",\"2\"],\"#value\":\"x\"}", ""},
      {"{\"B\":{\"b\":\"1\"},\"A\":[\"2\"]}", "[\"2\"]"},
      {"{\"B\":[\"1\"],\"A\":{\"a\":\"2\"}}", "[{\"a\":\"2\"}]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JsonToCompactText(JsonAsArray(Parse(c.input))), c.result) << c.input;
  }
}

TEST(JsonDeepEquals, ComparesKindAndContent) {
  Json::Value ordered;
  ordered["a"] = 1;
  ordered["b"]["c"].append("x");
  Json::Value reordered;
  reordered["b"]["c"].append("x");
  reordered["a"] = 1;
  Json::Value deeper = ordered;
  // Copying a Json::Value copies its whole tree, so this change leaves ordered as it was.
  deeper["b"]["c"][0] = "y";

  struct Case {
    const char* label;
    Json::Value a;
    Json::Value b;
    bool equal;
  } cases[] = {
      {"null", Json::Value(), Json::Value(), true},
      {"same members, other order", ordered, reordered, true},
      {"nested difference", ordered, deeper, false},
      {"same strings", Json::Value("text"), Json::Value("text"), true},
      {"bytes after NUL", Json::Value(std::string("a\0b", 3)), Json::Value(std::string("a\0c", 3)),
       false},
      {"prefix string", Json::Value("ab"), Json::Value("a"), false},
      {"signed and unsigned 1", Json::Value(1), Json::Value(1u), false},
      {"signed 1", Json::Value(1), Json::Value(1), true},
      {"integer and boolean", Json::Value(1), Json::Value(true), false},
      {"booleans", Json::Value(false), Json::Value(false), true},
      {"null and empty text", Json::Value(), Json::Value(""), false},
      {"null and empty object", Json::Value(), Json::Value(Json::objectValue), false},
      {"empty array and empty object", Json::Value(Json::arrayValue),
       Json::Value(Json::objectValue), false},
      {"array order", Parse("[1,2]"), Parse("[2,1]"), false},
      {"array length", Parse("[1,2]"), Parse("[1,2,3]"), false},
      {"member names", Parse("{\"a\":1}"), Parse("{\"A\":1}"), false},
      {"member count", Parse("{\"a\":1}"), Parse("{\"a\":1,\"b\":1}"), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JsonDeepEquals(c.a, c.b), c.equal) << c.label;
    // The answer must not depend on which side is larger: a check that walks only the members of
    // the first value would miss the extra b in one of the two directions.
    EXPECT_EQ(JsonDeepEquals(c.b, c.a), c.equal) << c.label << " (swapped)";
  }
}

}  // namespace
