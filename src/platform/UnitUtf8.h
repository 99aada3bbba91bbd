// One 16-bit unit written as UTF-8 on its own, as wide text reaches narrow
// text everywhere here: a surrogate unit becomes its own three-byte sequence.
#ifndef MANIFESTMANAGER_PLATFORM_UNITUTF8_H
#define MANIFESTMANAGER_PLATFORM_UNITUTF8_H

#include <cstddef>
#include <string>

namespace platform {

// The number of bytes that AppendUnitUtf8 writes for `unit`: 1, 2 or 3.
inline std::size_t UnitUtf8Length(char16_t unit) {
  if (unit < 0x80) return 1;
  if (unit < 0x800) return 2;
  return 3;
}

inline void AppendUnitUtf8(std::string& out, char16_t unit) {
  const unsigned u = unit;
  switch (UnitUtf8Length(unit)) {
    case 1:
      out += static_cast<char>(u);
      break;
    case 2:
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
      break;
    default:
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
      break;
  }
}

}  // namespace platform

#endif  // MANIFESTMANAGER_PLATFORM_UNITUTF8_H
