// Converted documents for tests, written as JSON text in the shape that the
// XML conversion gives: attributes and text-only children are string
// members, an empty element is null, repeated children are an array, text
// beside attributes is the member "#value".
#ifndef MANIFESTMANAGER_TESTS_JSONDOCUMENT_H
#define MANIFESTMANAGER_TESTS_JSONDOCUMENT_H

#include <json/value.h>

#include <string>

// The value that `json` holds; a test failure (and null) when it does not
// parse.
Json::Value JsonDocument(const std::string& json);

#endif  // MANIFESTMANAGER_TESTS_JSONDOCUMENT_H
