#include "collection/AnswerBuffer.h"

#include <cstring>

void FreeBuffer(void* p) {
  if (p != nullptr) std::free(p);
}

KVR::Status HandOverAnswer(const std::string& answer, KVR::Status status, char** text,
                           BufferDeleter* deleter, BufferAllocator allocate) {
  const std::size_t size = answer.size() + 1;
  char* block = static_cast<char*>(allocate(size));
  *text = block;
  if (block == nullptr) return KVR::Status::Failure;
  std::memcpy(block, answer.c_str(), size);
  *deleter = FreeBuffer;
  return status;
}
