// A host program built outside the tree against the installed library: it
// loads a collection and prints the answers to all five questions, one line
// each, the question's name, a tab and the answer, as manifest-host does.
#include <ManifestManager.h>

#include <cstdio>

namespace {

struct Question {
  const char* name;
  KVR::Status (ManifestManager::*ask)(char**, BufferDeleter*) const;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: host COLLECTION_FILE\n");
    return 2;
  }
  ManifestManager manager;
  manager.SetLogger([](KVR::severity_level severity, const char* message, const char* detail) {
    if (severity != KVR::severity_level::debug) std::fprintf(stderr, "%s %s\n", message, detail);
  });
  if (manager.LoadCollectionXml(argv[1]) != KVR::Status::Success) return 1;

  const Question questions[] = {
      {"upgrade-info", &ManifestManager::GetUpgradeInfo},
      {"deployment-info", &ManifestManager::GetDeploymentInfo},
      {"xml-files", &ManifestManager::GetXmlFiles},
      {"bundle-packages", &ManifestManager::GetBundleUpi2s},
      {"custom-user-files", &ManifestManager::GetCustomUserFiles},
  };
  int status = 0;
  for (const Question& question : questions) {
    char* text = nullptr;
    BufferDeleter deleter;
    (manager.*question.ask)(&text, &deleter);
    if (text == nullptr) {
      std::fprintf(stderr, "%s: no answer\n", question.name);
      status = 1;
      continue;
    }
    std::printf("%s\t%s\n", question.name, text);
    deleter(text);
  }
  return status;
}
