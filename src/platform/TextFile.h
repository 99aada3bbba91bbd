// Reading a whole file as text, by the text-mode rules of the home platform.
#ifndef MANIFESTMANAGER_PLATFORM_TEXTFILE_H
#define MANIFESTMANAGER_PLATFORM_TEXTFILE_H

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Which file on disk was opened, however its path was spelled: the device
// and the file number on it.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator<(const FileIdentity& other) const {
    return device != other.device ? device < other.device : inode < other.inode;
  }
};

// Reads the whole file at the wide path. A carriage return directly followed
// by a line feed is read as the line feed alone, and the byte 0x1A ends the
// content; every other byte is taken as it stands. Only a regular file, or a
// link to one, is read: anything else (a directory, a FIFO, a socket, a
// device) reads as the empty text, and opening never waits for a writer or a
// terminal. A file that cannot be opened or read (missing, no access, a path
// holding a NUL unit) reads as the empty text too.
// When `identity` is given, it receives the identity of what was opened, from
// the descriptor that the read uses, or nothing when nothing was opened.
// Raises std::bad_alloc when memory runs out.
std::string ReadTextFile(const std::u16string& path,
                         std::optional<FileIdentity>* identity = nullptr);

// An entry opened for reading, for a caller that tests whether the entry
// exists before it reads it: one look-up of the path serves both, and what
// is read is what was tested.
class OpenedFile {
 public:
  // Opens the entry at the wide path as ReadTextFile does, never blocking.
  // When it cannot be opened, only its existence is queried.
  explicit OpenedFile(const std::u16string& path);
  ~OpenedFile();
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;

  // Whether an entry of any kind was found at the path, following links:
  // what PathExists tells.
  bool Exists() const { return exists_; }

  // Reads the entry whole, as ReadTextFile reads it; a second read gives the
  // empty text.
  std::string Read(std::optional<FileIdentity>* identity = nullptr);

 private:
  int descriptor_ = -1;
  bool exists_ = false;
};

// The text-mode rules above, applied to bytes already in memory.
void ApplyTextMode(std::string& content);

}  // namespace platform

#endif  // MANIFESTMANAGER_PLATFORM_TEXTFILE_H
