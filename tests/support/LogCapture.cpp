/*
 * Copies each log message into a list by installing a callback in the process-wide logger. There
 * is one logger for the process, so captures should not overlap: the end of either one removes the
 * callback.
 */
#include "support/LogCapture.h"

#include "collection/Logger.h"

std::ostream& operator<<(std::ostream& out, const LogEntry& entry) {
  return out << "{" << entry.severity << ", \"" << entry.message << "\", \"" << entry.detail
             << "\"}";
}

LogCapture::LogCapture() {
  SetLogger([this](KVR::severity_level severity, const char* message, const char* detail) {
    entries_.push_back({static_cast<int>(severity), message, detail});
  });
}

// The callback holds a pointer to this object, so it must be gone before entries_ is destroyed.
LogCapture::~LogCapture() { SetLogger(LogCallback()); }

std::vector<LogEntry> LogCapture::Problems() const {
  std::vector<LogEntry> problems;
  for (const LogEntry& entry : entries_) {
    if (entry.severity != static_cast<int>(KVR::severity_level::debug)) problems.push_back(entry);
  }
  return problems;
}
