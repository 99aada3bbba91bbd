// ManifestManager: reads a deployment collection and answers questions about it.
//
// A host creates a ManifestManager, installs one process-wide logging callback
// with SetLogger, loads a collection and then asks its questions. Every answer
// is one line of compact JSON in UTF-8, handed out in a buffer that belongs to
// the host and is released only through the deleter handed out with it.
//
// Host and library must be built against the same C++ standard library: the
// std::function objects below cross the boundary in both directions.
//
// Threads: the library starts none and locks nothing. Calls on one object are
// serialised by the host; SetLogger runs while no other call of the library runs.
#ifndef MANIFESTMANAGER_H
#define MANIFESTMANAGER_H

#include <functional>
#include <memory>

#define MANIFESTMANAGER_API __attribute__((visibility("default")))

namespace KVR {

// Result of every exported call that can fail. No other value is produced.
enum class Status : int { Success = 0, Failure = 1 };

// First argument of every log call: progress, a package record that an update
// cannot find, and every error.
enum class severity_level : int { debug = 1, warning = 3, error = 4 };

}  // namespace KVR

// The host's logging callback: (severity, message, detail). Both texts are
// NUL-terminated and valid only until the callback returns.
using LogCallback = std::function<void(KVR::severity_level, const char*, const char*)>;

// Releases an answer buffer; the library only ever stores its own release
// function into it. Calling it with a null pointer does nothing.
using BufferDeleter = std::function<void(void*)>;

class ManifestManagerImpl;

class MANIFESTMANAGER_API ManifestManager {
 public:
  // Creates an object with an empty model.
  ManifestManager();
  // Destroys the object and its model. Answer buffers handed out stay valid.
  ~ManifestManager();

  ManifestManager(const ManifestManager&) = delete;
  ManifestManager& operator=(const ManifestManager&) = delete;
  ManifestManager(ManifestManager&&) = delete;
  ManifestManager& operator=(ManifestManager&&) = delete;

  // Replaces the one process-wide logging callback for every object. The
  // callable held before is destroyed during the call; an empty logger leaves
  // the process without one, and the next message then raises
  // std::bad_function_call out of the call that logs it.
  void SetLogger(LogCallback logger);

 private:
  std::unique_ptr<ManifestManagerImpl> impl;
};

#endif  // MANIFESTMANAGER_H
