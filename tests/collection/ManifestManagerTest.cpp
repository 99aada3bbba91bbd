// The questions through the exported class, as a host asks them.
#include "ManifestManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "collection/AnswerBuffer.h"

namespace {

using Question = KVR::Status (ManifestManager::*)(char**, BufferDeleter*) const;

// Asks each question of a manager that has loaded nothing. Even the one that answers Failure must
// hand back a buffer, here an empty text, together with a deleter for it.
TEST(ManifestManager, QuestionsReplaceTheHostDeleterByFreeBuffer) {
  const struct {
    const char* name;
    Question question;
    KVR::Status status;
    const char* text;
  } cases[] = {
      {"GetUpgradeInfo", &ManifestManager::GetUpgradeInfo, KVR::Status::Failure, ""},
      {"GetDeploymentInfo", &ManifestManager::GetDeploymentInfo, KVR::Status::Success,
       R"({"DeploymentImagePath":"","Name":"","Symlink":false,"TotalPackedSize":0,)"
       R"("TotalUnpackedSize":0,"UPI2":"","URLRoot":"","version":""})"},
      {"GetXmlFiles", &ManifestManager::GetXmlFiles, KVR::Status::Success, ""},
      {"GetBundleUpi2s", &ManifestManager::GetBundleUpi2s, KVR::Status::Success, ""},
      {"GetCustomUserFiles", &ManifestManager::GetCustomUserFiles, KVR::Status::Success, ""},
  };
  const ManifestManager manager;
  for (const auto& c : cases) {
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    // The callable owns a share of the token. Once the local share is dropped, `watch` expires
    // exactly when the question overwrites this deleter.
    BufferDeleter deleter = [token](void*) {};
    token.reset();
    char* text = nullptr;
    EXPECT_EQ((manager.*c.question)(&text, &deleter), c.status) << c.name;
    ASSERT_NE(text, nullptr) << c.name;
    EXPECT_STREQ(text, c.text) << c.name;
    EXPECT_TRUE(watch.expired()) << c.name << ": the host's callable is destroyed";
    // target() gives null unless the stored callable is exactly a plain function pointer of this
    // type, so this check must precede the dereference below.
    ASSERT_NE(deleter.target<void (*)(void*)>(), nullptr) << c.name;
    EXPECT_EQ(*deleter.target<void (*)(void*)>(), &FreeBuffer) << c.name;
    // The empty texts are released too, since they are buffers like the others.
    deleter(text);
  }
}

TEST(ManifestManager, AnswerStaysReadableAfterTheManagerIsDestroyed) {
  auto manager = std::make_unique<ManifestManager>();
  char* text = nullptr;
  BufferDeleter deleter;
  ASSERT_EQ(manager->GetDeploymentInfo(&text, &deleter), KVR::Status::Success);
  // Taken while the manager still exists, as the reference for the comparison after its
  // destruction.
  const std::string copy = text;
  manager.reset();
  // Other objects come and go over the same memory.
  for (int i = 0; i < 4; ++i) {
    // Each round builds a manager, takes an answer and frees both, so a text that pointed into the
    // destroyed manager would probably be overwritten by now.
    ManifestManager other;
    char* otherText = nullptr;
    BufferDeleter otherDeleter;
    other.GetDeploymentInfo(&otherText, &otherDeleter);
    otherDeleter(otherText);
  }
  EXPECT_EQ(std::string(text), copy);
  EXPECT_EQ(std::strlen(text), copy.size());
  // The deleter must work without the manager that supplied it, so a host may release answers in
  // any order.
  deleter(text);
}

}  // namespace
