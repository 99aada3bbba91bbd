// Handing an answer text to the host.
//
// An answer is a block from malloc holding the text and its terminating NUL,
// released only through the deleter handed out with it. Blocks are
// independent of the object that made them.
#ifndef MANIFESTMANAGER_COLLECTION_ANSWERBUFFER_H
#define MANIFESTMANAGER_COLLECTION_ANSWERBUFFER_H

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <string>

#include "ManifestManager.h"
#include "convert/JsonTextWriter.h"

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

// Writes an answer's text to the writer that it is given; run twice, it
// writes the same text both times.
using AnswerWriter = std::function<void(JsonTextWriter&)>;

// As HandOverAnswer, for the text that `write` writes: it runs once to count
// the text's length n, and once more to write the text into the new block of
// n + 1 bytes. Nothing is written when the allocation fails.
KVR::Status HandOverWrittenAnswer(const AnswerWriter& write, KVR::Status status, char** text,
                                  BufferDeleter* deleter, BufferAllocator allocate = std::malloc);

#endif  // MANIFESTMANAGER_COLLECTION_ANSWERBUFFER_H
