/*
 * Checks how an answer reaches the host: as terminated text in a block from the given allocator,
 * paired with the deleter that releases it. Stub allocators record the requested size or refuse
 * the request, which exposes block sizes and the failure path. Answers come either as ready text
 * or from a writer callback.
 */
#include "collection/AnswerBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

void* FailingAllocator(std::size_t) { return nullptr; }

// Holds the size last asked of RecordingAllocator. The tests share it, so it means something only
// after a call in the same test.
std::size_t g_lastSize = 0;
void* RecordingAllocator(std::size_t size) {
  g_lastSize = size;
  return std::malloc(size);
}

TEST(AnswerBuffer, HandsOutTextAndTerminatorWithFreeBuffer) {
  char* text = nullptr;
  BufferDeleter deleter;
  EXPECT_EQ(HandOverAnswer("[{\"a\":1}]", KVR::Status::Success, &text, &deleter,
                           RecordingAllocator),
            KVR::Status::Success);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(g_lastSize, 10u);
  EXPECT_STREQ(text, "[{\"a\":1}]");
  ASSERT_TRUE(deleter);
  // target yields null unless the deleter holds exactly this function pointer type, so a lambda
  // around FreeBuffer would not do here.
  EXPECT_EQ(*deleter.target<void (*)(void*)>(), &FreeBuffer);
  deleter(text);
}

TEST(AnswerBuffer, EmptyAnswerIsAOneByteBuffer) {
  char* text = nullptr;
  BufferDeleter deleter;
  // The status of the question passes through, also when it is a failure.
  EXPECT_EQ(HandOverAnswer("", KVR::Status::Failure, &text, &deleter, RecordingAllocator),
            KVR::Status::Failure);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(g_lastSize, 1u);
  EXPECT_EQ(text[0], '\0');
  ASSERT_TRUE(deleter);
  deleter(text);
}

TEST(AnswerBuffer, FailedAllocationLeavesNullTextAndTheDeleterUntouched) {
  char dummy = 'x';
  // Starts non-null, so the null seen below must have been stored by the call.
  char* text = &dummy;
  int calls = 0;
  BufferDeleter deleter = [&calls](void*) { ++calls; };
  EXPECT_EQ(HandOverAnswer("{}", KVR::Status::Success, &text, &deleter, FailingAllocator),
            KVR::Status::Failure);
  EXPECT_EQ(text, nullptr);
  ASSERT_TRUE(deleter);
  deleter(nullptr);
  EXPECT_EQ(calls, 1);  // still the host's own callable
}

TEST(AnswerBuffer, HostDeleterIsReplacedAndItsCallableDestroyed) {
  auto token = std::make_shared<int>(0);
  std::weak_ptr<int> watch = token;
  BufferDeleter deleter = [token](void*) {};
  // From here the callable's capture is the only owner, so `watch` expires exactly when the old
  // callable is destroyed.
  token.reset();
  char* text = nullptr;
  HandOverAnswer("x", KVR::Status::Success, &text, &deleter);
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(*deleter.target<void (*)(void*)>(), &FreeBuffer);
  deleter(text);
}

TEST(AnswerBuffer, WrittenAnswerFillsABlockOfExactlyItsLength) {
  for (const std::string& answer : {std::string(), std::string("[{\"a\":\"\\u00e9\"}]")}) {
    int runs = 0;
    const AnswerWriter write = [&](JsonTextWriter& out) {
      ++runs;
      if (answer.empty()) return;
      out.BeginArray();
      out.Element();
      out.BeginObject();
      out.Member("a");
      // These two bytes come out as a six-character escape, which makes the text 16 bytes and the
      // block 17.
      out.String("\xC3\xA9");
      out.EndObject();
      out.EndArray();
    };
    char* text = nullptr;
    BufferDeleter deleter;
    g_lastSize = 0;
    EXPECT_EQ(
        HandOverWrittenAnswer(write, KVR::Status::Failure, &text, &deleter, RecordingAllocator),
        KVR::Status::Failure);
    // One run measures the text and the second fills the block, so a writer must give the same
    // output both times.
    EXPECT_EQ(runs, 2);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(g_lastSize, answer.size() + 1);
    // Both strings include the terminating NUL, so a missing terminator fails as well.
    EXPECT_EQ(std::string(text, g_lastSize), std::string(answer.c_str(), answer.size() + 1));
    ASSERT_TRUE(deleter);
    EXPECT_EQ(*deleter.target<void (*)(void*)>(), &FreeBuffer);
    deleter(text);
  }
}

TEST(AnswerBuffer, FailedAllocationOfAWrittenAnswerWritesNothing) {
  char dummy = 'x';
  char* text = &dummy;
  int calls = 0;
  BufferDeleter deleter = [&calls](void*) { ++calls; };
  int runs = 0;
  EXPECT_EQ(HandOverWrittenAnswer(
                [&runs](JsonTextWriter& out) {
                  ++runs;
                  out.String("x");
                },
                KVR::Status::Success, &text, &deleter, FailingAllocator),
            KVR::Status::Failure);
  EXPECT_EQ(runs, 1);  // counted, never written
  EXPECT_EQ(text, nullptr);
  ASSERT_TRUE(deleter);
  deleter(nullptr);
  EXPECT_EQ(calls, 1);  // still the host's own callable
}

TEST(AnswerBuffer, FreeBufferIgnoresNull) {
  FreeBuffer(nullptr);
  FreeBuffer(std::malloc(4));
}

}  // namespace
