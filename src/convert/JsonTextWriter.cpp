#include "convert/JsonTextWriter.h"

#include <array>
#include <cstring>

namespace {

constexpr unsigned kReplacement = 0xFFFD;

// Bytes that stand for themselves between the quotes: 0x20 to 0x7F but the
// quote and the backslash.
constexpr std::array<bool, 256> PlainBytes() {
  std::array<bool, 256> plain{};
  for (unsigned byte = 0x20; byte < 0x80; ++byte) plain[byte] = byte != '"' && byte != '\\';
  return plain;
}
constexpr std::array<bool, 256> kPlain = PlainBytes();

// True when none of the eight bytes of `word` is a zero byte.
constexpr bool NoZeroByte(std::uint64_t word) {
  return ((word - 0x0101010101010101u) & ~word & 0x8080808080808080u) == 0;
}

// The end of the run of plain bytes that begins at text[i], eight bytes at a
// time while they last.
std::size_t PlainRunEnd(const unsigned char* text, std::size_t i, std::size_t size) {
  for (; size - i >= 8; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text + i, sizeof word);
    const bool plain = (word & 0x8080808080808080u) == 0 &&
                       NoZeroByte(word & 0xE0E0E0E0E0E0E0E0u) &&  // no byte below 0x20
                       NoZeroByte(word ^ 0x2222222222222222u) &&  // no quote
                       NoZeroByte(word ^ 0x5C5C5C5C5C5C5C5Cu);    // no backslash
    if (!plain) break;
  }
  while (i < size && kPlain[text[i]]) ++i;
  return i;
}

// The escape letter of a byte that has one, else 0.
char EscapeLetter(unsigned char byte) {
  switch (byte) {
    case '"':
      return '"';
    case '\\':
      return '\\';
    case '\b':
      return 'b';
    case '\f':
      return 'f';
    case '\n':
      return 'n';
    case '\r':
      return 'r';
    case '\t':
      return 't';
    default:
      return 0;
  }
}

// Decodes the sequence that begins at bytes[0] (a byte of 0x80 or above) and
// sets `taken` to the number of bytes it takes. A lead byte below 0xE0 takes
// one following byte, below 0xF0 two and below 0xF8 three, whatever their
// values; cut off by the end, or led by 0xF8 or above, it takes the lead
// alone and gives the replacement character, which also stands for an
// overlong form or an encoded surrogate.
unsigned DecodeSequence(const unsigned char* bytes, std::size_t available, std::size_t& taken) {
  const unsigned lead = bytes[0];
  std::size_t length = 0;
  unsigned value = 0;
  unsigned least = 0;
  if (lead < 0xE0) {
    length = 2;
    value = lead & 0x1Fu;
    least = 0x80;
  } else if (lead < 0xF0) {
    length = 3;
    value = lead & 0x0Fu;
    least = 0x800;
  } else if (lead < 0xF8) {
    length = 4;
    value = lead & 0x07u;
    least = 0x10000;
  }
  if (length == 0 || length > available) {
    taken = 1;
    return kReplacement;
  }
  for (std::size_t k = 1; k < length; ++k) value = (value << 6) | (bytes[k] & 0x3Fu);
  taken = length;
  if (value < least || (value >= 0xD800 && value <= 0xDFFF)) return kReplacement;
  return value;
}

}  // namespace

void JsonTextWriter::Put(const char* bytes, std::size_t count) {
  if (out_ != nullptr && count != 0) std::memcpy(out_ + length_, bytes, count);
  length_ += count;
}

void JsonTextWriter::PutEscape(unsigned unit) {
  static const char kDigits[] = "0123456789abcdef";
  const char escape[6] = {'\\',
                          'u',
                          kDigits[(unit >> 12) & 0xFu],
                          kDigits[(unit >> 8) & 0xFu],
                          kDigits[(unit >> 4) & 0xFu],
                          kDigits[unit & 0xFu]};
  Put(escape, sizeof escape);
}

void JsonTextWriter::PutEscapedAscii(unsigned char byte) {
  const char letter = EscapeLetter(byte);
  if (letter != 0) {
    const char escape[2] = {'\\', letter};
    Put(escape, sizeof escape);
  } else {
    PutEscape(byte);
  }
}

void JsonTextWriter::Member(const std::string& name) {
  Separate();
  String(name);
  Put(':');
}

void JsonTextWriter::String(const std::string& bytes) {
  const unsigned char* text = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  Put('"');
  for (std::size_t i = 0; i < size;) {
    const std::size_t end = PlainRunEnd(text, i, size);
    Put(bytes.data() + i, end - i);
    if (end == size) break;
    i = end;
    const unsigned char byte = text[i];
    if (byte >= 0x80) {
      std::size_t taken = 0;
      unsigned point = DecodeSequence(text + i, size - i, taken);
      i += taken;
      if (point < 0x10000) {
        PutEscape(point);
      } else {
        // A surrogate pair, of ten bits each.
        point -= 0x10000;
        PutEscape(0xD800 + ((point >> 10) & 0x3FFu));
        PutEscape(0xDC00 + (point & 0x3FFu));
      }
      continue;
    }
    PutEscapedAscii(byte);
    ++i;
  }
  Put('"');
}

void JsonTextWriter::Utf16String(const std::u16string& units) {
  // A unit of 0x80 or above becomes a well-formed sequence of its own value,
  // except a surrogate, which becomes an encoded surrogate.
  Put('"');
  for (char16_t unit : units) {
    if (unit >= 0x80) {
      PutEscape(unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
    } else if (kPlain[unit]) {
      Put(static_cast<char>(unit));
    } else {
      PutEscapedAscii(static_cast<unsigned char>(unit));
    }
  }
  Put('"');
}

void JsonTextWriter::Unsigned(std::uint64_t value) {
  char digits[20];
  std::size_t start = sizeof digits;
  do {
    digits[--start] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  Put(digits + start, sizeof digits - start);
}

void JsonTextWriter::Signed(std::int64_t value) {
  if (value >= 0) {
    Unsigned(static_cast<std::uint64_t>(value));
    return;
  }
  Put('-');
  // The magnitude in unsigned arithmetic, the most negative value included.
  Unsigned(0 - static_cast<std::uint64_t>(value));
}

void JsonTextWriter::Bool(bool value) {
  if (value) {
    Put("true", 4);
  } else {
    Put("false", 5);
  }
}
