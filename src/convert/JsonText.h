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

// The items of a converted child list where they stand in the document: the
// elements of the array that JsonAsArray would copy, or the one value it
// would wrap, without copying either. Valid while the document lives
// unchanged; the items are values inside it, so moving the document's root
// value leaves them in place.
class JsonListItems {
 public:
  // No list.
  JsonListItems() = default;
  explicit JsonListItems(const Json::Value& value);

  // True when JsonAsArray gives null: there is no list.
  bool isNull() const { return array_ == nullptr && single_ == nullptr; }
  Json::ArrayIndex size() const;

  // Walks the items in order. Stays valid while the document lives
  // unchanged, also when its root value is moved.
  class iterator {
   public:
    iterator() = default;
    const Json::Value& operator*() const { return single_ != nullptr ? *single_ : *element_; }
    iterator& operator++() {
      if (single_ != nullptr) {
        single_ = nullptr;
      } else {
        ++element_;
      }
      return *this;
    }
    bool operator==(const iterator& other) const {
      return single_ == other.single_ && element_ == other.element_;
    }
    bool operator!=(const iterator& other) const { return !(*this == other); }

   private:
    friend class JsonListItems;
    // The element of the array at work, or the one item until it is passed.
    Json::Value::const_iterator element_;
    const Json::Value* single_ = nullptr;
  };
  iterator begin() const;
  iterator end() const;

 private:
  // The array whose elements are the items, or the one item.
  const Json::Value* array_ = nullptr;
  const Json::Value* single_ = nullptr;
};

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
