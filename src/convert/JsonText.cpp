#include "convert/JsonText.h"

#include <json/writer.h>

namespace {

Json::Value ArrayOfOne(const Json::Value& element) {
  Json::Value array(Json::arrayValue);
  array.append(element);
  return array;
}

}  // namespace

std::string JsonToCompactText(const Json::Value& value) {
  if (value.isNull()) return std::string();
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  // Values parsed from text may carry comments; an answer never shows them.
  builder["commentStyle"] = "None";
  builder["emitUTF8"] = false;
  return Json::writeString(builder, value);
}

Json::Value JsonAsArray(const Json::Value& value) {
  switch (value.type()) {
    case Json::arrayValue:
      return value;
    case Json::objectValue: {
      if (value.empty()) return ArrayOfOne(value);
      // Members iterate in the byte order of their names.
      const Json::Value& first = *value.begin();
      if (first.isArray()) return first;
      if (first.isObject()) return ArrayOfOne(first);
      return Json::Value();
    }
    default:
      return Json::Value();
  }
}

bool JsonDeepEquals(const Json::Value& a, const Json::Value& b) {
  // The library's equality compares kinds first, then content, members by
  // name and elements in order.
  return a == b;
}
