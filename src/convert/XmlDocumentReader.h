// The one way XML text is read into nodes, shared by every conversion.
#ifndef MANIFESTMANAGER_CONVERT_XMLDOCUMENTREADER_H
#define MANIFESTMANAGER_CONVERT_XMLDOCUMENTREADER_H

#include <rapidxml/rapidxml.hpp>

#include <cstddef>

// The deepest nesting of elements that a converted document can hold: an
// element at depth d gives a value at JSON level d + 1.
inline constexpr std::size_t kMaxElementDepth = 999;

// Reads the text (ended by its first zero byte) in place into `document`
// with the reader's default flags: names and values stay in the text, which
// receives their terminators and expanded references. The whole text is
// checked first (CheckXmlText), so the reader recurses only into documents
// that can be converted: a fault anywhere raises rapidxml::parse_error with
// the message of the first fault in document order, and a well-formed text
// nested deeper than kMaxElementDepth raises Json::RuntimeError with the
// nesting limit's message. A numeric reference to code 0 leaves a zero byte
// in its value; values are read as zero-terminated texts (XmlNodeText).
void ReadXmlDocument(char* text, rapidxml::xml_document<>& document);

#endif  // MANIFESTMANAGER_CONVERT_XMLDOCUMENTREADER_H
