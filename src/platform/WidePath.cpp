#include "platform/WidePath.h"

namespace platform {
namespace {

// Length of the root name: a drive ("C:") or a network host ("\\host").
std::size_t RootNameLength(const std::u16string& path) {
  if (path.size() >= 2 && path[1] == u':') return 2;
  if (path.size() >= 3 && IsPathSeparator(path[0]) && IsPathSeparator(path[1]) &&
      !IsPathSeparator(path[2])) {
    std::size_t end = 2;
    while (end < path.size() && !IsPathSeparator(path[end])) ++end;
    return end;
  }
  return 0;
}

}  // namespace

bool IsPathSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

std::u16string AppendPath(const std::u16string& left, const std::u16string& right) {
  if (right.empty()) return left;
  std::u16string joined;
  joined.reserve(left.size() + 1 + right.size());
  joined = left;
  const bool needsSeparator = !left.empty() && !IsPathSeparator(left.back()) &&
                              left.back() != u':' && !IsPathSeparator(right.front());
  if (needsSeparator) joined += u'\\';
  joined += right;
  return joined;
}

std::u16string ParentPath(const std::u16string& path) {
  const std::size_t rootName = RootNameLength(path);
  const bool hasRootDirectory = rootName < path.size() && IsPathSeparator(path[rootName]);
  const std::size_t rootEnd = rootName + (hasRootDirectory ? 1 : 0);
  if (path.size() <= rootName) return std::u16string();         // empty, or a root name alone
  if (path.size() == rootEnd) return path.substr(0, rootName);  // a root alone

  // Start of the last element. A trailing separator is an element of its own.
  std::size_t end;
  if (IsPathSeparator(path.back())) {
    end = path.size() - 1;
  } else {
    end = path.size();
    while (end > rootName && !IsPathSeparator(path[end - 1])) --end;
  }
  // Drop the separators before it, but keep the root directory.
  while (end > rootEnd && IsPathSeparator(path[end - 1])) --end;
  return path.substr(0, end);
}

}  // namespace platform
