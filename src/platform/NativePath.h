// The bridge from wide paths to the file system of this machine.
//
// Every backslash becomes a slash and every 16-bit unit is encoded on its own
// as UTF-8 (a surrogate unit becomes its own three-byte sequence), so that any
// wide path names exactly one native path.
#ifndef MANIFESTMANAGER_PLATFORM_NATIVEPATH_H
#define MANIFESTMANAGER_PLATFORM_NATIVEPATH_H

#include <string>

namespace platform {

std::string ToNativePath(const std::u16string& path);

// True when an entry of any kind (file, directory or other) is found at the
// path, following symbolic links. An absent entry, and a status that cannot be
// determined, count as missing. Never raises.
bool PathExists(const std::u16string& path);

// True when the path, following symbolic links, is a directory. Never raises.
bool IsDirectory(const std::u16string& path);

}  // namespace platform

#endif  // MANIFESTMANAGER_PLATFORM_NATIVEPATH_H
