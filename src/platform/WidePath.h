// Path rules of the deployment's home platform, applied to wide texts.
//
// Paths are held as 16-bit wide texts and composed by the same rules wherever
// they are built, so that a path reads alike in the model, the answers and the
// logs. Both '\' and '/' are separators; ':' ends a drive name.
#ifndef MANIFESTMANAGER_PLATFORM_WIDEPATH_H
#define MANIFESTMANAGER_PLATFORM_WIDEPATH_H

#include <string>

namespace platform {

// True for '\' and '/'.
bool IsPathSeparator(char16_t c);

// Appends `right` to `left`. An empty `right` appends nothing. Otherwise one
// backslash goes between the two unless `left` is empty or ends in a
// separator or a colon, or `right` begins with a separator.
std::u16string AppendPath(const std::u16string& left, const std::u16string& right);

// The path without its last element and the separators before it. A root
// directory keeps its separator ("C:\a" gives "C:\", "\a" gives "\"); a bare
// name gives the empty path; a trailing separator is an element of its own,
// so "a\g\" gives "a\g". A root alone gives its root name ("C:\" gives "C:",
// "\" gives the empty path).
std::u16string ParentPath(const std::u16string& path);

}  // namespace platform

#endif  // MANIFESTMANAGER_PLATFORM_WIDEPATH_H
