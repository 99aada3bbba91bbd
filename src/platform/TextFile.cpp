#include "platform/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/NativePath.h"

namespace platform {
namespace {

// Reads everything that remains to be read from `descriptor` into
// `content`, straight into its buffer, which grows as needed; false when a
// read fails.
bool ReadAll(int descriptor, std::string& content) {
  std::size_t used = 0;
  content.resize(std::max(content.capacity(), std::size_t{4096}));
  for (;;) {
    if (used == content.size()) content.resize(2 * content.size());
    const ssize_t got = ::read(descriptor, &content[used], content.size() - used);
    if (got > 0) {
      used += static_cast<std::size_t>(got);
    } else if (got == 0) {
      content.resize(used);
      return true;
    } else if (errno != EINTR) {
      return false;
    }
  }
}

}  // namespace

void ApplyTextMode(std::string& content) {
  const char* end = static_cast<const char*>(std::memchr(content.data(), 0x1A, content.size()));
  if (end != nullptr) content.resize(end - content.data());

  const std::size_t firstCr = content.find('\r');
  if (firstCr == std::string::npos) return;
  std::size_t out = firstCr;
  for (std::size_t in = firstCr; in < content.size(); ++in) {
    if (content[in] == '\r' && in + 1 < content.size() && content[in + 1] == '\n') continue;
    content[out++] = content[in];
  }
  content.resize(out);
}

OpenedFile::OpenedFile(const std::u16string& path) {
  const std::optional<std::string> native = OpenablePath(path);
  if (!native) return;
  // Not blocking: opening a FIFO would otherwise wait for a writer. Not
  // taking a terminal as the controlling one. Regular files open as usual.
  descriptor_ = ::open(native->c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat status;
  exists_ = descriptor_ >= 0 || ::stat(native->c_str(), &status) == 0;
}

OpenedFile::~OpenedFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

std::string OpenedFile::Read(std::optional<FileIdentity>* identity) {
  if (identity != nullptr) identity->reset();
  if (descriptor_ < 0) return std::string();
  const int descriptor = descriptor_;
  descriptor_ = -1;
  struct Closer {
    int descriptor;
    ~Closer() { ::close(descriptor); }
  } closer{descriptor};

  // The type of what was opened, not of what the path named a moment before.
  struct stat status;
  if (::fstat(descriptor, &status) != 0) return std::string();
  if (identity != nullptr) {
    *identity = FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                             static_cast<std::uint64_t>(status.st_ino)};
  }
  if (!S_ISREG(status.st_mode)) return std::string();

  std::string content;
  // The size is a hint only: the file may change while it is read. One byte
  // more lets the read that finds the end need no larger buffer.
  if (status.st_size > 0 && static_cast<std::uint64_t>(status.st_size) < content.max_size() - 1) {
    content.reserve(static_cast<std::size_t>(status.st_size) + 1);
  }
  if (!ReadAll(descriptor, content)) return std::string();
  ApplyTextMode(content);
  return content;
}

std::string ReadTextFile(const std::u16string& path, std::optional<FileIdentity>* identity) {
  return OpenedFile(path).Read(identity);
}

}  // namespace platform
