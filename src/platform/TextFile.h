// Reading a whole file as text, by the text-mode rules of the home platform.
#ifndef MANIFESTMANAGER_PLATFORM_TEXTFILE_H
#define MANIFESTMANAGER_PLATFORM_TEXTFILE_H

#include <string>

namespace platform {

// Reads the whole file at the wide path. A carriage return directly followed
// by a line feed is read as the line feed alone, and the byte 0x1A ends the
// content; every other byte is taken as it stands. A file that cannot be
// opened or read (missing, a directory, no access, a path holding a NUL unit)
// reads as the empty text.
// Raises std::bad_alloc when memory runs out.
std::string ReadTextFile(const std::u16string& path);

// The text-mode rules above, applied to bytes already in memory.
void ApplyTextMode(std::string& content);

}  // namespace platform

#endif  // MANIFESTMANAGER_PLATFORM_TEXTFILE_H
