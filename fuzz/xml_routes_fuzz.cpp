// Any text, converted both ways: the JSON text and its parse, and the direct
// build, must give the same document or fail with the same message. Where
// the converter's rules and the stock reader's coincide (no ':' and no
// numeric reference anywhere in the text), the check of the whole text must
// also pass or fail exactly as the stock reader does.
#include <json/value.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "convert/XmlFileLoader.h"
#include "convert/XmlTextCheck.h"
#include "convert/XmlToJson.h"
#include "convert/XmlToJsonValue.h"

namespace {

struct Outcome {
  Json::Value document;
  std::string error;  // empty when it converted
};

Outcome ThroughJsonText(std::string text) {
  Outcome outcome;
  try {
    std::string errors;
    if (!ParseJsonText(ConvertXmlToJson(text.data()), outcome.document, errors)) {
      outcome.error = "unparsed: " + errors;
    }
  } catch (const std::exception& error) {
    outcome.error = error.what();
  }
  return outcome;
}

Outcome Direct(std::string text) {
  Outcome outcome;
  try {
    ConvertXmlToJsonValue(text.data(), outcome.document);
  } catch (const std::exception& error) {
    outcome.error = error.what();
  }
  return outcome;
}

std::string CheckVerdict(const std::string& text) {
  try {
    CheckXmlText(text.c_str());
    return "";
  } catch (const rapidxml::parse_error& error) {
    return error.what();
  }
}

std::string StockVerdict(std::string text) {
  try {
    rapidxml::xml_document<> document;
    document.parse<rapidxml::parse_default>(text.data());
    return "";
  } catch (const rapidxml::parse_error& error) {
    const std::string message = error.what();
    return message == "expected element name" ? "expected element name or prefix" : message;
  }
}

[[noreturn]] void Disagree(const char* what, const std::string& a, const std::string& b) {
  std::fprintf(stderr, "%s disagree: '%s' against '%s'\n", what, a.c_str(), b.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Outcome a = ThroughJsonText(text);
  const Outcome b = Direct(text);
  if (a.error != b.error) Disagree("routes", a.error, b.error);
  if (a.error.empty() && !(a.document == b.document)) {
    Disagree("documents", a.document.toStyledString(), b.document.toStyledString());
  }
  // Stock recursion stays shallow within the fuzzer's input sizes.
  const std::string zeroEnded = text.substr(0, text.find('\0'));
  if (zeroEnded.find(':') == std::string::npos && zeroEnded.find("&#") == std::string::npos &&
      zeroEnded.size() <= 20000) {
    const std::string check = CheckVerdict(zeroEnded), stock = StockVerdict(zeroEnded);
    if (check != stock) Disagree("check and stock reader", check, stock);
  }
  return 0;
}
