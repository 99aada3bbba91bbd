/*
 * Builds the host's answer blocks: a finished string is copied in, while a written answer runs
 * once to measure and once to fill. Both ways end in one helper that allocates, fills, terminates
 * and sets the deleter.
 */
#include "collection/AnswerBuffer.h"

#include <cassert>
#include <cstring>

namespace {

// Stores a new block of `length` + 1 bytes into *text; `fill` writes the
// `length` bytes of the text into it, and the NUL follows.
template <typename Fill>
KVR::Status HandOver(std::size_t length, const Fill& fill, KVR::Status status, char** text,
                     BufferDeleter* deleter, BufferAllocator allocate) {
  // FreeBuffer releases this block with std::free, so `allocate` must return memory that free
  // accepts; an empty answer still takes one byte, for the NUL.
  char* block = static_cast<char*>(allocate(length + 1));
  *text = block;
  if (block == nullptr) return KVR::Status::Failure;
  fill(block);
  block[length] = '\0';
  *deleter = FreeBuffer;
  return status;
}

}  // namespace

void FreeBuffer(void* p) {
  if (p != nullptr) std::free(p);
}

KVR::Status HandOverAnswer(const std::string& answer, KVR::Status status, char** text,
                           BufferDeleter* deleter, BufferAllocator allocate) {
  return HandOver(
      answer.size(), [&answer](char* block) { std::memcpy(block, answer.data(), answer.size()); },
      status, text, deleter, allocate);
}

KVR::Status HandOverWrittenAnswer(const AnswerWriter& write, KVR::Status status, char** text,
                                  BufferDeleter* deleter, BufferAllocator allocate) {
  JsonTextWriter counter;
  write(counter);
  const std::size_t length = counter.Length();
  return HandOver(
      length,
      [&write, length](char* block) {
        JsonTextWriter writer(block);
        write(writer);
        assert(writer.Length() == length);
        // With NDEBUG the assert expands to nothing, and this cast keeps the captured `length`
        // used.
        static_cast<void>(length);
      },
      status, text, deleter, allocate);
}
