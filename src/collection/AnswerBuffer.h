// Handing an answer text to the host.
//
// An answer is a block from malloc holding the text and its terminating NUL,
// released only through the deleter handed out with it. Blocks are
// independent of the object that made them.
#ifndef MANIFESTMANAGER_COLLECTION_ANSWERBUFFER_H
#define MANIFESTMANAGER_COLLECTION_ANSWERBUFFER_H

#include <cstddef>
#include <cstdlib>
#include <string>

#include "ManifestManager.h"

// Releases `p` with free; a null `p` does nothing.
void FreeBuffer(void* p);

using BufferAllocator = void* (*)(std::size_t);

// Copies `answer` into a new block of answer.size() + 1 bytes and stores the
// block's address into *text in every case, null when the allocation failed.
// Then FreeBuffer is assigned to *deleter (destroying what it held) and
// `status` is returned. A failed allocation leaves *deleter untouched and
// returns Failure.
KVR::Status HandOverAnswer(const std::string& answer, KVR::Status status, char** text,
                           BufferDeleter* deleter, BufferAllocator allocate = std::malloc);

#endif  // MANIFESTMANAGER_COLLECTION_ANSWERBUFFER_H
