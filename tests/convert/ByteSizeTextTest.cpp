/*
 * Checks the text that FormatByteSize makes of signed byte counts, first over a table of counts
 * around the unit changes and rounding limits, then under a global locale whose decimal point is a
 * comma.
 */
#include "convert/ByteSizeText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <locale>
#include <string>

namespace {

struct SizeCase {
  std::int64_t count;
  const char* expected;
};

constexpr std::int64_t kMB = 1048576;
constexpr std::int64_t kTB = 1099511627776;

TEST(ByteSizeText, UnitsRoundingAndLimits) {
  const SizeCase cases[] = {
      {0, "0 bytes"},
      {1, "1 bytes"},
      {1023, "1023 bytes"},
      {-1023, "-1023 bytes"},
      {1024, "1 KB"},
      {-1024, "-1 KB"},
      {1025, "2 KB"},
      {1536, "2 KB"},
      {-1536, "-2 KB"},
      {1048575, "1024 KB"},
      {-1048575, "-1024 KB"},
      {kMB, "1.0 MB"},
      {-kMB, "-1.0 MB"},
      // Exactly halfway between two tenths: away from zero, not to even.
      {kMB + kMB / 4, "1.3 MB"},
      {-(kMB + kMB / 4), "-1.3 MB"},
      {kMB * 5 / 4 - 1, "1.2 MB"},
      {kMB * 3 / 4 + kMB, "1.8 MB"},
      {1572864, "1.5 MB"},
      {1073741823, "1024.0 MB"},
      {1073741824, "1.0 GB"},
      {1073741824 + 1073741824 / 4, "1.3 GB"},
      {kTB, "1.0 TB"},
      {kTB * 9 / 4, "2.3 TB"},
      {-kTB * 9 / 4, "-2.3 TB"},
      {1125899906842623, "1024.0 TB"},
      {-1125899906842623, "-1024.0 TB"},
      {1125899906842624, ""},
      {-1125899906842624, ""},
      {std::numeric_limits<std::int64_t>::max(), ""},
      {std::numeric_limits<std::int64_t>::min(), ""},
  };
  for (const SizeCase& row : cases) {
    EXPECT_EQ(FormatByteSize(row.count), row.expected) << "count " << row.count;
  }
}

// A host that replaces the global locale gets its decimal point.
struct CommaDecimalPoint : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST(ByteSizeText, FollowsTheGlobalLocale) {
  // The new locale owns the facet and deletes it; global() returns the locale it replaced, kept
  // here for the restore.
  const std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new CommaDecimalPoint));
  const std::string megabytes = FormatByteSize(1572864);
  const std::string bytes = FormatByteSize(1000);
  // Restored before the checks, so that failures are reported and later tests run under the former
  // locale.
  std::locale::global(previous);
  EXPECT_EQ(megabytes, "1,5 MB");
  EXPECT_EQ(bytes, "1000 bytes");
}

}  // namespace
