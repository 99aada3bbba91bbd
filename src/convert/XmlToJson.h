// XML text to JSON text.
#ifndef MANIFESTMANAGER_CONVERT_XMLTOJSON_H
#define MANIFESTMANAGER_CONVERT_XMLTOJSON_H

#include <string>

// Converts the XML text (ended by its first zero byte) into its JSON document,
// printed as compact JSON text. The text is read in place: it receives the
// reader's terminators and expanded references, so hand over a buffer that is
// no longer needed. Every top-level element becomes a member of the document
// object named by its local name (the later of two members of one name is
// the one a JSON reader keeps); a text without elements gives "{}".
//
// Raises rapidxml::parse_error, whose what() is the message alone, at the
// first fault in document order. A well-formed text whose elements nest
// deeper than any document that a JSON reader of this library accepts (see
// JsonNestingLimit.h) raises Json::RuntimeError with the nesting limit's
// message, as the parse of its text would. Raises std::bad_alloc when memory
// runs out.
std::string ConvertXmlToJson(char* text);

#endif  // MANIFESTMANAGER_CONVERT_XMLTOJSON_H
