#include "platform/NativePath.h"

#include <sys/stat.h>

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

bool PathExists(const std::u16string& path) {
  struct stat status;
  return ::stat(ToNativePath(path).c_str(), &status) == 0;
}

bool IsDirectory(const std::u16string& path) {
  struct stat status;
  return ::stat(ToNativePath(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace platform
