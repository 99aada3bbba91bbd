// Printing, normalising and comparing JSON values.
//
// JsonToCompactText fixes the printed form of every answer handed to the
// host; the answers themselves are written straight from the model by
// JsonTextWriter in exactly that form. Every list of a converted document is
// read through JsonAsArray.
#ifndef MANIFESTMANAGER_CONVERT_JSONTEXT_H
#define MANIFESTMANAGER_CONVERT_JSONTEXT_H

#include <json/value.h>

#include <string>

// The value as one line of JSON without any white space; the empty text for
// null. Members print in the byte order of their names. In strings and names,
// '"', '\\' and the control bytes are escaped (\b \f \n \r \t, the others as
// \u00XX); every UTF-8 sequence prints as the \uXXXX escape of its code point
// (a surrogate pair above U+FFFF), and a malformed sequence as \ufffd.
// Only exhausted memory can make it fail.
std::string JsonToCompactText(const Json::Value& value);

// Turns the one-or-many shape of a converted child list into an array:
// null, a string, a number or a boolean give null; an array gives a copy of
// itself; an object without members gives an array holding that object. For
// an object with members only the member whose name comes first in byte
// order counts, attributes included: an array gives a copy of it, an object
// an array holding a copy of it, anything else null.
Json::Value JsonAsArray(const Json::Value& value);

// True when both values are of the same kind and hold the same content:
// strings byte for byte, numbers and booleans by value, arrays element by
// element in order, objects name by name. A signed and an unsigned integer
// are of different kinds and never equal.
bool JsonDeepEquals(const Json::Value& a, const Json::Value& b);

#endif  // MANIFESTMANAGER_CONVERT_JSONTEXT_H
