#include "collection/DocumentLoading.h"

#include "ManifestManager.h"
#include "collection/Logger.h"
#include "convert/XmlFileLoader.h"

int LoadXmlDocument(const std::u16string& path, Json::Value& document,
                    std::optional<platform::FileIdentity>* identity) {
  std::string errorText;
  const int status = LoadXmlFileAsJson(path, document, errorText, identity);
  if (status != 0) Log(KVR::severity_level::error, "Failed to convert XML to JSON:", errorText);
  return status;
}
