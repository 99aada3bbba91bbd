#include "convert/XmlTextCheck.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstring>

namespace {

// The reader's own character classes, so that names, white space and values
// end exactly where the reader ends them.
using Tables = rapidxml::internal::lookup_tables<0>;

constexpr const char kUnexpectedEnd[] = "unexpected end of data";
constexpr unsigned long kLargestCodePoint = 0x10FFFF;

[[noreturn]] void Fail(const char* message, const char* where) {
  throw rapidxml::parse_error(message, const_cast<char*>(where));
}

inline unsigned char Byte(char c) { return static_cast<unsigned char>(c); }
inline bool IsWhitespace(char c) { return Tables::lookup_whitespace[Byte(c)] != 0; }
inline bool IsNameChar(char c) { return Tables::lookup_node_name[Byte(c)] != 0; }
inline bool IsAttributeNameChar(char c) { return Tables::lookup_attribute_name[Byte(c)] != 0; }

inline void SkipWhitespace(const char*& p) {
  while (IsWhitespace(*p)) ++p;
}

// Moves past the next occurrence of `end`; the text must not end before it.
void SkipPast(const char*& p, const char* end) {
  const char* found = std::strstr(p, end);
  if (found == nullptr) Fail(kUnexpectedEnd, p + std::strlen(p));
  p = found + std::strlen(end);
}

// A reference at the ampersand `p`: moves past it. Only numeric references
// can be faulty; any other ampersand is taken as written.
void SkipReference(const char*& p) {
  if (p[1] != '#') {
    ++p;
    return;
  }
  const bool hex = p[2] == 'x';
  const char* q = p + (hex ? 3 : 2);
  unsigned long code = 0;
  for (;; ++q) {
    unsigned digit;
    if (hex) {
      digit = Tables::lookup_digits[Byte(*q)];
      if (digit == 0xFF) break;
    } else {
      if (*q < '0' || *q > '9') break;
      digit = static_cast<unsigned>(*q - '0');
    }
    // Beyond the largest code point the value no longer matters.
    code = std::min(code * (hex ? 16 : 10) + digit, kLargestCodePoint + 1);
  }
  if (code > kLargestCodePoint) Fail("invalid numeric character entity", q);
  if (*q != ';') Fail("expected ;", q);
  p = q + 1;
}

// Text up to the next '<' or the end of the text.
void SkipText(const char*& p) {
  for (;;) {
    p += std::strcspn(p, "<&");
    if (*p != '&') return;
    SkipReference(p);
  }
}

// An attribute value after its opening quote, up to the closing quote.
void SkipAttributeValue(const char*& p, char quote) {
  const char stops[] = {quote, '&', '\0'};
  for (;;) {
    p += std::strcspn(p, stops);
    if (*p != '&') break;
    SkipReference(p);
  }
  if (*p != quote) Fail("expected ' or \"", p);
  ++p;
}

// A start tag from the first character of its name. Returns true when
// content follows, false for an empty-element tag.
bool SkipStartTag(const char*& p) {
  const char* name = p;
  while (IsNameChar(*p)) ++p;
  if (p == name || *name == ':') Fail("expected element name or prefix", name);
  const void* colon = std::memchr(name, ':', static_cast<std::size_t>(p - name));
  if (colon != nullptr && static_cast<const char*>(colon) + 1 == p) {
    Fail("expected element local name", p);
  }
  SkipWhitespace(p);
  while (IsAttributeNameChar(*p)) {
    ++p;
    while (IsAttributeNameChar(*p)) ++p;
    SkipWhitespace(p);
    if (*p != '=') Fail("expected =", p);
    ++p;
    SkipWhitespace(p);
    const char quote = *p;
    if (quote != '\'' && quote != '"') Fail("expected ' or \"", p);
    ++p;
    SkipAttributeValue(p, quote);
    SkipWhitespace(p);
  }
  if (*p == '>') {
    ++p;
    return true;
  }
  if (*p == '/' && p[1] == '>') {
    p += 2;
    return false;
  }
  Fail("expected >", p);
}

// A document type declaration after "<!DOCTYPE ", up to its closing '>';
// a bracketed part may hold '>' and nested brackets.
void SkipDoctype(const char*& p) {
  for (;;) {
    switch (*p) {
      case '>':
        ++p;
        return;
      case '\0':
        Fail(kUnexpectedEnd, p);
      case '[': {
        ++p;
        for (int depth = 1; depth > 0; ++p) {
          if (*p == '[') ++depth;
          if (*p == ']') --depth;
          if (*p == '\0') Fail(kUnexpectedEnd, p);
        }
        break;
      }
      default:
        ++p;
    }
  }
}

// Markup that begins with "<!", from the '!'. The comparisons stop at the
// first byte that differs, so none reads past the end of the text.
void SkipExclamationMarkup(const char*& p) {
  if (p[1] == '-' && p[2] == '-') {
    p += 3;
    SkipPast(p, "-->");
  } else if (p[1] == '[' && p[2] == 'C' && p[3] == 'D' && p[4] == 'A' && p[5] == 'T' &&
             p[6] == 'A' && p[7] == '[') {
    p += 8;
    SkipPast(p, "]]>");
  } else if (p[1] == 'D' && p[2] == 'O' && p[3] == 'C' && p[4] == 'T' && p[5] == 'Y' &&
             p[6] == 'P' && p[7] == 'E' && IsWhitespace(p[8])) {
    p += 9;
    SkipDoctype(p);
  } else {
    ++p;
    SkipPast(p, ">");
  }
}

}  // namespace

std::size_t CheckXmlText(const char* text) {
  const char* p = text;
  if (Byte(p[0]) == 0xEF && Byte(p[1]) == 0xBB && Byte(p[2]) == 0xBF) p += 3;
  std::size_t depth = 0;  // elements open at p
  std::size_t deepest = 0;
  for (;;) {
    SkipWhitespace(p);
    if (depth == 0) {
      if (*p == '\0') return deepest;
      if (*p != '<') Fail("expected <", p);
    } else {
      if (*p != '<' && *p != '\0') SkipText(p);
      if (*p == '\0') Fail(kUnexpectedEnd, p);
      if (p[1] == '/') {  // a closing tag; its name is not compared
        p += 2;
        while (IsNameChar(*p)) ++p;
        SkipWhitespace(p);
        if (*p != '>') Fail("expected >", p);
        ++p;
        --depth;
        continue;
      }
    }
    ++p;              // the '<'
    if (*p == '?') {  // an XML declaration or processing instruction
      ++p;
      SkipPast(p, "?>");
    } else if (*p == '!') {
      SkipExclamationMarkup(p);
    } else {
      deepest = std::max(deepest, depth + 1);
      if (SkipStartTag(p)) ++depth;
    }
  }
}
