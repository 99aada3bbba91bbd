// The one process-wide logging callback and the way every message reaches it.
#ifndef MANIFESTMANAGER_COLLECTION_LOGGER_H
#define MANIFESTMANAGER_COLLECTION_LOGGER_H

#include <string>

#include "ManifestManager.h"

// Empty until a host installs a callback; shared by every ManifestManager.
extern LogCallback g_logger;

// Delivers one message to g_logger. Callers do not test for an installed
// callback first: with none installed this raises the empty-function error
// (platform::BadFunctionCall, a std::bad_function_call with the text "bad
// function call") and the message is not delivered. Whatever the callback
// raises passes on unchanged.
void Log(KVR::severity_level severity, const std::string& message, const std::string& detail);

// Replaces the callable of g_logger; the one it held before is destroyed
// before this returns.
void SetLogger(const LogCallback& logger);

#endif  // MANIFESTMANAGER_COLLECTION_LOGGER_H
