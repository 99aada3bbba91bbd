// The bridge from wide paths to the file system of this machine.
//
// Every backslash becomes a slash and every 16-bit unit is encoded on its own
// as UTF-8 (a surrogate unit becomes its own three-byte sequence), so that any
// wide path names exactly one native path.
#ifndef MANIFESTMANAGER_PLATFORM_NATIVEPATH_H
#define MANIFESTMANAGER_PLATFORM_NATIVEPATH_H

#include <optional>
#include <string>

namespace platform {

std::string ToNativePath(const std::u16string& path);

// The native path through which an entry is tested or opened; nothing when the
// path cannot name an entry because it holds a NUL unit (the native text would
// end there and name another entry), or that the path guard of the fuzz build
// refuses (PathGuard.h).
std::optional<std::string> OpenablePath(const std::u16string& path);

// True when an entry of any kind (file, directory or other) is found at the
// path, following symbolic links. An absent entry, and a status that cannot be
// determined, count as missing; so does a path that OpenablePath refuses.
// Never raises.
bool PathExists(const std::u16string& path);

// True when the path, following symbolic links, is a regular file: the one
// kind of entry that is ever read. Never raises.
bool IsRegularFile(const std::u16string& path);

}  // namespace platform

#endif  // MANIFESTMANAGER_PLATFORM_NATIVEPATH_H
