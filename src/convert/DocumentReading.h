// Read-only access to converted documents, shared by every reader so that
// they all fail alike.
//
// A lookup never creates a member. Errors are the JSON library's logic error
// (Json::LogicError, a std::exception) with the texts that the logs show.
#ifndef MANIFESTMANAGER_CONVERT_DOCUMENTREADING_H
#define MANIFESTMANAGER_CONVERT_DOCUMENTREADING_H

#include <json/value.h>

#include <string>
#include <string_view>

// The member of an object, or null when it has none of that name; every
// member of null is null. The reference stays valid while `value` lives
// unchanged. Any other kind of value raises "in Json::Value::find(key, end,
// found): requires objectValue or nullValue".
const Json::Value& MemberOf(const Json::Value& value, const std::string& name);

// Whether an object has a member of that name (whatever its value); null has
// none. Any other kind of value raises as MemberOf does.
bool HasMember(const Json::Value& value, const std::string& name);

// The text of a value: null gives the empty text, a string its bytes
// unchanged (embedded NULs included), a number or boolean its decimal or
// true/false text. An object or an array raises "Type is not convertible to
// string".
std::string TextOf(const Json::Value& value);

// Calls `use` with the text of a value, as TextOf gives it, and returns what
// it returns. A string value's bytes are handed over where they stand, not
// copied. Raises as TextOf does.
template <typename Use>
decltype(auto) UseTextOf(const Json::Value& value, Use&& use) {
  const char* begin = nullptr;
  const char* end = nullptr;
  if (value.getString(&begin, &end)) {
    return use(std::string_view(begin, static_cast<std::size_t>(end - begin)));
  }
  if (value.isNull()) return use(std::string_view());
  const std::string text = TextOf(value);
  return use(std::string_view(text));
}

// Makes `text` the text of a value, as TextOf gives it, reusing the room
// that `text` holds. Raises as TextOf does.
inline void AssignTextOf(const Json::Value& value, std::string& text) {
  UseTextOf(value, [&text](std::string_view bytes) { text.assign(bytes.data(), bytes.size()); });
}

// The text of a member: TextOf of MemberOf, so a missing member reads as the
// empty text. Raises as those two do.
std::string MemberText(const Json::Value& value, const std::string& name);

#endif  // MANIFESTMANAGER_CONVERT_DOCUMENTREADING_H
