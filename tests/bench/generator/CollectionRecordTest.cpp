// The written forms of a collection's record: every byte of a message or an
// answer can be told from the text, and the digests cover every part.
#include "generator/CollectionRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/Sha256.h"

namespace {

const char kAnswer[] = "[{\"a\":1},{\"b\":\"},\"},{}]";

CollectionRecord SampleRecord() {
  CollectionRecord record;
  record.loadStatus = 1;
  // A tab, '%', bytes of the ANSI code page, a well-formed two-byte letter, a
  // surrogate encoded on its own and a control byte.
  record.log = {{1, "Parse:",
                 "<folder>\\B\\gr\xFC\xDF"
                 "e.xml"},
                {4, "U1 action: Add(1)\tD:\\x", "50% \xC3\xBC \xED\xA0\xBD \x01"}};
  record.answers = {{"GetUpgradeInfo", 0, true, kAnswer},
                    {"GetXmlFiles", 1, false, ""},
                    {"GetCustomUserFiles", 0, true, ""}};
  return record;
}

const char kLogText[] =
    "1\tParse:\t<folder>\\B\\gr%FC%DFe.xml\n"
    "4\tU1 action: Add(1)%09D:\\x\t50%25 \xC3\xBC %ED%A0%BD %01\n";

TEST(CollectionRecord, TextShowsEveryByteAndBreaksAnswersForReading) {
  EXPECT_EQ(RecordText("sample", SampleRecord()), std::string("# sample\n"
                                                              "LoadCollectionXml status 1\n"
                                                              "log 2 messages\n") +
                                                      kLogText +
                                                      "GetUpgradeInfo status 0 23 bytes\n"
                                                      "[{\"a\":1},\n{\"b\":\"},\n\"},\n{}]\n"
                                                      "GetXmlFiles status 1 no answer\n"
                                                      "GetCustomUserFiles status 0 0 bytes\n"
                                                      "\n");
}

TEST(CollectionRecord, DigestsCoverTheLogAsWrittenAndTheAnswersAsHandedOut) {
  const std::string log = kLogText;
  EXPECT_EQ(DigestLines("sample", SampleRecord()),
            (std::vector<std::string>{
                "sample LoadCollectionXml status 1",
                "sample log 2 messages " + std::to_string(log.size()) + " bytes " + Sha256Hex(log),
                "sample GetUpgradeInfo status 0 23 bytes " + Sha256Hex(kAnswer),
                "sample GetXmlFiles status 1 no answer",
                // The empty text handed out is not the same as no answer.
                "sample GetCustomUserFiles status 0 0 bytes " + Sha256Hex(""),
            }));
}

}  // namespace
