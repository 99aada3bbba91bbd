#include "collection/Logger.h"

LogCallback g_logger;

void Log(KVR::severity_level severity, const std::string& message, const std::string& detail) {
  g_logger(severity, message.c_str(), detail.c_str());
}

void SetLogger(const LogCallback& logger) {
  LogCallback replacement(logger);
  replacement.swap(g_logger);
  // `replacement` now holds the callable that was installed before; it is
  // destroyed here, during the call, and not when some later object dies.
}
