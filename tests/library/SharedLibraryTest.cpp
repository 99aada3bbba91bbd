// The shared library as a host links it: errors that cross its boundary are
// caught by the host as the standard types they derive from, although the
// library's own classes are hidden inside it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ManifestManager.h"
#include "support/TempDir.h"

namespace {

// The text of the std::bad_function_call that a load raises to the host, or
// "no error".
std::string EmptyFunctionErrorOf(const ManifestManager& manager, const std::string& path) {
  try {
    manager.LoadCollectionXml(path.c_str());
  } catch (const std::bad_function_call& error) {
    return error.what();
  }
  return "no error";
}

TEST(SharedLibrary, WithoutALoggerTheHostCatchesTheEmptyFunctionError) {
  TempDir dir;
  dir.Write("Collection.xml", "<Collection><URLRoot>u</URLRoot></Collection>");
  ManifestManager manager;
  manager.SetLogger(LogCallback());
  // Raised by "File not found:", and by the "Exception:" that the failing
  // "Parse:" leads to.
  for (const std::string& path : {dir / "none.xml", dir / "Collection.xml"}) {
    EXPECT_EQ(EmptyFunctionErrorOf(manager, path), "bad function call") << path;
  }
}

TEST(SharedLibrary, EmptyFunctionErrorOfTheHostsLoggerIsLoggedInTheLibrarysWords) {
  TempDir dir;
  dir.Write("Collection.xml", "<Collection><URLRoot>u</URLRoot></Collection>");
  ManifestManager manager;
  std::vector<std::string> lines;
  manager.SetLogger([&lines](KVR::severity_level, const char* message, const char* detail) {
    lines.push_back(std::string(message) + " " + detail);
    if (lines.size() == 1) std::function<void()>()();
  });
  EXPECT_EQ(manager.LoadCollectionXml((dir / "Collection.xml").c_str()), KVR::Status::Failure);
  EXPECT_EQ(lines, (std::vector<std::string>{"Parse: " + dir / "Collection.xml",
                                             "Exception: bad function call"}));
  manager.SetLogger(LogCallback());
}

}  // namespace
