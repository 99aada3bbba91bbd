// The two roads from XML text to a JSON document, run on copies of one text,
// with what each made of it written as one comparable text.
#ifndef MANIFESTMANAGER_TESTS_CONVERSIONROUTES_H
#define MANIFESTMANAGER_TESTS_CONVERSIONROUTES_H

#include <json/value.h>

#include <string>

// The compact text of a value, members in name order, UTF-8 unescaped,
// without comments.
std::string CompactJson(const Json::Value& value);

// The compact text of the JSON text `json` after a parse; "unparsed: " and
// the reader's errors when it does not parse.
std::string ParsedJson(const std::string& json);

// The document that ConvertXmlToJson's text parses to, as compact text, or
// "error: " and the text of the error raised on the way.
std::string ThroughJsonText(std::string xml);

// The document that ConvertXmlToJsonValue builds, as compact text, or
// "error: " and the text of the error it raised.
std::string DirectToValue(std::string xml);

#endif  // MANIFESTMANAGER_TESTS_CONVERSIONROUTES_H
