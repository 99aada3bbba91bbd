/*
 * Turns XML into compact JSON text by two paths, one through JSON text and a parse, the other
 * straight into a Json::Value. Both end in CompactJson, so equal documents give equal strings, and
 * a std::exception on either path becomes part of the returned text.
 */
#include "convert/ConversionRoutes.h"

#include <json/writer.h>

#include <exception>

#include "convert/XmlFileLoader.h"
#include "convert/XmlToJson.h"
#include "convert/XmlToJsonValue.h"

std::string CompactJson(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  builder["emitUTF8"] = true;
  builder["commentStyle"] = "None";
  return Json::writeString(builder, value);
}

std::string ParsedJson(const std::string& json) {
  Json::Value value;
  std::string errors;
  if (!ParseJsonText(json, value, errors)) return "unparsed: " + errors;
  return CompactJson(value);
}

// Taken by value: data() then points into a writable buffer of this call's own, and the caller's
// text stays as it was for the other path.
std::string ThroughJsonText(std::string xml) {
  try {
    return ParsedJson(ConvertXmlToJson(xml.data()));
  } catch (const std::exception& error) {
    return std::string("error: ") + error.what();
  }
}

std::string DirectToValue(std::string xml) {
  try {
    Json::Value document;
    ConvertXmlToJsonValue(xml.data(), document);
    return CompactJson(document);
  } catch (const std::exception& error) {
    return std::string("error: ") + error.what();
  }
}
