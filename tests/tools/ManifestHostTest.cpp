// The host program as a shell runs it: its output, its messages and its exit
// status, on the example collection and on bad command lines.
#include <gtest/gtest.h>
#include <json/value.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "convert/XmlFileLoader.h"
#include "support/TempDir.h"

namespace {

// MM_EXAMPLE_DIR and MM_HOST_PROGRAM must be defined by the build as string literals.
const std::string kExampleCollection = std::string(MM_EXAMPLE_DIR) + "/Collection.xml";
// Keep the order of the host's own question table: the test of the default run compares output
// line i with name i.
const std::vector<std::string> kDefaultQuestions = {"upgrade-info", "deployment-info", "xml-files",
                                                    "bundle-packages", "custom-user-files"};

// The status stays -1 when the command could not be started or did not exit normally.
struct HostRun {
  int status;
  std::string out;
  std::string err;
};

// Single quotes stop the shell from splitting or expanding the argument, which must not contain a
// single quote itself.
std::string Quoted(const std::string& arg) { return "'" + arg + "'"; }

// Runs the host program with `args`, each passed as one word.
HostRun RunHost(const std::vector<std::string>& args) {
  // popen hands back standard output only, so standard error goes to a file in this folder. The
  // folder must last until that file has been read below.
  TempDir scratch;
  std::string command = Quoted(MM_HOST_PROGRAM);
  for (const std::string& arg : args) command += " " + Quoted(arg);
  command += " 2>" + Quoted(scratch / "stderr");

  HostRun run{-1, "", ""};
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return run;
  }
  char buffer[4096];
  // Reads to the end before pclose, since closing the pipe early could end the host with a broken
  // pipe and spoil its status. The buffer has no terminating zero, so exactly n bytes are
  // appended.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    run.out.append(buffer, n);
  const int waited = pclose(pipe);
  run.status = WIFEXITED(waited) ? WEXITSTATUS(waited) : -1;
  std::ifstream err(scratch / "stderr", std::ios::binary);
  std::ostringstream text;
  text << err.rdbuf();
  run.err = text.str();
  return run;
}

// A final newline does not add an empty line: "a\nb\n" gives two lines, and empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void ExpectJson(const std::string& text, const std::string& what) {
  Json::Value value;
  std::string errors;
  EXPECT_TRUE(ParseJsonText(text, value, errors)) << what << ": " << errors << " in " << text;
}

TEST(ManifestHost, AnswersEveryQuestionOnTheExample) {
  const HostRun run = RunHost({kExampleCollection});
  EXPECT_EQ(run.status, 0) << run.err;
  // Standard error must be empty, so the example has to load without a warning and the progress
  // lines must stay hidden without --verbose.
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = Lines(run.out);
  // This also shows that no answer contains a line break, and it keeps the index into both lists
  // in range.
  ASSERT_EQ(lines.size(), kDefaultQuestions.size()) << run.out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string prefix = kDefaultQuestions[i] + "\t";
    ASSERT_EQ(lines[i].compare(0, prefix.size(), prefix), 0) << lines[i];
    ExpectJson(lines[i].substr(prefix.size()), kDefaultQuestions[i]);
  }
}

TEST(ManifestHost, OneQuestionPrintsItsAnswerAlone) {
  for (const std::string& question : kDefaultQuestions) {
    const HostRun run = RunHost({kExampleCollection, question});
    EXPECT_EQ(run.status, 0) << question << ": " << run.err;
    // Needed before the next check: on empty output find gives npos and size() - 1 wraps to the
    // same value, so the comparison would pass.
    ASSERT_FALSE(run.out.empty()) << question;
    // The first newline must be the last character, which means exactly one line.
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << question << ": " << run.out;
    ExpectJson(run.out, question);
  }
}

TEST(ManifestHost, VerboseAddsTheProgressLines) {
  const HostRun run = RunHost({"--verbose", kExampleCollection, "deployment-info"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.err);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "debug: Parse: " + kExampleCollection);
}

TEST(ManifestHost, FailedLoadPrintsTheLibrarysMessage) {
  // The folder exists but stays empty, so the load fails on the file alone.
  const TempDir dir;
  const std::string missing = dir / "Collection.xml";
  const HostRun run = RunHost({missing});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  // The whole text is compared: the line comes through the logger, and the host adds none of its
  // own when a load fails.
  EXPECT_EQ(run.err, "error: File not found: " + missing + "\n");
}

// The host finds these errors while it reads its arguments, so nothing is loaded and standard
// output stays empty. "xml-file" lacks only the last letter of a real question, which shows that
// names must match in full.
TEST(ManifestHost, UsageErrors) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string firstErrorLine;
  } cases[] = {
      {{}, 2, "manifest-host: no collection file given"},
      {{"--quiet", kExampleCollection}, 2, "manifest-host: unknown option: --quiet"},
      {{kExampleCollection, "xml-file"}, 2, "manifest-host: unknown question: xml-file"},
  };
  for (const auto& c : cases) {
    const HostRun run = RunHost(c.args);
    const std::string name = c.args.empty() ? "(none)" : c.args.front();
    EXPECT_EQ(run.status, c.status) << name;
    EXPECT_EQ(run.out, "") << name;
    const std::vector<std::string> lines = Lines(run.err);
    // Guards the two indexed lines below. There rfind with position 0 tests only the start of the
    // text, so 0 means that the line begins with the usage text.
    ASSERT_GE(lines.size(), 2u) << name;
    EXPECT_EQ(lines[0], c.firstErrorLine) << name;
    EXPECT_EQ(lines[1].rfind("usage: manifest-host", 0), 0u) << name;
  }
  // Help that was asked for is a success and goes to standard output, unlike the usage text after
  // an error.
  const HostRun help = RunHost({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: manifest-host", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");
}

}  // namespace
