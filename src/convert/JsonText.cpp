#include "convert/JsonText.h"

#include <json/writer.h>

std::string JsonToCompactText(const Json::Value& value) {
  if (value.isNull()) return std::string();
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  // Values parsed from text may carry comments; an answer never shows them.
  builder["commentStyle"] = "None";
  builder["emitUTF8"] = false;
  return Json::writeString(builder, value);
}

JsonListItems::JsonListItems(const Json::Value& value) {
  switch (value.type()) {
    case Json::arrayValue:
      array_ = &value;
      break;
    case Json::objectValue: {
      if (value.empty()) {
        single_ = &value;
        break;
      }
      // Members iterate in the byte order of their names.
      const Json::Value& first = *value.begin();
      if (first.isArray()) array_ = &first;
      if (first.isObject()) single_ = &first;
      break;
    }
    default:
      break;
  }
}

Json::ArrayIndex JsonListItems::size() const {
  if (array_ != nullptr) return array_->size();
  return single_ != nullptr ? 1 : 0;
}

JsonListItems::iterator JsonListItems::begin() const {
  iterator first;
  if (array_ != nullptr) first.element_ = array_->begin();
  first.single_ = single_;
  return first;
}

JsonListItems::iterator JsonListItems::end() const {
  iterator last;
  if (array_ != nullptr) last.element_ = array_->end();
  return last;
}

Json::Value JsonAsArray(const Json::Value& value) {
  const JsonListItems items(value);
  if (items.isNull()) return Json::Value();
  Json::Value array(Json::arrayValue);
  for (const Json::Value& item : items) array.append(item);
  return array;
}

bool JsonDeepEquals(const Json::Value& a, const Json::Value& b) {
  // The library's equality compares kinds first, then content, members by
  // name and elements in order.
  return a == b;
}
