#include "convert/ByteSizeText.h"

#include <array>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace {

struct DecimalUnit {
  int shift;  // the unit is 2 to this power bytes
  const char* text;
};

constexpr std::array<DecimalUnit, 3> kDecimalUnits = {{{20, " MB"}, {30, " GB"}, {40, " TB"}}};

// count / 2^shift rounded to the nearest tenth, halfway values away from zero.
// Worked out on the integer, since the stream's own rounding of a halfway
// value goes to even. Needs |count| < 2^50, which the unit tests guarantee.
double TenthsAwayFromZero(std::int64_t count, int shift) {
  const std::uint64_t magnitude =
      count < 0 ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
  const std::uint64_t scaled = magnitude * 10;
  const std::uint64_t unit = std::uint64_t{1} << shift;
  std::uint64_t tenths = scaled >> shift;
  if ((scaled & (unit - 1)) >= unit / 2) ++tenths;
  // The nearest double to a whole number of tenths is never halfway between
  // two tenths, so the stream prints exactly these digits.
  const double rounded = static_cast<double>(tenths) / 10.0;
  return count < 0 ? -rounded : rounded;
}

}  // namespace

std::string FormatByteSize(std::int64_t count) {
  // Every value below is a count divided by a power of two under 2^50, so the
  // floating-point steps are exact.
  double x = static_cast<double>(count);
  std::ostringstream out;
  if (std::fabs(x) < 1024.0) {
    out << x << " bytes";
    return out.str();
  }
  x *= 0.0009765625;
  if (std::fabs(x) < 1024.0) {
    out << std::fixed << std::setprecision(0) << (x < 0 ? std::floor(x) : std::ceil(x)) << " KB";
    return out.str();
  }
  for (const DecimalUnit& unit : kDecimalUnits) {
    x /= 1024.0;
    if (std::fabs(x) < 1024.0) {
      out << std::fixed << std::setprecision(1) << TenthsAwayFromZero(count, unit.shift)
          << unit.text;
      return out.str();
    }
  }
  return std::string();
}
