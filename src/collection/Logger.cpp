#include "collection/Logger.h"

#include "platform/RuntimeTexts.h"

LogCallback g_logger;

void Log(KVR::severity_level severity, const std::string& message, const std::string& detail) {
  // Raised here rather than by the empty function object, whose error has the
  // runtime's own wording.
  if (!g_logger) throw platform::BadFunctionCall();
  g_logger(severity, message.c_str(), detail.c_str());
}

void SetLogger(const LogCallback& logger) {
  LogCallback replacement(logger);
  replacement.swap(g_logger);
  // `replacement` now holds the callable that was installed before; it is
  // destroyed here, during the call, and not when some later object dies.
}
