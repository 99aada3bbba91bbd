/*
 * Encoding makes two passes over the units, one to total the bytes and one to append them;
 * decoding makes a single pass over the bytes. For each lead byte, SequenceLength gives the length
 * and the first value bits, and Utf8ToUtf16 folds in six more bits per continuation byte. A
 * standard exception ends in ReportConversionFailure, so partial output is dropped.
 */
#include "convert/TextEncoding.h"

#include <cstdint>
#include <exception>
#include <iostream>
#include <stdexcept>

#include "platform/RuntimeTexts.h"
#include "platform/UnitUtf8.h"

namespace {

void ReportConversionFailure(const std::exception& error) {
  std::cerr << "Exception: " << platform::ExceptionText(error) << std::endl;
}

// The number of bytes of the sequence that `lead` starts and the value bits
// that it holds; 0 for a byte that cannot start a sequence.
std::size_t SequenceLength(unsigned char lead, std::uint32_t& bits) {
  if (lead < 0x80) {
    bits = lead;
    return 1;
  }
  if (lead < 0xC0) return 0;
  if (lead < 0xE0) {
    bits = lead & 0x1Fu;
    return 2;
  }
  if (lead < 0xF0) {
    bits = lead & 0x0Fu;
    return 3;
  }
  if (lead < 0xF8) {
    bits = lead & 0x07u;
    return 4;
  }
  // Leads 0xFE and 0xFF also count as six bytes; their bits put the value at 0x80000000 or more,
  // which the range check in Utf8ToUtf16 refuses.
  bits = lead & 0x03u;
  return lead < 0xFC ? 5 : 6;
}

[[noreturn]] void ThrowBadConversion() { throw std::range_error(platform::kBadConversion); }

}  // namespace

std::string Utf16ToUtf8(const std::u16string& text) {
  try {
    std::size_t length = 0;
    for (char16_t unit : text) length += platform::UnitUtf8Length(unit);
    std::string narrow;
    narrow.reserve(length);
    for (char16_t unit : text) platform::AppendUnitUtf8(narrow, unit);
    return narrow;
  } catch (const std::exception& error) {
    ReportConversionFailure(error);
    return std::string();
  }
}

std::u16string Utf8ToUtf16(const std::string& text) {
  try {
    std::u16string wide;
    // One unit at the most for every byte.
    wide.reserve(text.size());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
      std::uint32_t value = 0;
      const std::size_t length = SequenceLength(static_cast<unsigned char>(text[i]), value);
      // Checked before the inner loop, so that text[i + k] stays inside the text.
      if (length == 0 || length > size - i) ThrowBadConversion();
      for (std::size_t k = 1; k < length; ++k) {
        const unsigned char byte = static_cast<unsigned char>(text[i + k]);
        if (byte < 0x80 || byte > 0xBF) ThrowBadConversion();
        value = (value << 6) | (byte & 0x3Fu);
      }
      if (value > 0x10FFFF) ThrowBadConversion();
      // The bytes F0 9F 98 80 decode to 0x1F600 and are stored as the unit 0xF600.
      wide += static_cast<char16_t>(value & 0xFFFFu);
      i += length;
    }
    return wide;
  } catch (const std::exception& error) {
    ReportConversionFailure(error);
    return std::u16string();
  }
}
