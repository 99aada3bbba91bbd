// The exported class: every member forwards to the implementation object.
#include "ManifestManager.h"


#include "collection/Logger.h"
#include "collection/ManifestManagerImpl.h"

ManifestManager::ManifestManager() : impl(new ManifestManagerImpl) {}

ManifestManager::~ManifestManager() = default;

void ManifestManager::SetLogger(LogCallback logger) { ::SetLogger(logger); }
