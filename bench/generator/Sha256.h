// SHA-256 of a byte stream, for the digests that fix a collection's log and
// answers.
#ifndef MANIFESTMANAGER_BENCH_GENERATOR_SHA256_H
#define MANIFESTMANAGER_BENCH_GENERATOR_SHA256_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class Sha256 {
 public:
  Sha256();

  // Adds `size` bytes at `data` to the stream.
  void Update(const void* data, std::size_t size);
  void Update(const std::string& bytes) { Update(bytes.data(), bytes.size()); }

  // The digest of everything added, as 64 lower-case hexadecimal digits. Ends
  // the stream: nothing may be added afterwards.
  std::string HexDigest();

 private:
  void Compress(const unsigned char* block);

  std::array<std::uint32_t, 8> state_;
  std::array<unsigned char, 64> pending_;
  std::size_t pendingSize_ = 0;
  std::uint64_t totalBytes_ = 0;
};

// The digest of `bytes` in one call.
std::string Sha256Hex(const std::string& bytes);

#endif  // MANIFESTMANAGER_BENCH_GENERATOR_SHA256_H
