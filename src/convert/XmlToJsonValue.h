// XML text to a JSON value, without JSON text in between.
#ifndef MANIFESTMANAGER_CONVERT_XMLTOJSONVALUE_H
#define MANIFESTMANAGER_CONVERT_XMLTOJSONVALUE_H

#include <json/value.h>

// Converts the XML text (ended by its first zero byte, read in place as by
// ConvertXmlToJson) into `document`: exactly the value that parsing the text
// of ConvertXmlToJson gives, the nesting limit included. Raises
// rapidxml::parse_error at the first XML fault in document order,
// Json::RuntimeError with the nesting limit's message for a document deeper
// than the limit, std::bad_alloc when memory runs out; `document` is not
// meaningful then.
void ConvertXmlToJsonValue(char* text, Json::Value& document);

#endif  // MANIFESTMANAGER_CONVERT_XMLTOJSONVALUE_H
