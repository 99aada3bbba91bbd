/*
 * Checks a three-way comparison of dotted version strings that yields -1, 0 or 1. Parts are
 * compared as numbers from the left and a missing part counts as 0, so 1.10 is above 1.4 while
 * 1.4.0 equals it.
 */
#include "convert/VersionCompare.h"

#include <gtest/gtest.h>

namespace {

// In "1.-4" the second part reads as -4, which is below 0. In "1.- 4" no digit follows the sign
// directly, so that part reads as 0.
TEST(CompareVersions, ComparesPartByPartAsIntegers) {
  struct Case {
    const char* a;
    const char* b;
    int result;
  } cases[] = {
      {"1.4", "1.4", 0},
      {"1.4", "1.4.0", 0},
      {"1.4", "1.4.0.0.0", 0},
      {"1.10", "1.4", 1},
      {"1.3.9", "1.4", -1},
      {"1.4", "1.4.1", -1},
      {"2", "1.4", 1},
      {"", "1.4", -1},
      {"", "", 0},
      {"", "0.0", 0},
      {"1.0", "1.4", -1},
      // Parts read like the C library's text-to-integer conversion.
      {"1.4a", "1.4", 0},
      {" 1. 4", "1.4", 0},
      {"\t\n\v\f\r1.4", "1.4", 0},
      {"1.+4", "1.4", 0},
      {"1.-4", "1.0", -1},
      {"1.- 4", "1.0", 0},
      {"1.+-4", "1.0", 0},
      {"1.0x9", "1.0", 0},
      {"x2", "1.4", -1},
      // Empty parts are 0.
      {"1..4", "1.4", -1},
      {"1.", "1", 0},
      {".1", "0.1", 0},
      {"1.4.", "1.4", 0},
      // Values beyond the 32-bit range become its nearest end.
      {"2147483648", "2147483647", 0},
      {"99999999999999999999999", "2147483647", 0},
      {"-2147483649", "-2147483648", 0},
      {"-2147483648", "-2147483647", -1},
      {"1.2147483647", "1.-99999999999", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareVersions(c.a, c.b), c.result) << "\"" << c.a << "\" against \"" << c.b << "\"";
    // Swapping the arguments must flip the sign exactly, so each row covers both directions.
    EXPECT_EQ(CompareVersions(c.b, c.a), -c.result)
        << "\"" << c.b << "\" against \"" << c.a << "\"";
  }
}

TEST(CompareVersions, AtLeastOnePointFour) {
  for (const char* version : {"1.4", "1.4.0", "1.10", "2"}) {
    // Greater than -1 accepts both "equal" and "newer".
    EXPECT_GT(CompareVersions(version, "1.4"), -1) << version;
  }
  for (const char* version : {"1.0", "1.3.9", ""}) {
    EXPECT_EQ(CompareVersions(version, "1.4"), -1) << version;
  }
}

}  // namespace
