// manifest-host: plays the host application of the library.
//
//   manifest-host [--verbose] COLLECTION_FILE [QUESTION...]
//   manifest-host --help
//
// Creates a ManifestManager, installs a logger, loads the collection file and
// asks the questions given (all of them, in the order of the list below, by
// default), releasing every answer through the deleter handed out with it.
// One question prints its answer text alone, so that it pipes into other
// programs; several print one line each: the question's name, a tab and its
// answer text. Log messages go to standard error, progress lines only with
// --verbose.
//
// Exit status: 0 when the load succeeded and every question handed out an
// answer (an empty text counts), 1 when the load failed or a question handed
// out nothing, 2 for a usage error.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "ManifestManager.h"

namespace {

constexpr int kExitAnswered = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

using Question = KVR::Status (ManifestManager::*)(char**, BufferDeleter*) const;

struct QuestionEntry {
  const char* name;
  Question ask;
};

const QuestionEntry kQuestions[] = {
    {"upgrade-info", &ManifestManager::GetUpgradeInfo},
    {"deployment-info", &ManifestManager::GetDeploymentInfo},
    {"xml-files", &ManifestManager::GetXmlFiles},
    {"bundle-packages", &ManifestManager::GetBundleUpi2s},
    {"custom-user-files", &ManifestManager::GetCustomUserFiles},
};

const char* SeverityName(KVR::severity_level severity) {
  switch (severity) {
    case KVR::severity_level::debug:
      return "debug";
    case KVR::severity_level::warning:
      return "warning";
    case KVR::severity_level::error:
      return "error";
  }
  return "unknown";
}

void PrintUsage(std::FILE* out) {
  std::fprintf(out,
               "usage: manifest-host [--verbose] COLLECTION_FILE [QUESTION...]\n"
               "Loads a deployment collection and prints the answers to its questions.\n"
               "QUESTION is one of:");
  for (const QuestionEntry& question : kQuestions) std::fprintf(out, " %s", question.name);
  std::fprintf(out,
               "\n(all of them, in that order, by default). One question prints its answer\n"
               "alone; several print one line each: the question's name, a tab and the answer.\n"
               "  --verbose  also print progress messages on standard error\n"
               "  --help     print this text\n"
               "Exit status: 0 when every answer was handed out, 1 when the load failed or a\n"
               "question handed out nothing, 2 for a usage error.\n");
}

const QuestionEntry* FindQuestion(const std::string& name) {
  for (const QuestionEntry& question : kQuestions) {
    if (name == question.name) return &question;
  }
  return nullptr;
}

bool IsOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

int UsageError(const std::string& complaint) {
  std::fprintf(stderr, "manifest-host: %s\n", complaint.c_str());
  PrintUsage(stderr);
  return kExitUsage;
}

// Asks one question and prints what it handed out; false when it handed out
// nothing.
bool AskAndPrint(const ManifestManager& manager, const QuestionEntry& question, bool alone) {
  char* text = nullptr;
  BufferDeleter deleter;
  // The status is not the test: one question reports Failure together with
  // the empty text when there is nothing to list.
  (manager.*question.ask)(&text, &deleter);
  if (text == nullptr) {
    std::fprintf(stderr, "manifest-host: %s: no answer\n", question.name);
    return false;
  }
  if (alone) {
    std::printf("%s\n", text);
  } else {
    std::printf("%s\t%s\n", question.name, text);
  }
  deleter(text);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool verbose = false;
  const char* collection = nullptr;
  std::vector<const QuestionEntry*> questions;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      PrintUsage(stdout);
      return kExitAnswered;
    }
    if (arg == "--verbose") {
      verbose = true;
    } else if (IsOption(arg)) {
      return UsageError("unknown option: " + arg);
    } else if (collection == nullptr) {
      collection = argv[i];
    } else if (const QuestionEntry* question = FindQuestion(arg)) {
      questions.push_back(question);
    } else {
      return UsageError("unknown question: " + arg);
    }
  }
  if (collection == nullptr) return UsageError("no collection file given");
  if (questions.empty()) {
    for (const QuestionEntry& question : kQuestions) questions.push_back(&question);
  }

  ManifestManager manager;
  manager.SetLogger(
      [verbose](KVR::severity_level severity, const char* message, const char* detail) {
        if (severity == KVR::severity_level::debug && !verbose) return;
        std::fprintf(stderr, "%s: %s%s%s\n", SeverityName(severity), message,
                     *detail != '\0' ? " " : "", detail);
      });

  try {
    if (manager.LoadCollectionXml(collection) != KVR::Status::Success) return kExitFailed;
    int exitStatus = kExitAnswered;
    for (const QuestionEntry* question : questions) {
      if (!AskAndPrint(manager, *question, questions.size() == 1)) exitStatus = kExitFailed;
    }
    return exitStatus;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "manifest-host: %s\n", error.what());
    return kExitFailed;
  }
}
