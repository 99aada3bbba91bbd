// A check of a whole XML text before it is read into nodes.
//
// The XML reader recurses once per nesting level and stops at its own first
// fault; the check does neither. It walks the text once, without recursion
// and without writing to it, by the grammar of the reader, and adds the rules
// that the reader lacks: element names are split at their first ':' (a name
// that is empty or begins with ':' is "expected element name or prefix", one
// whose first ':' is its last character "expected element local name"), a
// decimal character reference takes the digits 0-9 only, and every numeric
// reference to a code point above 0x10FFFF is "invalid numeric character
// entity", however many digits it has. A text that passes the check is read
// by the reader without a fault.
#ifndef MANIFESTMANAGER_CONVERT_XMLTEXTCHECK_H
#define MANIFESTMANAGER_CONVERT_XMLTEXTCHECK_H

#include <cstddef>

// Checks the text up to its first zero byte. Returns the deepest nesting of
// elements (a top-level element is at depth 1; 0 when there is none).
// Raises rapidxml::parse_error with the message of the first fault in
// document order.
std::size_t CheckXmlText(const char* text);

#endif  // MANIFESTMANAGER_CONVERT_XMLTEXTCHECK_H
