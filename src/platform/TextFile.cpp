#include "platform/TextFile.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/NativePath.h"

namespace platform {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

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

std::string ReadTextFile(const std::u16string& path) {
  const std::optional<std::string> native = OpenablePath(path);
  if (!native) return std::string();
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(native->c_str(), "rb"));
  if (!file) return std::string();

  std::string content;
  char buffer[1 << 16];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) content.append(buffer, got);
  if (std::ferror(file.get())) return std::string();  // a directory, or a read that failed
  ApplyTextMode(content);
  return content;
}

}  // namespace platform
