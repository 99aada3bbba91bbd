/*
 * Gives errors fixed wording by testing their dynamic type, and parses integers by hand so that
 * failures carry the same fixed texts.
 */
#include "platform/RuntimeTexts.h"

#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>

namespace platform {

const char* BadFunctionCall::what() const noexcept { return kBadFunctionCall; }

std::string ExceptionText(const std::exception& error) {
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) return kBadAllocation;
  if (dynamic_cast<const std::bad_function_call*>(&error) != nullptr) return kBadFunctionCall;
  return error.what();
}

long long Stoll(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size() || text[i] < '0' || text[i] > '9') {
    throw std::invalid_argument(kInvalidStollArgument);
  }
  // Accumulate the magnitude; the negative range reaches one further.
  const std::uint64_t limit =
      static_cast<std::uint64_t>(std::numeric_limits<long long>::max()) + (negative ? 1 : 0);
  std::uint64_t magnitude = 0;
  bool overflow = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const unsigned digit = static_cast<unsigned>(text[i] - '0');
    // Tests before multiplying, so the magnitude itself cannot wrap. With limit
    // 9223372036854775807 and 922337203685477580 read so far, a 7 still fits, while an 8 lowers
    // the bound to 922337203685477579 and overflows.
    if (magnitude > (limit - digit) / 10) overflow = true;
    if (!overflow) magnitude = magnitude * 10 + digit;
  }
  if (overflow) throw std::out_of_range(kStollOutOfRange);
  // Negated while unsigned, because the magnitude of -9223372036854775808 does not fit a long
  // long.
  if (negative) return static_cast<long long>(0 - magnitude);
  return static_cast<long long>(magnitude);
}

}  // namespace platform
