// Records every message that reaches the process-wide logger while it lives,
// and leaves the process without a logger when it ends.
#ifndef MANIFESTMANAGER_TESTS_LOGCAPTURE_H
#define MANIFESTMANAGER_TESTS_LOGCAPTURE_H

#include <ostream>
#include <string>
#include <vector>

#include "ManifestManager.h"

struct LogEntry {
  int severity;
  std::string message;
  std::string detail;
  bool operator==(const LogEntry& other) const {
    return severity == other.severity && message == other.message && detail == other.detail;
  }
};

std::ostream& operator<<(std::ostream& out, const LogEntry& entry);

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& entries() const { return entries_; }
  // The messages of severity 4 and 3 only, in order.
  std::vector<LogEntry> Problems() const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
};

#endif  // MANIFESTMANAGER_TESTS_LOGCAPTURE_H
