// Escaping wide texts in place: percent signs for format strings and the five
// characters that XML reserves.
//
// Both functions may run on several threads at once, each on a text of its own.
#ifndef MANIFESTMANAGER_CONVERT_TEXTESCAPING_H
#define MANIFESTMANAGER_CONVERT_TEXTESCAPING_H

#include <string>

// Doubles every "%".
void EscapePercent(std::u16string& text);

// Replaces "&", '"', "'", "<" and ">" by "&amp;", "&quot;", "&apos;", "&lt;"
// and "&gt;". An ampersand already in the text is escaped like any other, so
// "&amp;" becomes "&amp;amp;".
void EscapeXmlEntities(std::u16string& text);

#endif  // MANIFESTMANAGER_CONVERT_TEXTESCAPING_H
