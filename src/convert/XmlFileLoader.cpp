/*
 * Loads XML through a temporary document and turns standard exceptions into a return code and a
 * text; the path overload only opens the file and delegates. ParseJsonText works apart from these
 * and has no handler of its own.
 */
#include "convert/XmlFileLoader.h"

#include <json/reader.h>

#include <exception>
#include <memory>

#include "convert/XmlToJsonValue.h"
#include "platform/RuntimeTexts.h"
#include "platform/TextFile.h"

int LoadXmlFileAsJson(const std::u16string& path, Json::Value& value, std::string& errorText,
                      std::optional<platform::FileIdentity>* identity) {
  platform::OpenedFile file(path);
  return LoadXmlFileAsJson(file, value, errorText, identity);
}

int LoadXmlFileAsJson(platform::OpenedFile& file, Json::Value& value, std::string& errorText,
                      std::optional<platform::FileIdentity>* identity) {
  try {
    std::string text = file.Read(identity);
    Json::Value document;
    ConvertXmlToJsonValue(text.data(), document);
    // Reached only after a successful conversion, so a failure leaves the caller's value
    // untouched.
    value.swap(document);
    return 0;
  } catch (const std::exception& error) {
    errorText = platform::ExceptionText(error);
    return 1;
  }
}

bool ParseJsonText(const std::string& text, Json::Value& value, std::string& errors) {
  errors.clear();
  const Json::CharReaderBuilder builder;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  const bool parsed = reader->parse(text.data(), text.data() + text.size(), &value, &errors);
  // A lone 42 parses but gives false, with `errors` empty.
  return parsed && (value.isArray() || value.isObject());
}
