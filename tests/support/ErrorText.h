// The text of an error that a piece of code raises, and the texts of the JSON
// library's logic errors that the logs show.
#ifndef MANIFESTMANAGER_TESTS_ERRORTEXT_H
#define MANIFESTMANAGER_TESTS_ERRORTEXT_H

#include <exception>
#include <functional>
#include <string>

// A member lookup in a value that is neither an object nor null.
inline constexpr char kNotAnObjectError[] =
    "in Json::Value::find(key, end, found): requires objectValue or nullValue";
// An object or a list read as text.
inline constexpr char kNotTextError[] = "Type is not convertible to string";

// The text of the error of kind `Error` (a standard exception) that `run`
// raises, or "no error". An error of another kind passes on.
template <typename Error = std::exception>
std::string ErrorTextOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const Error& error) {
    const std::exception& standard = error;
    return standard.what();
  }
  return "no error";
}

#endif  // MANIFESTMANAGER_TESTS_ERRORTEXT_H
