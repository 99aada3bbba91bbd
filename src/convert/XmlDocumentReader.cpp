/*
 * Checks the nesting before parsing, since the parser recurses per level and writes into the text.
 */
#include "convert/XmlDocumentReader.h"

#include <json/value.h>

#include "convert/JsonNestingLimit.h"
#include "convert/XmlTextCheck.h"

void ReadXmlDocument(char* text, rapidxml::xml_document<>& document) {
  if (CheckXmlText(text) > kMaxElementDepth) Json::throwRuntimeError(kJsonNestingLimitMessage);
  document.parse<rapidxml::parse_default>(text);
}
