#include "platform/CodePage.h"

#include <array>

namespace platform {
namespace {

// Units of the bytes 0x80 to 0x9F; every other byte is its own unit.
constexpr std::array<char16_t, 32> kHighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t WidenByte(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControlRange[byte - 0x80];
  return byte;
}

// The byte of a unit, or -1 when the code page lacks it.
int NarrowUnit(char16_t unit) {
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return unit;
  for (std::size_t i = 0; i < kHighControlRange.size(); ++i) {
    if (kHighControlRange[i] == unit) return static_cast<int>(0x80 + i);
  }
  return -1;
}

}  // namespace

std::u16string WidenAnsi(const std::string& text) {
  std::u16string wide;
  wide.reserve(text.size());
  for (char c : text) wide += WidenByte(static_cast<unsigned char>(c));
  return wide;
}

std::string NarrowAnsi(const std::u16string& text) {
  std::string narrow;
  narrow.reserve(text.size());
  for (char16_t unit : text) {
    const int byte = NarrowUnit(unit);
    narrow += byte < 0 ? '?' : static_cast<char>(byte);
  }
  return narrow;
}

}  // namespace platform
