// Compact JSON text written straight from the data it describes, without
// building a JSON value first.
//
// The text comes out byte for byte as JsonToCompactText prints the value
// that the same calls describe: no white space, strings and names with the
// same escapes and the same replacement of malformed UTF-8, integers in
// plain decimal. The caller writes object members in the byte order of their
// names, as JsonToCompactText prints them.
//
// A writer runs in one of two modes: counting, which only measures the text,
// and writing, into a buffer that holds at least the counted length. Running
// the same calls once in each mode gives a buffer of exactly the text's size.
#ifndef MANIFESTMANAGER_CONVERT_JSONTEXTWRITER_H
#define MANIFESTMANAGER_CONVERT_JSONTEXTWRITER_H

#include <cstddef>
#include <cstdint>
#include <string>

class JsonTextWriter {
 public:
  // Counts the text without writing it.
  JsonTextWriter() = default;
  // Writes the text to `out`; no terminating NUL is added.
  explicit JsonTextWriter(char* out) : out_(out) {}

  // The bytes counted or written so far.
  std::size_t Length() const { return length_; }

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }

  // Starts a member of the open object: its name and ':'. The value follows.
  void Member(const std::string& name);
  // Starts an element of the open array. The value follows.
  void Element() { Separate(); }

  void String(const std::string& bytes);
  // The text that String(Utf16ToUtf8(units)) writes: each unit on its own,
  // a surrogate unit as the replacement character.
  void Utf16String(const std::u16string& units);
  void Unsigned(std::uint64_t value);
  void Signed(std::int64_t value);
  void Bool(bool value);

 private:
  void Put(char c) {
    if (out_ != nullptr) out_[length_] = c;
    ++length_;
  }
  void Put(const char* bytes, std::size_t count);
  // \u and the four hexadecimal digits of `unit`.
  void PutEscape(unsigned unit);
  // A quote, a backslash or a control byte, escaped.
  void PutEscapedAscii(unsigned char byte);
  void Open(char bracket) {
    Put(bracket);
    first_ = true;
  }
  void Close(char bracket) {
    Put(bracket);
    first_ = false;
  }
  // A ',' before every member or element but the first of its container.
  void Separate() {
    if (!first_) Put(',');
    first_ = false;
  }

  char* out_ = nullptr;
  std::size_t length_ = 0;
  bool first_ = true;
};

#endif  // MANIFESTMANAGER_CONVERT_JSONTEXTWRITER_H
