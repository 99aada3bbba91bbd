// Ordering of dotted version texts such as "1.4" or "1.10.2".
#ifndef MANIFESTMANAGER_CONVERT_VERSIONCOMPARE_H
#define MANIFESTMANAGER_CONVERT_VERSIONCOMPARE_H

#include <string>

// 1 when a is the greater version, -1 when it is the smaller, 0 when they are
// equal. Both texts are split at every '.' (an empty text is one empty part)
// and compared part by part as signed integers, a missing part counting as 0.
// A part reads like the C library's plain text-to-integer conversion: leading
// white space and one sign are skipped, the digits up to the first other
// character count, a part without digits is 0, and a value beyond the 32-bit
// signed range becomes the nearest end of that range. Every text has a value.
int CompareVersions(const std::string& a, const std::string& b);

#endif  // MANIFESTMANAGER_CONVERT_VERSIONCOMPARE_H
