// The exported class: every member forwards to the implementation object.
#include "ManifestManager.h"

#include "collection/Logger.h"
#include "collection/ManifestManagerImpl.h"

ManifestManager::ManifestManager() : impl(new ManifestManagerImpl) {}

// The implementation class is complete here, as destroying the object requires.
ManifestManager::~ManifestManager() = default;

// The leading :: selects the global function; without it this member would call itself without
// end. The callback serves every ManifestManager in the process.
void ManifestManager::SetLogger(LogCallback logger) { ::SetLogger(logger); }

// Install a logger first: a load logs from its start, and without one platform::BadFunctionCall
// leaves this call.
KVR::Status ManifestManager::LoadCollectionXml(const char* path) const {
  return impl->LoadCollectionXml(path);
}

KVR::Status ManifestManager::GetUpgradeInfo(char** text, BufferDeleter* deleter) const {
  return impl->GetUpgradeInfo(text, deleter);
}

KVR::Status ManifestManager::GetDeploymentInfo(char** text, BufferDeleter* deleter) const {
  return impl->GetDeploymentInfo(text, deleter);
}

// Const only on this side: the call can add manifests to the model.
KVR::Status ManifestManager::GetXmlFiles(char** text, BufferDeleter* deleter) const {
  return impl->GetXmlFiles(text, deleter);
}

KVR::Status ManifestManager::GetBundleUpi2s(char** text, BufferDeleter* deleter) const {
  return impl->GetBundleUpi2s(text, deleter);
}

KVR::Status ManifestManager::GetCustomUserFiles(char** text, BufferDeleter* deleter) const {
  return impl->GetCustomUserFiles(text, deleter);
}
