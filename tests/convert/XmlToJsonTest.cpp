/*
 * Pins down how XML text becomes JSON: the shape of the result, names, character handling, faults
 * and member order. Most rows take two routes, one that prints JSON text and parses it and one
 * that builds the value directly, and both must end in the same string. The last two tests call
 * the text conversion itself, because a parsed value no longer shows repeated members and a
 * message alone does not show where the fault lies.
 */
#include "convert/XmlToJson.h"

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <string>

#include "convert/ConversionRoutes.h"

using namespace std::string_literals;

namespace {

// An input and the JSON it should give. The input is a std::string because some rows hold a NUL
// byte in the middle, which a plain character pointer would take for the end.
struct DocumentCase {
  std::string xml;
  const char* json;
};

// Every row goes both roads: JSON text and its parse, and the direct build.
void ExpectDocuments(const DocumentCase* begin, const DocumentCase* end) {
  for (const DocumentCase* row = begin; row != end; ++row) {
    // One expected string serves both routes, so a row passes only when they also agree with each
    // other.
    const std::string expected = ParsedJson(row->json);
    EXPECT_EQ(ThroughJsonText(row->xml), expected) << "through JSON text: " << row->xml;
    EXPECT_EQ(DirectToValue(row->xml), expected) << "direct: " << row->xml;
  }
}

// An element that is empty or holds only whitespace gives null, and one with plain text gives a
// string with its outer whitespace kept. Attributes, child elements or CDATA make it an object,
// where text goes under #value. Several pieces of text make #value an array, and a comment or
// processing instruction is enough to split them: x, a comment and y give ["x","y"]. An end tag
// closes the open element whatever name it carries.
TEST(XmlToJson, ElementsBecomeNullTextOrObjects) {
  const DocumentCase cases[] = {
      {"", R"({})"},
      {" \t\r\n ", R"({})"},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!-- c --><?pi x?>", R"({})"},
      {"<!DOCTYPE a [<!ENTITY e \"v\"> [nested] ]><!other markup><a/>", R"({"a":null})"},
      {"<a/>", R"({"a":null})"},
      {"<a></a>", R"({"a":null})"},
      {"<a> \t\r\n </a>", R"({"a":null})"},
      {"<a >\n  some text \r\n</a >", R"({"a":"\n  some text \r\n"})"},
      {"<a><![CDATA[x]]></a>", R"({"a":{"#value":"x"}})"},
      {"<a><![CDATA[<b>&amp;]]></a>", R"({"a":{"#value":"<b>&amp;"}})"},
      {"<a x=\"1\"/>", R"({"a":{"x":"1"}})"},
      {"<a x=\"1\">t</a>", R"({"a":{"#value":"t","x":"1"}})"},
      {"<a x=\"1\"><b/></a>", R"({"a":{"b":null,"x":"1"}})"},
      {"<a><b>1</b></a>", R"({"a":{"b":"1"}})"},
      {"<a><b>1</b><b>2</b><b x='3'/></a>", R"({"a":{"b":["1","2",{"x":"3"}]}})"},
      {"<a><b/><c>1</c><b><d/></b></a>", R"({"a":{"b":[null,{"d":null}],"c":"1"}})"},
      {"<a>t<b/>u<![CDATA[v]]></a>", R"({"a":{"#value":["t","u","v"],"b":null}})"},
      {"<a>x<!--c-->y</a>", R"({"a":{"#value":["x","y"]}})"},
      {"<a>x<?pi?>y</a>", R"({"a":{"#value":["x","y"]}})"},
      {"<a>t<#value/></a>", R"({"a":{"#value":["t",null]}})"},
      {"<a></b>", R"({"a":null})"},
      {"<a><b></></a>", R"({"a":{"b":null}})"},
      {"<a x='1'y=\"2\"  z =\n'3'/>", R"({"a":{"x":"1","y":"2","z":"3"}})"},
      {"<a<b=c/>", R"({"a<b=c":null})"},
      {"<\xC3\xA9>\xC3\xBC\x01\x1F\x7F/</\xC3\xA9>",
       "{\"\xC3\xA9\":\"\xC3\xBC\\u0001\\u001f\x7F/\"}"},
  };
  ExpectDocuments(std::begin(cases), std::end(cases));
}

// Elements lose their prefix up to the first colon, so a:b:c becomes b:c, while attributes keep
// their full name. Children that share a local name gather in one array, but they replace an
// attribute of that name instead of joining it: id='1' with two id children, 2 and an empty one,
// gives ["2",null]. At the top level there is no gathering, and the last element of a name wins.
TEST(XmlToJson, NamesAndTheMembersTheyGive) {
  // An attribute named #value competes with the element's text. It wins over a single text child,
  // but CDATA or several pieces of text replace it.
  const DocumentCase cases[] = {
      {"<p:a/>", R"({"a":null})"},
      {"<a:b:c/>", R"({"b:c":null})"},
      {"<a><p:Item/><q:Item>x</q:Item><Item/></a>", R"({"a":{"Item":[null,"x",null]}})"},
      {"<a p:id='1' xmlns='u' xmlns:p='v'/>", R"({"a":{"p:id":"1","xmlns":"u","xmlns:p":"v"}})"},
      {"<a x='1' x='2'/>", R"({"a":{"x":"2"}})"},
      {"<a x='1' x='2'>t</a>", R"({"a":{"#value":"t","x":"2"}})"},
      {"<a id='1'><id>2</id></a>", R"({"a":{"id":"2"}})"},
      {"<a id='1' id='0'><id>2</id><id/></a>", R"({"a":{"id":["2",null]}})"},
      {"<a id='1'><p:id k='v'/></a>", R"({"a":{"id":{"k":"v"}}})"},
      {"<a #value='attribute'>text</a>", R"({"a":{"#value":"attribute"}})"},
      {"<a #value='attribute'><![CDATA[cdata]]></a>", R"({"a":{"#value":"cdata"}})"},
      {"<a #value='attribute'>t<!---->u</a>", R"({"a":{"#value":["t","u"]}})"},
      {"<a/><b/>", R"({"a":null,"b":null})"},
      {"<a>1</a><p:a>2</p:a>", R"({"a":"2"})"},
      {"<![CDATA[before]]><a/><![CDATA[after]]>", R"({"":"after","a":null})"},
      {"<![CDATA[]]>", R"({"":""})"},
  };
  ExpectDocuments(std::begin(cases), std::end(cases));
}

// Line breaks and tabs stay as they are, also in attribute values, and unknown entities are left
// alone. References are expanded once, so the result of one is not read as the start of another.
// Numeric references become UTF-8: 233 gives the two bytes C3 A9. A byte-order mark is dropped
// only at the very start of the document, and a NUL byte ends the document.
TEST(XmlToJson, TextIsTakenAsWritten) {
  // Leading zeros do not count towards the range of a numeric reference, however many there are.
  // An element whose text is cut to nothing by a reference to 0 gives an empty string, not null.
  const DocumentCase cases[] = {
      {"\xEF\xBB\xBF<a/>", R"({"a":null})"},
      {"<a>\xEF\xBB\xBF</a>", "{\"a\":\"\xEF\xBB\xBF\"}"},
      {"<a/>\0<b/>trailing"s, R"({"a":null})"},
      {"<a>&amp;lt; &nbsp; & &#38;#38; &lt;&gt;&quot;&apos;</a>",
       R"({"a":"&lt; &nbsp; & &#38; <>\"'"})"},
      {"<a v=\"&lt;&gt;&amp;&quot;&apos;&nbsp;\"/>", R"({"a":{"v":"<>&\"'&nbsp;"}})"},
      {"<a v=\"x\r\n\ty\" w='<\">' u=\"'\"/>", R"({"a":{"u":"'","v":"x\r\n\ty","w":"<\">"}})"},
      {"<a>&#233;&#xE9;&#xe9;</a>", "{\"a\":\"\xC3\xA9\xC3\xA9\xC3\xA9\"}"},
      {"<a>&#65;&#x41;&#0000000000000000000000065;&#x00000000000000000041;</a>", R"({"a":"AAAA"})"},
      {"<a>&#x7F;&#x80;&#x7FF;&#x800;&#xFFFF;&#x10000;&#x10FFFF;</a>",
       "{\"a\":\"\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\"}"},
      {"<a>&#9;&#10;&#x1F600;</a>", "{\"a\":\"\\t\\n\xF0\x9F\x98\x80\"}"},
      // A reference to code point 0, or one without digits, ends its text.
      {"<r><a>x&#0;y</a><b v='1&#x;2' w='3'>z&#;</b></r>",
       R"({"r":{"a":"x","b":{"#value":"z","v":"1","w":"3"}}})"},
      {"<a>&#0;</a>", R"({"a":""})"},
  };
  ExpectDocuments(std::begin(cases), std::end(cases));
}

// Name checks have to keep pace with the parse: when an element lacks its local name and a later
// tag is broken, the name is reported. Within a numeric reference the range is checked before the
// semicolon, so x110000 without one is an invalid entity, whereas 1114111, the last valid code
// point, followed by a letter gives "expected ;". The values just above 2^64 would wrap round to
// 65 in 64-bit arithmetic and pass for the letter A, so overflow has to be caught while the digits
// are read.
TEST(XmlToJson, FaultsGiveTheMessageOfTheFirstInDocumentOrder) {
  struct Case {
    std::string xml;
    const char* message;
  } cases[] = {
      {"x", "expected <"},
      {"<a/>x", "expected <"},
      {"<a/>\r\n</a>", "expected element name or prefix"},
      {" \xEF\xBB\xBF<a/>", "expected <"},
      {"<a>", "unexpected end of data"},
      {"<a>text", "unexpected end of data"},
      {"<a>\0</a>"s, "unexpected end of data"},
      {"<a><!-- c", "unexpected end of data"},
      {"<!-->", "unexpected end of data"},
      {"<a><![CDATA[x]]", "unexpected end of data"},
      {"<?pi", "unexpected end of data"},
      {"<?>", "unexpected end of data"},
      {"<?xml version='1.0'", "unexpected end of data"},
      {"<!DOCTYPE a [<!ENTITY e 'v'>]", "unexpected end of data"},
      {"<!DOCTYPE a [[]>", "unexpected end of data"},
      {"<!x", "unexpected end of data"},
      {"<", "expected element name or prefix"},
      {"<>", "expected element name or prefix"},
      {"< a/>", "expected element name or prefix"},
      {"<:a/>", "expected element name or prefix"},
      {"<a><:b/></a>", "expected element name or prefix"},
      {"<::/>", "expected element name or prefix"},
      {"<a:/>", "expected element local name"},
      {"<a><b: x='1'/></a>", "expected element local name"},
      {"<a", "expected >"},
      {"<a/", "expected >"},
      {"<a/ >", "expected >"},
      {"<a =\"1\"/>", "expected >"},
      {"<a x='1'?>", "expected >"},
      {"<a x='1'!>", "expected >"},
      {"<a></a", "expected >"},
      {"<a></a b>", "expected >"},
      {"<a></ a>", "expected >"},
      {"<a x/>", "expected ="},
      {"<a x", "expected ="},
      {"<a x y='1'/>", "expected ="},
      {"<a x=1/>", "expected ' or \""},
      {"<a x=", "expected ' or \""},
      {"<a x='1/>", "expected ' or \""},
      {"<a x=\"1'/>", "expected ' or \""},
      {"<a>&#65</a>", "expected ;"},
      {"<a>&#65 ;</a>", "expected ;"},
      {"<a>&#65", "expected ;"},
      {"<a>&#1a;</a>", "expected ;"},
      {"<a>&#1A;</a>", "expected ;"},
      {"<a>&#X41;</a>", "expected ;"},
      {"<a>&#1114111a;</a>", "expected ;"},
      {"<a v='&#xg;'/>", "expected ;"},
      {"<a v='&#65'/>", "expected ;"},
      {"<a>&#x110000;</a>", "invalid numeric character entity"},
      {"<a>&#1114112;</a>", "invalid numeric character entity"},
      {"<a v='&#99999999999999999999999999999999;'/>", "invalid numeric character entity"},
      {"<a>&#18446744073709551681;</a>", "invalid numeric character entity"},  // 2^64 + 65
      {"<a>&#x10000000000000041;</a>", "invalid numeric character entity"},    // 2^64 + 0x41
      {"<a>&#x110000</a>", "invalid numeric character entity"},
      // The first fault in document order wins.
      {"<:a x>", "expected element name or prefix"},
      {"<a: x>", "expected element local name"},
      {"<a x='&#1a;'", "expected ;"},
      {"<a>&#1a;<:b/></a>", "expected ;"},
      {"<a><:b>&#1a;</a>", "expected element name or prefix"},
      {"<a><b:>&#1a;</a>", "expected element local name"},
      {"<a x='1' y></a><:b/>", "expected ="},
      {"<a/><b:/><", "expected element local name"},
      {"<a>&#x110000;<", "invalid numeric character entity"},
  };
  for (const Case& c : cases) {
    // Both helpers return a fault as a string with this prefix in place of the JSON, so an
    // unexpected success shows up as a plain mismatch.
    const std::string expected = std::string("error: ") + c.message;
    EXPECT_EQ(ThroughJsonText(c.xml), expected) << "through JSON text: " << c.xml;
    EXPECT_EQ(DirectToValue(c.xml), expected) << "direct: " << c.xml;
  }
}

TEST(XmlToJson, FaultsAreRapidxmlParseErrors) {
  // Declared outside the try block because the error's position points into this buffer and is
  // compared in the handler.
  std::string xml = "<a>&#1a;</a>";
  try {
    ConvertXmlToJson(xml.data());
    FAIL() << "no error";
  } catch (const rapidxml::parse_error& error) {
    EXPECT_STREQ(error.what(), "expected ;");
    // Offset 6 is the letter after the digit 1, the place where the semicolon was due.
    EXPECT_EQ(error.where<char>(), xml.data() + 6);
  }
}

// The text itself: attributes before the children's members, except for the
// single text child, and every name printed as often as it was produced.
TEST(XmlToJson, PrintsMembersInTheOrderOfProduction) {
  // A name can be printed twice, and a parser that keeps the last one then decides the value. A
  // single text child comes before the attributes, so an attribute named #value beats it; CDATA
  // comes after them and wins. Children of one name are printed together where the first of them
  // stood: z, x, z gives the array for z and then x. Top-level elements are not gathered, so b
  // appears twice.
  const struct {
    std::string xml;
    const char* json;
  } cases[] = {
      {"", R"({})"},
      {"<a z='1' y='2'><z/><x>t</x><z>u</z></a>",
       R"({"a":{"z":"1","y":"2","z":[null,"u"],"x":"t"}})"},
      {"<a z='1' #value='2'>t</a>", R"({"a":{"#value":"t","z":"1","#value":"2"}})"},
      {"<a #value='2'><![CDATA[t]]></a>", R"({"a":{"#value":"2","#value":"t"}})"},
      {"<b>1</b><a/><b/><![CDATA[\"\\]]>", R"({"b":"1","a":null,"b":null,"":"\"\\"})"},
      {"<a>\x01\t\xC3\xA9</a>", "{\"a\":\"\\u0001\\t\xC3\xA9\"}"},
  };
  for (const auto& c : cases) {
    // The row is const, and the copy provides a writable buffer to pass on.
    std::string xml = c.xml;
    EXPECT_EQ(ConvertXmlToJson(xml.data()), c.json) << c.xml;
  }
}

}  // namespace
