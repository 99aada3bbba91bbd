/*
 * Converts XML files to JSON; the path form opens the file and hands it to the other, so a failure
 * is logged once.
 */
#include "collection/DocumentLoading.h"

#include "ManifestManager.h"
#include "collection/Logger.h"
#include "convert/XmlFileLoader.h"

int LoadXmlDocument(const std::u16string& path, Json::Value& document,
                    std::optional<platform::FileIdentity>* identity) {
  platform::OpenedFile file(path);
  return LoadXmlDocument(file, document, identity);
}

int LoadXmlDocument(platform::OpenedFile& file, Json::Value& document,
                    std::optional<platform::FileIdentity>* identity) {
  std::string errorText;
  const int status = LoadXmlFileAsJson(file, document, errorText, identity);
  // With no callback installed, Log throws and the status never reaches the caller.
  if (status != 0) Log(KVR::severity_level::error, "Failed to convert XML to JSON:", errorText);
  return status;
}
