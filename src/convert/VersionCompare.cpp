#include "convert/VersionCompare.h"

#include <cstdint>
#include <limits>
#include <string_view>

namespace {

int PartValue(std::string_view part) {
  std::size_t i = 0;
  while (i < part.size() && (part[i] == ' ' || (part[i] >= '\t' && part[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < part.size() && (part[i] == '+' || part[i] == '-')) negative = part[i++] == '-';
  // The magnitude stops growing once it is beyond every 32-bit value.
  constexpr std::int64_t kBeyond = std::int64_t{1} << 32;
  std::int64_t magnitude = 0;
  for (; i < part.size() && part[i] >= '0' && part[i] <= '9'; ++i) {
    if (magnitude < kBeyond) magnitude = magnitude * 10 + (part[i] - '0');
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// The parts of a version text, read one at a time without copying.
class VersionParts {
 public:
  explicit VersionParts(const std::string& text) : rest_(text) {}

  bool exhausted() const { return exhausted_; }

  // The value of the next part; 0 once every part has been read.
  int Next() {
    if (exhausted_) return 0;
    const std::size_t dot = rest_.find('.');
    const int value = PartValue(rest_.substr(0, dot));
    if (dot == std::string_view::npos) {
      exhausted_ = true;
    } else {
      rest_.remove_prefix(dot + 1);
    }
    return value;
  }

 private:
  std::string_view rest_;
  bool exhausted_ = false;
};

}  // namespace

int CompareVersions(const std::string& a, const std::string& b) {
  VersionParts left(a);
  VersionParts right(b);
  while (!left.exhausted() || !right.exhausted()) {
    const int x = left.Next();
    const int y = right.Next();
    if (x != y) return x > y ? 1 : -1;
  }
  return 0;
}
