#include "platform/NativePath.h"

#include <sys/stat.h>

namespace platform {

std::string ToNativePath(const std::u16string& path) {
  std::string native;
  native.reserve(path.size());
  for (char16_t unit : path) {
    const unsigned u = unit;
    if (u == u'\\') {
      native += '/';
    } else if (u < 0x80) {
      native += static_cast<char>(u);
    } else if (u < 0x800) {
      native += static_cast<char>(0xC0 | (u >> 6));
      native += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      native += static_cast<char>(0xE0 | (u >> 12));
      native += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      native += static_cast<char>(0x80 | (u & 0x3F));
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
