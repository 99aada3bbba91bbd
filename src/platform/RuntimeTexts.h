// The runtime's own texts, as they reach the logs.
//
// Error texts of the standard library differ between runtimes; the ones that
// the logs show are produced here.
#ifndef MANIFESTMANAGER_PLATFORM_RUNTIMETEXTS_H
#define MANIFESTMANAGER_PLATFORM_RUNTIMETEXTS_H

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr const char kInvalidStollArgument[] = "invalid stoll argument";
inline constexpr const char kStollOutOfRange[] = "stoll argument out of range";
inline constexpr const char kBadConversion[] = "bad conversion";
inline constexpr const char kBadAllocation[] = "bad allocation";
inline constexpr const char kBadFunctionCall[] = "bad function call";

// The empty-function error as the library raises it: a std::bad_function_call
// whose text is kBadFunctionCall, caught as std::bad_function_call by a host.
class BadFunctionCall : public std::bad_function_call {
 public:
  const char* what() const noexcept override;
};

// The text of a raised error as the logs show it: "bad allocation" for an
// allocation failure, "bad function call" for any empty-function error (also
// one a host raises itself), the error's own text otherwise.
std::string ExceptionText(const std::exception& error);

// The standard signed 64-bit text-to-integer conversion in base 10: leading
// white space is skipped, one sign is accepted, the longest run of digits is
// read and the rest is ignored. Raises std::invalid_argument with
// kInvalidStollArgument when no digit stands there, and std::out_of_range
// with kStollOutOfRange when the value does not fit.
long long Stoll(std::string_view text);

}  // namespace platform

#endif  // MANIFESTMANAGER_PLATFORM_RUNTIMETEXTS_H
