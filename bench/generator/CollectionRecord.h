// What a host sees of one collection: the status of the load, every message
// logged, in order, and the five answers with their status, asked in a fixed
// order. Kept as readable text and as digests, so that a change to the
// library can be shown to leave all of it the same, byte for byte.
#ifndef MANIFESTMANAGER_BENCH_GENERATOR_COLLECTIONRECORD_H
#define MANIFESTMANAGER_BENCH_GENERATOR_COLLECTIONRECORD_H

#include <string>
#include <vector>

#include "ManifestManager.h"

// A question of ManifestManager and its name.
struct HostQuestion {
  const char* name;
  KVR::Status (ManifestManager::*ask)(char**, BufferDeleter*) const;
};

// GetUpgradeInfo, GetDeploymentInfo, GetXmlFiles, GetBundleUpi2s and
// GetCustomUserFiles: the five questions in the order that a record asks
// them.
extern const std::vector<HostQuestion> kHostQuestions;

struct LoggedMessage {
  int severity;
  std::string message;
  std::string detail;
};

struct QuestionAnswer {
  std::string question;
  int status;
  // False when the question handed out no text at all.
  bool handedOut;
  std::string text;
};

struct CollectionRecord {
  int loadStatus;
  std::vector<LoggedMessage> log;
  // In the order of kHostQuestions.
  std::vector<QuestionAnswer> answers;
};

// Loads `collectionFile` (a native path) into a new ManifestManager with a
// logger that keeps every message, asks the five questions and releases each
// answer through its deleter, as a host does; the process is left without a
// logger. Every occurrence of `folder`, the folder the collection was
// generated in, becomes "<folder>" in the messages, so that records of
// different runs compare.
CollectionRecord RecordCollection(const std::string& collectionFile, const std::string& folder);

// The record as text, headed by `name`: the load's status, then one line per
// message (severity, message and detail, separated by tabs), then each
// answer's status, length and text. In messages and answers the bytes that do
// not print as themselves (a tab or another control byte, a byte outside a
// well-formed UTF-8 sequence, and '%') are written as '%' and two hexadecimal
// digits. Answers, one line of JSON each, are broken after every "}," for
// reading; removing those line ends gives the text back.
std::string RecordText(const std::string& name, const CollectionRecord& record);

// One line per part of the record, headed by `name`: the load's status; the
// number of messages, and the byte length and SHA-256 of the log as
// RecordText writes it; each answer's status, and the byte length and
// SHA-256 of its text as handed out (or that none was handed out).
std::vector<std::string> DigestLines(const std::string& name, const CollectionRecord& record);

#endif  // MANIFESTMANAGER_BENCH_GENERATOR_COLLECTIONRECORD_H
