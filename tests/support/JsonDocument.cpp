/*
 * Parses JSON text with JsonCpp for tests. Text that does not parse is recorded as a test failure
 * with the parser's message, and the caller goes on with a null value.
 */
#include "support/JsonDocument.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <memory>

Json::Value JsonDocument(const std::string& json) {
  Json::CharReaderBuilder builder;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value document;
  std::string errors;
  if (!reader->parse(json.data(), json.data() + json.size(), &document, &errors)) {
    ADD_FAILURE() << errors << " in " << json;
    return Json::Value();
  }
  return document;
}
