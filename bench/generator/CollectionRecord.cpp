/*
 * Runs one collection through a fresh ManifestManager, gathers the load status, the log and the
 * answers into a CollectionRecord, and renders that record as readable text or as digest lines.
 * Gathering changes the strings in one way, putting a mark in place of the folder; escaping and
 * line breaking wait until rendering. Both renderings share LogText and AnswerHead, so the log
 * that is hashed is the very text that RecordText prints. An answer, in contrast, is hashed raw
 * but printed escaped and broken.
 */
#include "generator/CollectionRecord.h"

#include <cstdlib>

#include "generator/Sha256.h"

const std::vector<HostQuestion> kHostQuestions = {
    {"GetUpgradeInfo", &ManifestManager::GetUpgradeInfo},
    {"GetDeploymentInfo", &ManifestManager::GetDeploymentInfo},
    {"GetXmlFiles", &ManifestManager::GetXmlFiles},
    {"GetBundleUpi2s", &ManifestManager::GetBundleUpi2s},
    {"GetCustomUserFiles", &ManifestManager::GetCustomUserFiles},
};

namespace {

const char kFolderMark[] = "<folder>";

std::string Unfoldered(std::string text, const std::string& folder) {
  // An empty search text matches at every position, so without this return the loop would insert
  // marks forever.
  if (folder.empty()) return text;
  // The search resumes behind the inserted mark, so a folder name that occurs inside "<folder>"
  // cannot match its own replacement. The sizeof counts the closing zero: 9 - 1 = 8 characters to
  // skip.
  for (std::size_t at = text.find(folder); at != std::string::npos;
       at = text.find(folder, at + sizeof kFolderMark - 1)) {
    text.replace(at, folder.size(), kFolderMark);
  }
  return text;
}

// The length of the well-formed UTF-8 sequence of more than one byte that
// starts at `at`, or 0.
std::size_t Utf8SequenceAt(const std::string& text, std::size_t at) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  unsigned low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // The narrowed second-byte ranges reject overlong forms (E0 80 80, F0 80 80 80), the
    // surrogates (ED A0 80) and values above U+10FFFF (F4 90 80 80).
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Must come before the reads below, since a sequence may be cut off by the end of the text.
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  }
  return length;
}

std::string Shown(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x20 && byte < 0x7F && byte != '%') {
      shown += static_cast<char>(byte);
      ++at;
      continue;
    }
    const std::size_t sequence = byte >= 0x80 ? Utf8SequenceAt(text, at) : 0;
    if (sequence != 0) {
      shown.append(text, at, sequence);
      at += sequence;
      continue;
    }
    // '%' itself lands here as %25, so an escape can't be confused with text; a tab gives %09 and
    // a lone byte E9 gives %E9.
    shown += '%';
    shown += kHex[byte >> 4];
    shown += kHex[byte & 0xF];
    ++at;
  }
  return shown;
}

std::string LogText(const CollectionRecord& record) {
  std::string text;
  for (const LoggedMessage& entry : record.log) {
    text += std::to_string(entry.severity) + "\t" + Shown(entry.message) + "\t" +
            Shown(entry.detail) + "\n";
  }
  return text;
}

// Expects text that went through Shown: a line end in the answer is already %0A there, so each
// '\n' in the result was added here.
std::string Broken(const std::string& answer) {
  std::string text;
  for (std::size_t at = 0; at < answer.size(); ++at) {
    text += answer[at];
    if (answer[at] == ',' && at > 0 && answer[at - 1] == '}') text += '\n';
  }
  return text;
}

std::string AnswerHead(const QuestionAnswer& answer) {
  return answer.question + " status " + std::to_string(answer.status) +
         (answer.handedOut ? " " + std::to_string(answer.text.size()) + " bytes" : " no answer");
}

}  // namespace

CollectionRecord RecordCollection(const std::string& collectionFile, const std::string& folder) {
  CollectionRecord record;
  ManifestManager manager;
  manager.SetLogger(
      [&record, &folder](KVR::severity_level severity, const char* message, const char* detail) {
        record.log.push_back(
            {static_cast<int>(severity), Unfoldered(message, folder), Unfoldered(detail, folder)});
      });
  record.loadStatus = static_cast<int>(manager.LoadCollectionXml(collectionFile.c_str()));
  for (const HostQuestion& question : kHostQuestions) {
    char* text = nullptr;
    // Starts as free, which then releases the text if a question leaves the deleter untouched.
    BufferDeleter deleter = [](void* buffer) { std::free(buffer); };
    const KVR::Status status = (manager.*question.ask)(&text, &deleter);
    record.answers.push_back(
        {question.name, static_cast<int>(status), text != nullptr, text != nullptr ? text : ""});
    if (text != nullptr) deleter(text);
  }
  // The logger holds references to `record` and `folder`, so it must be gone before they are.
  manager.SetLogger(LogCallback());
  return record;
}

std::string RecordText(const std::string& name, const CollectionRecord& record) {
  std::string text = "# " + name + "\nLoadCollectionXml status " +
                     std::to_string(record.loadStatus) + "\nlog " +
                     std::to_string(record.log.size()) + " messages\n" + LogText(record);
  for (const QuestionAnswer& answer : record.answers) {
    text += AnswerHead(answer) + "\n";
    if (answer.handedOut) text += Broken(Shown(answer.text)) + "\n";
  }
  return text;
}

std::vector<std::string> DigestLines(const std::string& name, const CollectionRecord& record) {
  const std::string log = LogText(record);
  std::vector<std::string> lines = {
      name + " LoadCollectionXml status " + std::to_string(record.loadStatus),
      name + " log " + std::to_string(record.log.size()) + " messages " +
          std::to_string(log.size()) + " bytes " + Sha256Hex(log)};
  for (const QuestionAnswer& answer : record.answers) {
    lines.push_back(name + " " + AnswerHead(answer) +
                    (answer.handedOut ? " " + Sha256Hex(answer.text) : ""));
  }
  return lines;
}
