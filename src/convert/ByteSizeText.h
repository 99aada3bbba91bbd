// A byte count as a short size text on powers of 1024: "1023 bytes", "2 KB",
// "1.3 MB", "1.0 GB", "1024.0 TB".
#ifndef MANIFESTMANAGER_CONVERT_BYTESIZETEXT_H
#define MANIFESTMANAGER_CONVERT_BYTESIZETEXT_H

#include <cstdint>
#include <string>

// Below 1024 bytes the count itself with " bytes"; kilobytes as a whole number
// rounded away from zero; megabytes, gigabytes and terabytes with one decimal,
// a value halfway between two tenths rounded away from zero. Each unit is
// chosen by the value before rounding, so a count just below the next power of
// 1024 prints as 1024 of the smaller unit. Negative counts get a leading minus
// sign. A count whose absolute value is 1024 to the power 5 or more gives the
// empty text.
//
// Figures follow the standard streams' global locale (the classic one unless
// the host replaced it).
std::string FormatByteSize(std::int64_t count);

#endif  // MANIFESTMANAGER_CONVERT_BYTESIZETEXT_H
