// Loading an XML file as a JSON document, and parsing JSON text.
#ifndef MANIFESTMANAGER_CONVERT_XMLFILELOADER_H
#define MANIFESTMANAGER_CONVERT_XMLFILELOADER_H

#include <json/value.h>

#include <optional>
#include <string>

#include "platform/TextFile.h"

// Reads the file at `path` by the text-mode rules (CR LF reads as LF, the
// byte 0x1A ends the content) and converts it into its JSON document in
// `value`. A file that cannot be opened (missing, a directory, no access)
// reads as the empty text and gives the document object without members.
// Returns 0 on success, leaving `errorText` as it was. Returns 1 when the
// conversion fails; `errorText` then holds the fault's text (an XML message,
// the nesting limit's message, or "bad allocation") and `value` is not
// meaningful. Only errors outside the standard family pass through.
// When `identity` is given, it receives the identity of the file that was
// read (nothing when none could be opened), also when the conversion fails.
int LoadXmlFileAsJson(const std::u16string& path, Json::Value& value, std::string& errorText,
                      std::optional<platform::FileIdentity>* identity = nullptr);

// The same for a file opened already.
int LoadXmlFileAsJson(platform::OpenedFile& file, Json::Value& value, std::string& errorText,
                      std::optional<platform::FileIdentity>* identity = nullptr);

// Parses JSON text with the JSON library's default reader settings: comments
// allowed, any value at the top, the later of two members of one name kept,
// a nesting limit of 1000 levels, text after the first value ignored. True
// only when the text parsed and its value is an array or an object.
// `errors` is always set: empty on success, otherwise the reader's list of
// errors, each with its place ("Line %d, Column %d") and message. Nesting
// beyond the limit raises Json::RuntimeError ("Exceeded stackLimit in
// readValue().").
bool ParseJsonText(const std::string& text, Json::Value& value, std::string& errors);

#endif  // MANIFESTMANAGER_CONVERT_XMLFILELOADER_H
