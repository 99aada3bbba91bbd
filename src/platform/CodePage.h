// The process's ANSI code page: Windows-1252.
//
// Narrow texts that become parts of a path, and paths that are narrowed for a
// message, go through this code page, not through UTF-8.
#ifndef MANIFESTMANAGER_PLATFORM_CODEPAGE_H
#define MANIFESTMANAGER_PLATFORM_CODEPAGE_H

#include <string>

namespace platform {

// Each byte becomes one unit. The five bytes that 1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the units of the same value.
std::u16string WidenAnsi(const std::string& text);

// Each unit becomes one byte; a unit that the code page lacks becomes '?',
// the code page's default character. No best-fit mapping.
std::string NarrowAnsi(const std::u16string& text);

}  // namespace platform

#endif  // MANIFESTMANAGER_PLATFORM_CODEPAGE_H
