// Loading an XML file of the collection as its JSON document, with the
// message that every reader of the collection logs when that fails.
#ifndef MANIFESTMANAGER_COLLECTION_DOCUMENTLOADING_H
#define MANIFESTMANAGER_COLLECTION_DOCUMENTLOADING_H

#include <json/value.h>

#include <optional>
#include <string>

#include "platform/TextFile.h"

// Loads the file at `path` into `document` (LoadXmlFileAsJson) and returns
// its status. On failure logs severity 4 "Failed to convert XML to JSON:"
// with the loader's error text; `document` is then not meaningful. When
// `identity` is given, it receives the identity of the file read, as the
// loader gives it.
int LoadXmlDocument(const std::u16string& path, Json::Value& document,
                    std::optional<platform::FileIdentity>* identity = nullptr);

// The same for a file opened already.
int LoadXmlDocument(platform::OpenedFile& file, Json::Value& document,
                    std::optional<platform::FileIdentity>* identity = nullptr);

#endif  // MANIFESTMANAGER_COLLECTION_DOCUMENTLOADING_H
