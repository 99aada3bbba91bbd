// What a host sees of small generated collections, loaded through the
// exported class: the load's status, every message in order and the five
// answers with their status, byte for byte as tests/data/collection/ keeps
// them. A change that makes the library faster must leave them as they are.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "generator/CollectionGenerator.h"
#include "generator/CollectionRecord.h"
#include "support/TempDir.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

const CollectionVariant* FindVariant(const std::string& name) {
  for (const CollectionVariant& variant : CollectionVariants()) {
    if (variant.name == name) return &variant;
  }
  return nullptr;
}

class GeneratedCollection : public ::testing::TestWithParam<const char*> {};

TEST_P(GeneratedCollection, LogAndAnswersStayAsRecorded) {
  const std::string name = GetParam();
  const CollectionVariant* variant = FindVariant(name);
  ASSERT_NE(variant, nullptr) << name;
  const TempDir dir;
  const std::string actual =
      RecordText(name, RecordCollection(variant->generate(dir.path()).collectionFile, dir.path()));
  const std::string expected =
      ReadFile(std::string(MM_TEST_DATA_DIR) + "/collection/" + name + ".txt");
  if (actual == expected) return;

  // Keep the record for a diff, and name the first line that differs.
  const std::string kept = ::testing::TempDir() + name + ".txt";
  std::ofstream(kept, std::ios::binary) << actual;
  const std::vector<std::string> want = Lines(expected), got = Lines(actual);
  std::size_t line = 0;
  while (line < want.size() && line < got.size() && want[line] == got[line]) ++line;
  ADD_FAILURE() << name << " differs from line " << line + 1 << " on (the record is in " << kept
                << ")\n  expected: " << (line < want.size() ? want[line].substr(0, 300) : "(end)")
                << "\n  now:      " << (line < got.size() ? got[line].substr(0, 300) : "(end)");
}

// A sound collection with extensions, links and a reference by another UPI2;
// and one whose load ends in a warning and an update failure.
INSTANTIATE_TEST_SUITE_P(Small, GeneratedCollection,
                         ::testing::Values("small", "small-stale-replacement"));

}  // namespace
