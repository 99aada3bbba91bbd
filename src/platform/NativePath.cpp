/*
 * Turns wide paths into native ones and asks the file system about them. Both queries share one
 * stat helper that takes its path from OpenablePath, so the NUL check and the guard come before
 * the system call.
 */
#include "platform/NativePath.h"

#include <sys/stat.h>

#include "platform/PathGuard.h"
#include "platform/UnitUtf8.h"

namespace platform {

std::string ToNativePath(const std::u16string& path) {
  std::string native;
  native.reserve(path.size());
  for (char16_t unit : path) {
    if (unit == u'\\') {
      native += '/';
    } else {
      AppendUnitUtf8(native, unit);
    }
  }
  return native;
}

std::optional<std::string> OpenablePath(const std::u16string& path) {
  if (path.find(u'\0') != std::u16string::npos) return std::nullopt;
  return GuardedPath(ToNativePath(path));
}

namespace {

bool Stat(const std::u16string& path, struct stat& status) {
  const std::optional<std::string> native = OpenablePath(path);
  return native && ::stat(native->c_str(), &status) == 0;
}

}  // namespace

bool PathExists(const std::u16string& path) {
  struct stat status;
  return Stat(path, status);
}

bool IsRegularFile(const std::u16string& path) {
  struct stat status;
  // The mode is looked at only after stat succeeded; until then `status` is uninitialised.
  return Stat(path, status) && S_ISREG(status.st_mode);
}

}  // namespace platform
