#include "platform/PathGuard.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

namespace platform {
namespace {

// The current directory, or nothing when it cannot be determined.
std::optional<std::string> CurrentDirectory() {
  std::vector<char> buffer(PATH_MAX);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
  return std::string(buffer.data());
}

// The path made absolute against the current directory, with empty and "."
// elements dropped and each ".." taking away the element before it (at the
// root, nothing). Nothing when the current directory is unknown.
std::optional<std::string> LexicalAbsolute(const std::string& path) {
  std::string absolute = path;
  if (path.empty() || path[0] != '/') {
    const std::optional<std::string> current = CurrentDirectory();
    if (!current) return std::nullopt;
    absolute = *current + "/" + path;
  }
  std::vector<std::string> elements;
  std::size_t start = 0;
  while (start <= absolute.size()) {
    std::size_t end = absolute.find('/', start);
    if (end == std::string::npos) end = absolute.size();
    const std::string element = absolute.substr(start, end - start);
    if (element == "..") {
      if (!elements.empty()) elements.pop_back();
    } else if (!element.empty() && element != ".") {
      elements.push_back(element);
    }
    start = end + 1;
  }
  std::string result;
  for (const std::string& element : elements) result += "/" + element;
  return result.empty() ? "/" : result;
}

// The path with every symbolic link resolved, or nothing when it does not
// resolve.
std::optional<std::string> Resolved(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                         &std::free);
  if (!real) return std::nullopt;
  return std::string(real.get());
}

// True when `path` (absolute, lexically resolved) is `folder` or lies below it.
bool IsWithin(const std::string& path, const std::string& folder) {
  if (folder == "/") return true;
  return path.compare(0, folder.size(), folder) == 0 &&
         (path.size() == folder.size() || path[folder.size()] == '/');
}

}  // namespace

PathGuard::PathGuard(const std::string& folder) {
  const std::optional<std::string> given = LexicalAbsolute(folder);
  const std::optional<std::string> resolved = Resolved(folder);
  if (!given || !resolved) throw std::runtime_error("cannot resolve the guarded folder " + folder);
  given_ = *given;
  resolved_ = *resolved;
}

bool PathGuard::Admits(const std::string& native) const {
  if (native.empty()) return false;
  const std::optional<std::string> lexical = LexicalAbsolute(native);
  if (!lexical || !(IsWithin(*lexical, given_) || IsWithin(*lexical, resolved_))) return false;
  const std::optional<std::string> resolved = Resolved(native);
  return resolved && IsWithin(*resolved, resolved_);
}

#ifdef MM_PATH_GUARD
namespace {

const PathGuard* installed = nullptr;

}  // namespace

void InstallPathGuard(const PathGuard* guard) { installed = guard; }

std::optional<std::string> GuardedPath(std::string native) {
  if (installed != nullptr && !installed->Admits(native)) return std::nullopt;
  return native;
}
#endif

}  // namespace platform
