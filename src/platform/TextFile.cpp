#include "platform/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/NativePath.h"

namespace platform {
namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Appends everything that remains to be read from `fd` to `content`; false
// when a read fails.
bool ReadAll(int fd, std::string& content) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      content.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0) {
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

std::string ReadTextFile(const std::u16string& path, std::optional<FileIdentity>* identity) {
  if (identity != nullptr) identity->reset();
  const std::optional<std::string> native = OpenablePath(path);
  if (!native) return std::string();
  // Not blocking: opening a FIFO would otherwise wait for a writer. Not
  // taking a terminal as the controlling one. Regular files read as usual.
  const Descriptor file(::open(native->c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) return std::string();

  // The type of what was opened, not of what the path named a moment before.
  struct stat status;
  if (::fstat(file.get(), &status) != 0) return std::string();
  if (identity != nullptr) {
    *identity = FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                             static_cast<std::uint64_t>(status.st_ino)};
  }
  if (!S_ISREG(status.st_mode)) return std::string();

  std::string content;
  // The size is a hint only: the file may change while it is read.
  if (status.st_size > 0 && static_cast<std::uint64_t>(status.st_size) < content.max_size()) {
    content.reserve(static_cast<std::size_t>(status.st_size));
  }
  if (!ReadAll(file.get(), content)) return std::string();
  ApplyTextMode(content);
  return content;
}

}  // namespace platform
