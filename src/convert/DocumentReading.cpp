/*
 * Looks up members without inserting them and turns scalar values into text. MemberOf and
 * HasMember share FindMember, so both reject the same kinds of value, and MemberText passes what
 * MemberOf finds on to TextOf.
 */
#include "convert/DocumentReading.h"

namespace {

// The member of an object, null when it lacks it or when `value` is null.
const Json::Value* FindMember(const Json::Value& value, const std::string& name) {
  if (value.isNull()) return nullptr;
  if (!value.isObject()) {
    throw Json::LogicError(
        "in Json::Value::find(key, end, found): requires objectValue or nullValue");
  }
  // Passing both ends of the name keeps any embedded NUL part of the comparison.
  return value.find(name.data(), name.data() + name.size());
}

}  // namespace

const Json::Value& MemberOf(const Json::Value& value, const std::string& name) {
  const Json::Value* member = FindMember(value, name);
  // The library's shared null outlives the call, so the returned reference does not dangle.
  return member != nullptr ? *member : Json::Value::nullSingleton();
}

// For {"a": null} this is true for "a" and false for "b", while MemberOf gives null for both.
bool HasMember(const Json::Value& value, const std::string& name) {
  return FindMember(value, name) != nullptr;
}

std::string MemberText(const Json::Value& value, const std::string& name) {
  return TextOf(MemberOf(value, name));
}

std::string TextOf(const Json::Value& value) {
  if (value.isObject() || value.isArray()) {
    throw Json::LogicError("Type is not convertible to string");
  }
  return value.asString();
}
