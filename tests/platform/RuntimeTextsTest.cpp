/*
 * Pins down how platform::Stoll converts text and the exact wording of the errors that Stoll,
 * ExceptionText and BadFunctionCall give. Most checks run over tables of inputs and name the
 * offending row on failure, so a new case is one more row.
 */
#include "platform/RuntimeTexts.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

namespace {

// Leading whitespace and one sign are taken, then decimal digits up to the first other character:
// "12abc" gives 12, "0x1F" stops at the x and gives 0, and "007" is 7. The last two rows are the
// ends of the long long range.
TEST(RuntimeTexts, StollReadsLikeTheStandardConversion) {
  struct Case {
    const char* text;
    long long value;
  } cases[] = {
      {"42", 42},
      {" 42", 42},
      {"\t\n\v\f\r 7", 7},
      {"+7", 7},
      {"-1", -1},
      {"12abc", 12},
      {"0x1F", 0},
      {"007", 7},
      {"9223372036854775807", 9223372036854775807LL},
      {"-9223372036854775808", -9223372036854775807LL - 1},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::Stoll(c.text), c.value) << c.text;
}

TEST(RuntimeTexts, StollFailsWithTheLoggedTexts) {
  // The last literal is split in two because a hex escape takes every hex digit that follows it,
  // so "\x011" would not be the byte 1 and the digit 1.
  for (const char* text : {"", " ", "abc", "-", "+", "+-1", " -x",
                           "\x01"
                           "1"}) {
    try {
      platform::Stoll(text);
      ADD_FAILURE() << "no error for \"" << text << "\"";
    } catch (const std::invalid_argument& error) {
      EXPECT_STREQ(error.what(), "invalid stoll argument") << text;
    }
  }
  // The first two texts lie one past either end of the range. The last is 2 to the power of 64,
  // which would wrap round to 0 if digits were added up without an overflow check.
  for (const char* text : {"9223372036854775808", "-9223372036854775809",
                           "99999999999999999999999999", "18446744073709551616"}) {
    try {
      platform::Stoll(text);
      ADD_FAILURE() << "no error for \"" << text << "\"";
    } catch (const std::out_of_range& error) {
      EXPECT_STREQ(error.what(), "stoll argument out of range") << text;
    }
  }
}

TEST(RuntimeTexts, RaisedErrorsHaveTheLoggedTexts) {
  struct Case {
    const char* name;
    std::function<void()> raise;
    const char* text;
  };
  const Case cases[] = {
      {"allocation failure", [] { throw std::bad_alloc(); }, "bad allocation"},
      {"empty function of the runtime", [] { std::function<void()>()(); }, "bad function call"},
      {"empty function of the library", [] { throw platform::BadFunctionCall(); },
       "bad function call"},
      {"any other error", [] { throw std::runtime_error("expected <"); }, "expected <"},
  };
  for (const Case& c : cases) {
    try {
      c.raise();
      ADD_FAILURE() << "no error for " << c.name;
    } catch (const std::exception& error) {
      EXPECT_EQ(platform::ExceptionText(error), c.text) << c.name;
    }
  }
  EXPECT_STREQ(platform::BadFunctionCall().what(), "bad function call");
}

}  // namespace
