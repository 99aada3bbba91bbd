/*
 * Swaps the callback behind the free function Log and checks what the next message then does. The
 * callback is shared by the whole process: the free SetLogger and the method of any
 * ManifestManager replace the same one. It therefore outlives the test that installed it, so tests
 * that install their own lambda finish by setting an empty LogCallback.
 */
#include "collection/Logger.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ManifestManager.h"
#include "support/ErrorText.h"
#include "support/LogCapture.h"

namespace {

TEST(Logger, EmptyLoggerRaisesOnTheFirstMessage) {
  SetLogger(LogCallback());
  EXPECT_THROW(Log(KVR::severity_level::error, "File not found:", "x"), std::bad_function_call);
  EXPECT_EQ(
      ErrorTextOf<std::bad_function_call>([] { Log(KVR::severity_level::debug, "Parse:", "x"); }),
      "bad function call");
}

TEST(Logger, MessagesReachTheCallbackWithSeverityAndTexts) {
  LogCapture log;
  Log(KVR::severity_level::debug, "Parse:", "a\\b");
  Log(KVR::severity_level::warning, "Payload not exists:", "U:B:");
  Log(KVR::severity_level::error, "URl root is empty", "");
  // Entries keep the severity as a number: debug is 1, warning 3 and error 4. An empty detail is
  // still recorded, as empty text.
  const std::vector<LogEntry> expected = {
      {1, "Parse:", "a\\b"}, {3, "Payload not exists:", "U:B:"}, {4, "URl root is empty", ""}};
  EXPECT_EQ(log.entries(), expected);
}

TEST(Logger, SetLoggerThroughOneObjectServesEveryObject) {
  std::vector<std::string> seen;
  ManifestManager first;
  ManifestManager second;
  first.SetLogger([&](KVR::severity_level, const char* message, const char*) {
    seen.push_back(std::string("first:") + message);
  });
  Log(KVR::severity_level::debug, "one", "");
  second.SetLogger([&](KVR::severity_level, const char* message, const char*) {
    seen.push_back(std::string("second:") + message);
  });
  Log(KVR::severity_level::debug, "two", "");
  EXPECT_EQ(seen, (std::vector<std::string>{"first:one", "second:two"}));

  // The callback in place came from the second object and holds `seen` by reference. Emptying it
  // through the first object removes it before `seen` goes out of scope.
  first.SetLogger(LogCallback());
  EXPECT_THROW(Log(KVR::severity_level::debug, "three", ""), std::bad_function_call);
}

TEST(Logger, ReplacedCallableIsDestroyedDuringSetLogger) {
  ManifestManager manager;
  auto token = std::make_shared<int>(0);
  std::weak_ptr<int> watch = token;
  manager.SetLogger([token](KVR::severity_level, const char*, const char*) {});
  token.reset();
  ASSERT_FALSE(watch.expired());  // g_logger holds the only copy now

  // The old callable must go within this call, not at the next message, so captured host objects
  // are released at once.
  manager.SetLogger([](KVR::severity_level, const char*, const char*) {});
  EXPECT_TRUE(watch.expired());
  manager.SetLogger(LogCallback());
}

TEST(Logger, WhatTheCallbackRaisesPassesOn) {
  SetLogger(
      [](KVR::severity_level, const char*, const char*) { throw std::runtime_error("host"); });
  EXPECT_THROW(Log(KVR::severity_level::error, "m", "d"), std::runtime_error);
  // A throw leaves the callback installed, so it is taken out here before another test logs.
  SetLogger(LogCallback());
}

}  // namespace
