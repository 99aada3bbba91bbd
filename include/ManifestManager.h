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

  // Loads the deployment collection whose collection file is at `path`, a
  // non-null, NUL-terminated UTF-8 path; the bundle folders are looked for
  // beside that file. Reads the collection's identity and settings, its
  // bundles, and for every bundle its extension file and its manifest tree,
  // then logs one progress line per package record. Returns Success when the
  // whole collection was read, and Failure otherwise, after logging why:
  // "File not found:" (the model is then unchanged), a message of the reading
  // that failed, or "Exception:" with the text of an error raised on the way.
  // A failed load keeps what it read up to the failure.
  //
  // A load clears nothing first: a second load into the same object adds to
  // the first one's model, appends its bundles behind the earlier ones and
  // reads every bundle of that list again, the earlier ones now beside the
  // new collection file.
  //
  // Logs through the process-wide callback; with none installed the call
  // raises std::bad_function_call.
  KVR::Status LoadCollectionXml(const char* path) const;

  // The questions. Each is asked after a load; all but GetXmlFiles only read
  // the model. `text` points to the host's text pointer and `deleter` to the
  // host's deleter; neither may be null. When an answer is handed out, *text
  // holds a new buffer from malloc with one line of compact JSON in UTF-8 (the
  // empty text when there is nothing to list) and its terminating NUL, and
  // *deleter holds the library's release function in place of what it held.
  // The buffer belongs to the host and stays valid after further calls and
  // after this object is destroyed; the host releases it through *deleter
  // while the library is loaded. Failure with *text null means the buffer
  // could not be allocated; *deleter is then untouched. A host sets *text to
  // null before each question and releases a non-null *text whatever the
  // status. Errors raised while the answer is built (exhausted memory) leave
  // the call as exceptions, with nothing handed out.

  // The upgrade data of every bundle manifest read, by bundle id: an array of
  // objects with "BuildNumber", "BundleID", "Type", "UpgradeCode",
  // "majorUpgrade" and "upi2". With no bundle manifest read it hands out the
  // empty text and returns Failure; release that buffer like any other.
  KVR::Status GetUpgradeInfo(char** text, BufferDeleter* deleter) const;

  // The whole deployment as one object: its identity and settings (the
  // settings of format 1.4 and later only from that version on), its bundles,
  // every package record grouped by UPI2, and the packed and unpacked totals
  // of the records that are added or linked. Success unless the buffer could
  // not be allocated.
  KVR::Status GetDeploymentInfo(char** text, BufferDeleter* deleter) const;

  // Every XML file of the deployment, relative to the collection folder: an
  // array of objects with "XmlPath", by key (the UPI2 of the document, or a
  // bundle id followed by "/setup_ext.xml") in byte order and within a key by
  // path; a path filed under two keys is listed twice. Besides the files that
  // the load read, it lists the manifests that bundle extensions remove or
  // replace, with every manifest that those name in turn: it reads them from
  // where they were referenced and registers them in this object for good, so
  // that a later call starts from them and reads none of them again.
  // Although const, it changes the object: run it, like a load, while no
  // other call runs on the object. Failure with nothing handed out when one
  // of those manifests is missing or a directory (the one message "File not
  // found: ", its UPI2, a space and its full path), cannot be converted, or
  // lacks its child list; exactly one message is logged, and what was
  // registered before stays. A reference that cannot be read as text (an
  // element where a text belongs) raises the JSON library's logic error (a
  // std::exception) out of the call, with nothing handed out.
  KVR::Status GetXmlFiles(char** text, BufferDeleter* deleter) const;

  // Every bundle of the collection, in collection order, with its package
  // manifests in the order first met: an array of objects with "BundleID",
  // "Packages" (objects with "Group" and "upi2") and "UPI2"; the empty text
  // with Success when the collection has no bundle. Failure with nothing
  // handed out when a bundle has no package manifest.
  KVR::Status GetBundleUpi2s(char** text, BufferDeleter* deleter) const;

  // The custom user files in collection order: an array of objects with
  // "ImagePath" and "SourcePath"; the empty text with Success when there is
  // none. Success unless the buffer could not be allocated.
  KVR::Status GetCustomUserFiles(char** text, BufferDeleter* deleter) const;

 private:
  std::unique_ptr<ManifestManagerImpl> impl;
};

#endif  // MANIFESTMANAGER_H
