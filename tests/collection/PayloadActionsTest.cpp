// Actions and reference counts over recorded manifests, filled into the model
// directly, and the walk compared with one that follows every path on its
// own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ManifestManager.h"
#include "collection/Logger.h"
#include "collection/ManifestManagerImpl.h"
#include "collection/ModelRecords.h"
#include "collection/PackageRecords.h"
#include "support/LogCapture.h"

namespace {

// Reference counts are 32-bit signed numbers, and these two limits mark the point where one more
// step turns the largest value into the smallest.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Action and reference count of every record, by UPI2 and record key.
using RecordStates = std::map<std::pair<std::string, std::string>, std::pair<std::string, int>>;

// Flattens the nested maps into one map that can be compared in a single check. Fields that a walk
// has no reason to change, such as the dependencies, are left out.
RecordStates StatesOf(const PackageRecordMap& records) {
  RecordStates states;
  for (const auto& byUpi2 : records) {
    for (const auto& byKey : byUpi2.second) {
      states[{byUpi2.first, byKey.first}] = {byKey.second.action, byKey.second.refCount};
    }
  }
  return states;
}

// The update as a walk that follows every path on its own, recursively,
// with the records of the current chain as the cycle rule.
int PerPathUpdate(ManifestManagerImpl& impl, const std::string& upi2, const BundleEntry& bundle,
                  const std::string& group, const std::string& action,
                  std::vector<const PackageRecord*>& chain) {
  // The lookup comes before any change, so a missing record leaves no mark of its own; what was
  // applied to the records above it stays.
  PackageRecord* record = FindPackageRecord(impl.packageRecords, upi2, bundle, group);
  if (record == nullptr) {
    Log(KVR::severity_level::warning,
        "Payload not exists:", upi2 + ":" + MakeRecordKey(bundle, group));
    return 1;
  }
  // The search covers the records between the start and this point, not all records seen so far. A
  // record shared by two branches is therefore fine, and only one that leads back to itself is a
  // cycle. The check comes before the action, so the repeated record is not counted again.
  if (std::find(chain.begin(), chain.end(), record) != chain.end()) {
    Log(KVR::severity_level::error, "Dependency cycle:", upi2 + ":" + MakeRecordKey(bundle, group));
    return 1;
  }
  // The action is applied on the way down, before the dependencies are tried. A failure further
  // below does not take it back.
  impl.ApplyAction(*record, action);
  chain.push_back(record);
  for (const DependencyEntry& entry : record->dependencies) {
    // The bundle is passed on unchanged while the group comes from the dependency entry. The first
    // failure ends the loop, so later dependencies are neither counted nor checked.
    if (PerPathUpdate(impl, entry.first, bundle, entry.second, action, chain) != 0) {
      // This message joins the UPI2 and the key without a colon, unlike the two above: record "P"
      // of bundle "B" appears as "PB:" here and as "P:B:" there. The tests compare the exact text.
      Log(KVR::severity_level::error,
          "Failed to update payload:", upi2 + MakeRecordKey(bundle, group));
      // Each way out after the push must take the record off again, or a later sibling that
      // reaches it would be reported as a cycle.
      chain.pop_back();
      return 1;
    }
  }
  chain.pop_back();
  return 0;
}

// Fixture with an empty model, a log capture and one bundle that the helpers use for their keys.
// GoogleTest builds a new fixture for each test, but within one test the log keeps growing, so a
// test that checks two walks separately has to clear it in between.
class PayloadActions : public testing::Test {
 protected:
  // Stores a record of `bundle` under `upi2` and `group`.
  PackageRecord& Put(const std::string& upi2, const std::string& group,
                     const std::string& payloadType, const std::string& action, int refCount,
                     std::vector<DependencyEntry> dependencies = {}) {
    // An existing record under the same key is reused and its fields below are overwritten, so a
    // second call resets the action, the count and the dependencies.
    PackageRecord& record = impl.packageRecords[upi2][MakeRecordKey(bundle, group)];
    record.payloadType = payloadType;
    record.action = action;
    record.refCount = refCount;
    record.bundleId = bundle.first;
    record.group = group;
    record.dependencies = std::move(dependencies);
    return record;
  }
  const PackageRecord& At(const std::string& upi2, const std::string& group = "") const {
    // Uses at() and not operator[], so asking for a record that was never stored throws instead of
    // creating one and hiding the mistake.
    return impl.packageRecords.at(upi2).at(MakeRecordKey(bundle, group));
  }
  // A chain of `count` diamonds below the record "D0": Di depends on "Li"
  // and "Ri", both of which depend on D(i+1). Returns the bottom record.
  PackageRecord& PutDiamonds(int count) {
    // Each step stores three records and the bottom is stored last, so one diamond makes four: D0,
    // L0, R0 and D1. The number of paths to the bottom doubles with each diamond, while the number
    // of records grows by three.
    for (int i = 0; i < count; ++i) {
      const std::string next = "D" + std::to_string(i + 1);
      Put("D" + std::to_string(i), "", "Package", "Skip", 0,
          {{"L" + std::to_string(i), ""}, {"R" + std::to_string(i), ""}});
      Put("L" + std::to_string(i), "", "Package", "Skip", 0, {{next, ""}});
      Put("R" + std::to_string(i), "", "Package", "Skip", 0, {{next, ""}});
    }
    return Put("D" + std::to_string(count), "", "Package", "Skip", 0);
  }

  ManifestManagerImpl impl;
  LogCapture log;
  const BundleEntry bundle{"B", "bundle upi2"};
};

TEST_F(PayloadActions, ApplyActionTable) {
  const struct {
    const char* payloadType;
    const char* before;
    std::int32_t count;
    const char* action;
    const char* after;
    std::int32_t countAfter;
  } cases[] = {
      {"Application", "Add", 1, "Skip", "Add", 2},
      {"Application", "Skip", 1, "Add", "Skip", 2},
      {"Package", "Skip", 0, "Add", "Add", 1},
      {"Package", "Add", 3, "Add", "Add", 4},
      {"Package", "Link", 1, "Add", "Link", 2},
      {"Package", "", 0, "Add", "Add", 1},
      {"Bundle", "Skip", 0, "Add", "Add", 1},
      {"application", "Skip", 0, "Add", "Add", 1},
      {"Package", "Skip", 0, "Skip", "Skip", 0},
      {"Package", "Add", 1, "Skip", "Add", 1},
      {"Package", "Skip", 0, "add", "Skip", 0},
      // The count wraps around instead of overflowing.
      {"Package", "Add", kMax, "Add", "Add", kMin},
      {"Application", "Add", kMax, "Skip", "Add", kMin},
      {"Package", "Add", -1, "Add", "Add", 0},
  };
  // The rows show two rules. An application is counted on "Skip" as well as on "Add" and keeps its
  // action. Other types react to the exact text "Add" alone: the count goes up by one, and "Skip"
  // or an empty action becomes "Add" while "Link" stays. The type is matched exactly too, so
  // "application" in small letters follows the second rule.
  for (const auto& c : cases) {
    PackageRecord record;
    record.payloadType = c.payloadType;
    record.action = c.before;
    record.refCount = c.count;
    impl.ApplyAction(record, c.action);
    const std::string row = std::string(c.payloadType) + " " + c.before + " " + c.action;
    EXPECT_EQ(record.action, c.after) << row;
    EXPECT_EQ(record.refCount, c.countAfter) << row;
  }
}

TEST_F(PayloadActions, AddWalkTurnsSkipIntoAddAndCountsEveryPath) {
  Put("P", "", "Package", "Skip", 0, {{"C1", ""}, {"C2", "g"}});
  Put("C1", "", "Package", "Skip", 0, {{"S", ""}});
  Put("C2", "g", "Package", "Link", 1, {{"S", ""}, {"S", ""}});
  Put("S", "", "Package", "Skip", 0);

  // C1 is named under the empty group and C2 under "g", so the walk has to take the group from
  // each dependency entry and not from the record it started with.
  EXPECT_EQ(impl.UpdatePayloadAction("P", bundle, "", "Add"), 0);
  EXPECT_EQ(At("P").action, "Add");
  EXPECT_EQ(At("P").refCount, 1);
  EXPECT_EQ(At("C1").action, "Add");
  EXPECT_EQ(At("C1").refCount, 1);
  EXPECT_EQ(At("C2", "g").action, "Link");
  // The record was already linked with a count of 1; it gains one more and keeps its action, and
  // its dependencies are still followed.
  EXPECT_EQ(At("C2", "g").refCount, 2);
  // Three paths: through C1, and twice through C2.
  EXPECT_EQ(At("S").action, "Add");
  EXPECT_EQ(At("S").refCount, 3);
  // A walk that succeeds logs nothing, so any entry here would mean a failure.
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(PayloadActions, SkipWalkCountsApplicationsOnlyButRequiresEveryRecord) {
  Put("App", "", "Application", "Add", 1, {{"P", ""}});
  Put("P", "", "Package", "Skip", 0, {{"Q", ""}});
  Put("Q", "", "Package", "Add", 2);

  // The application goes from 1 to 2, and the packages below it are visited but stay at 0 and 2.
  EXPECT_EQ(impl.UpdatePayloadAction("App", bundle, "", "Skip"), 0);
  EXPECT_EQ(At("App").refCount, 2);
  EXPECT_EQ(At("App").action, "Add");
  EXPECT_EQ(At("P").action, "Skip");
  EXPECT_EQ(At("P").refCount, 0);
  EXPECT_EQ(At("Q").refCount, 2);

  // A "Skip" walk still fails on a missing record, after counting the
  // application again.
  impl.packageRecords.at("P").at("B:").dependencies.push_back({"Gone", ""});
  EXPECT_EQ(impl.UpdatePayloadAction("App", bundle, "", "Skip"), 1);
  // The count went from 2 to 3 although the call failed, because a failed walk does not undo what
  // it has applied. A caller that tries again counts the application once more.
  EXPECT_EQ(At("App").refCount, 3);
  EXPECT_EQ(log.Problems(), (std::vector<LogEntry>{{3, "Payload not exists:", "Gone:B:"},
                                                   {4, "Failed to update payload:", "PB:"},
                                                   {4, "Failed to update payload:", "AppB:"}}));
}

TEST_F(PayloadActions, MissingThirdDependencyEndsTheWalk) {
  Put("Top", "", "Package", "Skip", 0, {{"Mid", "g"}, {"After", ""}});
  Put("Mid", "g", "Package", "Skip", 0, {{"D1", ""}, {"D1", ""}, {"Missing", "g"}, {"D4", ""}});
  Put("D1", "", "Package", "Skip", 0, {{"Below", ""}});
  Put("Below", "", "Package", "Add", 1);
  Put("D4", "", "Package", "Skip", 0);
  Put("After", "", "Package", "Skip", 0);
  Put("Missing", "", "Package", "Skip", 0);  // another group: not the one named

  // The order is Top, Mid, D1, Below, D1, Below, then the missing entry. Below starts at 1 and is
  // reached twice, which gives 3, while D4 and After come later and are never reached.
  EXPECT_EQ(impl.UpdatePayloadAction("Top", bundle, "", "Add"), 1);
  // The failure is reported from the inside out: first the missing record, then each record above
  // it up to the start.
  EXPECT_EQ(log.entries(), (std::vector<LogEntry>{{3, "Payload not exists:", "Missing:B:g"},
                                                  {4, "Failed to update payload:", "MidB:g"},
                                                  {4, "Failed to update payload:", "TopB:"}}));
  // The whole state is compared, so the counts applied before the failure must remain and the
  // records behind it must be untouched.
  EXPECT_EQ(StatesOf(impl.packageRecords), (RecordStates{
                                               {{"Top", "B:"}, {"Add", 1}},
                                               {{"Mid", "B:g"}, {"Add", 1}},
                                               {{"D1", "B:"}, {"Add", 2}},
                                               {{"Below", "B:"}, {"Add", 3}},
                                               {{"D4", "B:"}, {"Skip", 0}},
                                               {{"After", "B:"}, {"Skip", 0}},
                                               {{"Missing", "B:"}, {"Skip", 0}},
                                           }));
}

TEST_F(PayloadActions, MissingStartRecordChangesNothing) {
  Put("P", "", "Package", "Skip", 0);
  // A record for "P" exists, but under the empty group; neither another group nor another bundle
  // falls back to it.
  EXPECT_EQ(impl.UpdatePayloadAction("P", bundle, "g", "Add"), 1);
  EXPECT_EQ(impl.UpdatePayloadAction("P", {"C", "other"}, "", "Add"), 1);
  // Each call leaves just the warning, since no record stands above the start that could report a
  // failed update.
  EXPECT_EQ(log.entries(), (std::vector<LogEntry>{{3, "Payload not exists:", "P:B:g"},
                                                  {3, "Payload not exists:", "P:C:"}}));
  EXPECT_EQ(At("P").refCount, 0);
  EXPECT_EQ(impl.packageRecords.size(), 1u);
  EXPECT_EQ(impl.packageRecords.at("P").size(), 1u);
}

TEST_F(PayloadActions, WalkStaysInTheBundleItStartedWith) {
  Put("P", "", "Package", "Skip", 0, {{"Q", ""}});
  impl.packageRecords["Q"]["C:"].action = "Skip";  // the same manifest in bundle C only

  // The walk looks for "Q" under the key "B:" and finds nothing, although the same UPI2 is stored
  // under "C:".
  EXPECT_EQ(impl.UpdatePayloadAction("P", bundle, "", "Add"), 1);
  EXPECT_EQ(impl.packageRecords.at("Q").at("C:").refCount, 0);
  EXPECT_EQ(log.Problems().front(), (LogEntry{3, "Payload not exists:", "Q:B:"}));
}

TEST_F(PayloadActions, CyclesEndTheWalkWithTheirChain) {
  // A record that names itself.
  Put("Self", "", "Package", "Skip", 0, {{"Self", ""}});
  EXPECT_EQ(impl.UpdatePayloadAction("Self", bundle, "", "Add"), 1);
  // The record is counted when the walk enters it; the second arrival is recognised as a cycle
  // before the action is applied, so the count stays at 1.
  EXPECT_EQ(At("Self").refCount, 1);
  EXPECT_EQ(log.entries(), (std::vector<LogEntry>{{4, "Dependency cycle:", "Self:B:"},
                                                  {4, "Failed to update payload:", "SelfB:"}}));
  log.Clear();

  // Two records that name each other, below a shared record reached twice.
  Put("Top", "", "Package", "Skip", 0, {{"Shared", ""}, {"Shared", ""}, {"A", ""}});
  Put("Shared", "", "Package", "Skip", 0);
  Put("A", "", "Package", "Skip", 0, {{"C", "g"}});
  Put("C", "g", "Package", "Skip", 0, {{"A", ""}, {"Never", ""}});
  Put("Never", "", "Package", "Skip", 0);
  // Shared is reached twice from Top without harm because it has left the chain by the second
  // time. A is still on the chain when C names it again, so that is a cycle, and C's next
  // dependency is not tried.
  EXPECT_EQ(impl.UpdatePayloadAction("Top", bundle, "", "Add"), 1);
  EXPECT_EQ(log.entries(), (std::vector<LogEntry>{{4, "Dependency cycle:", "A:B:"},
                                                  {4, "Failed to update payload:", "CB:g"},
                                                  {4, "Failed to update payload:", "AB:"},
                                                  {4, "Failed to update payload:", "TopB:"}}));
  EXPECT_EQ(At("Shared").refCount, 2);
  EXPECT_EQ(At("A").refCount, 1);
  EXPECT_EQ(At("C", "g").refCount, 1);
  EXPECT_EQ(At("Never").action, "Skip");
}

TEST_F(PayloadActions, PathCountsWrapAroundModulo2To32) {
  // 2^k paths reach the bottom of k diamonds. Reached at all, a "Skip"
  // record becomes "Add" even when its count comes back to where it was.
  const struct {
    int diamonds;
    std::int32_t bottom;
  } cases[] = {{1, 2}, {30, 1 << 30}, {31, kMin}, {32, 0}, {40, 0}};
  // The counts are 2^k cut to 32 bits: 2^31 becomes the smallest value, and both 2^32 and 2^40
  // become 0. Following 2^40 paths one at a time would take far too long, so the tested walk has
  // to add up the paths that reach a record instead of repeating the work below it.
  for (const auto& c : cases) {
    impl.packageRecords.clear();
    PackageRecord& bottom = PutDiamonds(c.diamonds);
    EXPECT_EQ(impl.UpdatePayloadAction("D0", bundle, "", "Add"), 0) << c.diamonds;
    // With 32 diamonds the count is back at 0, so the action cannot be derived from whether the
    // count has changed.
    EXPECT_EQ(bottom.action, "Add") << c.diamonds;
    EXPECT_EQ(bottom.refCount, c.bottom) << c.diamonds;
    // These two do not depend on the depth: one path leads to L0, and two lead to D1, through L0
    // and R0.
    EXPECT_EQ(At("L0").refCount, 1) << c.diamonds;
    EXPECT_EQ(At("D1").refCount, 2) << c.diamonds;
  }
}

TEST_F(PayloadActions, FailureBelowManyDiamondsFollowsTheFailingBranch) {
  // The failure sits below the bottom record, where 2^40 paths would meet if nothing were missing.
  // The walk must still behave as if it had gone down the first path and stopped there, so counts
  // worked out for a complete walk would be wrong.
  PutDiamonds(40).dependencies.push_back({"Missing", ""});
  EXPECT_EQ(impl.UpdatePayloadAction("D0", bundle, "", "Add"), 1);

  // The first branch of every diamond leads down to the failure; no second
  // branch is walked.
  ASSERT_EQ(log.entries().size(), 1u + 81u);
  EXPECT_EQ(log.entries().front(), (LogEntry{3, "Payload not exists:", "Missing:B:"}));
  EXPECT_EQ(log.entries()[1], (LogEntry{4, "Failed to update payload:", "D40B:"}));
  EXPECT_EQ(log.entries()[2], (LogEntry{4, "Failed to update payload:", "L39B:"}));
  EXPECT_EQ(log.entries().back(), (LogEntry{4, "Failed to update payload:", "D0B:"}));
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(At("D" + std::to_string(i)).refCount, 1) << i;
    EXPECT_EQ(At("L" + std::to_string(i)).refCount, 1) << i;
    // The right-hand branch comes second in each diamond and is never entered.
    EXPECT_EQ(At("R" + std::to_string(i)).refCount, 0) << i;
  }
}

TEST_F(PayloadActions, LongChainsNeedNoDeepStack) {
  // A walk that calls itself once per record would need 200001 nested calls here and could run out
  // of stack, so the path has to be kept in memory of its own. PerPathUpdate above is such a
  // recursive walk and is not used in this test.
  const int length = 200000;
  for (int i = 0; i < length; ++i) {
    // Each record names the next one by number, and the last is stored after the loop without
    // dependencies, which ends the chain.
    Put("N" + std::to_string(i), "", "Package", "Skip", 0, {{"N" + std::to_string(i + 1), ""}});
  }
  Put("N" + std::to_string(length), "", "Package", "Skip", 0);
  EXPECT_EQ(impl.UpdatePayloadAction("N0", bundle, "", "Add"), 0);
  EXPECT_EQ(At("N" + std::to_string(length)).refCount, 1);

  // Closed into a cycle: one message per record on the chain.
  impl.packageRecords.at("N" + std::to_string(length)).at("B:").dependencies = {{"N0", ""}};
  EXPECT_EQ(impl.UpdatePayloadAction("N0", bundle, "", "Add"), 1);
  // One cycle message and one failure for each of the records N0 to N200000, which is 1 + 200001.
  // The log was not cleared after the first walk, so the sum also shows that the first walk logged
  // nothing.
  ASSERT_EQ(log.entries().size(), 1u + length + 1u);
  EXPECT_EQ(log.entries().front(), (LogEntry{4, "Dependency cycle:", "N0:B:"}));
  EXPECT_EQ(log.entries().back(), (LogEntry{4, "Failed to update payload:", "N0B:"}));
  // One from the walk that succeeded and one from the walk that failed; the cycle adds nothing
  // further.
  EXPECT_EQ(At("N7").refCount, 2);
}

TEST_F(PayloadActions, WalkAgreesWithThePerPathWalkOnRandomGraphs) {
  // The seed is fixed, so a round that fails comes up again on the next run with the same standard
  // library.
  std::mt19937 random(20240611);
  // Gives a number from 0 to count - 1, so count must be at least 1.
  const auto pick = [&random](int count) {
    return std::uniform_int_distribution<int>(0, count - 1)(random);
  };
  const char* const payloadTypes[] = {"Package", "Application", "Bundle"};
  const char* const actions[] = {"Add", "Skip", "Link"};
  const char* const groups[] = {"", "g"};

  for (int round = 0; round < 3000; ++round) {
    // Up to 9 records, each UPI2 under the groups "" and "g".
    const int count = 1 + pick(9);
    // Every third round may contain cycles, and the odd rounds have missing names. Round 0 has
    // cycles alone, round 1 missing names alone, round 2 neither and round 3 both.
    const bool cyclic = round % 3 == 0;
    const int missingPercent = round % 2 == 0 ? 0 : 8;
    std::vector<DependencyEntry> names;
    // Two neighbours share a UPI2 and differ in the group: index 0 is "U0" with the empty group,
    // index 1 is "U0" with "g", and index 2 is "U1" with the empty group.
    for (int i = 0; i < count; ++i) names.push_back({"U" + std::to_string(i / 2), groups[i % 2]});

    ManifestManagerImpl walked;
    for (int i = 0; i < count; ++i) {
      PackageRecord& record =
          walked.packageRecords[names[i].first][MakeRecordKey(bundle, names[i].second)];
      record.payloadType = payloadTypes[pick(3)];
      record.action = actions[pick(3)];
      // About one record in four starts at the largest count or one below it, so one or two steps
      // are enough to make it wrap around.
      record.refCount = pick(4) == 0 ? kMax - pick(2) : pick(3);
      const int entries = pick(4);
      for (int e = 0; e < entries; ++e) {
        if (pick(100) < missingPercent) {
          // Two ways to be missing: a UPI2 that is not stored at all, and one that is stored but
          // not under the group "h".
          record.dependencies.push_back(pick(2) == 0 ? DependencyEntry{"Missing", ""}
                                                     : DependencyEntry{"U0", "h"});
        } else if (cyclic) {
          // Any record may be drawn, the current one included, so a record can name itself.
          record.dependencies.push_back(names[pick(count)]);
        } else if (i + 1 < count) {
          // Drawing only later indexes keeps the graph free of cycles. With 5 records and i = 2,
          // pick(2) gives 0 or 1 and so index 3 or 4. The last record has no later one, and the
          // condition above keeps pick from being called with 0.
          record.dependencies.push_back(names[i + 1 + pick(count - i - 1)]);
        }
      }
      // The same records in another bundle, which no walk may touch.
      walked.packageRecords[names[i].first]["Other:" + names[i].second] = record;
    }
    ManifestManagerImpl perPath;
    // Copied before either walk has run, so both start from the same state.
    perPath.packageRecords = walked.packageRecords;

    const DependencyEntry start =
        pick(20) == 0 ? DependencyEntry{"Missing", ""} : names[pick(count)];
    const std::string action = pick(2) == 0 ? "Add" : "Skip";

    const int walkedResult = walked.UpdatePayloadAction(start.first, bundle, start.second, action);
    // Both walks write to the same capture, so the first log has to be copied out and cleared
    // before the second walk starts.
    const std::vector<LogEntry> walkedLog = log.entries();
    log.Clear();
    std::vector<const PackageRecord*> chain;
    const int perPathResult =
        PerPathUpdate(perPath, start.first, bundle, start.second, action, chain);

    ASSERT_EQ(walkedResult, perPathResult) << "round " << round;
    // The messages must agree in order as well as in content, which ties the tested walk to the
    // depth-first order of the recursive one.
    ASSERT_EQ(walkedLog, log.entries()) << "round " << round;
    // The copies stored under "Other:" are part of this comparison. The recursive walk leaves them
    // alone, so a tested walk that changed one would differ here.
    ASSERT_EQ(StatesOf(walked.packageRecords), StatesOf(perPath.packageRecords))
        << "round " << round;
    log.Clear();
  }
}

TEST_F(PayloadActions, ExtensionEntriesByUpi2AndBundle) {
  impl.removedItems["R"]["B"].group = "removed in B";
  impl.removedItems["R"]["C"].group = "removed in C";
  impl.removedItems[""]["B"].group = "no upi2";
  impl.replacedItems["X"]["B"].upi2 = "Y";

  // Entries are found by UPI2 first and by bundle id second, so the same UPI2 can have a different
  // entry in each bundle. A pair with an empty second member still finds its entry.
  ASSERT_NE(impl.FindRemovedItem(bundle, "R"), nullptr);
  EXPECT_EQ(impl.FindRemovedItem(bundle, "R")->group, "removed in B");
  EXPECT_EQ(impl.FindRemovedItem({"C", ""}, "R")->group, "removed in C");
  // An empty UPI2 is an ordinary key and finds the entry stored under it; it does not mean that
  // nothing was asked for.
  ASSERT_NE(impl.FindRemovedItem(bundle, ""), nullptr);
  EXPECT_EQ(impl.FindRemovedItem(bundle, "")->group, "no upi2");
  EXPECT_EQ(impl.FindRemovedItem({"D", ""}, "R"), nullptr);
  EXPECT_EQ(impl.FindRemovedItem(bundle, "r"), nullptr);
  // "X" exists among the replaced items only, and the two maps are not searched for each other.
  EXPECT_EQ(impl.FindRemovedItem(bundle, "X"), nullptr);

  ASSERT_NE(impl.FindReplacedItem(bundle, "X"), nullptr);
  // The pointer leads to the stored entry, so a change made through it lasts.
  impl.FindReplacedItem(bundle, "X")->oldGroup = "g";
  EXPECT_EQ(impl.replacedItems.at("X").at("B").oldGroup, "g");
  EXPECT_EQ(impl.FindReplacedItem({"C", ""}, "X"), nullptr);
  // "Y" is what the entry for "X" holds in its upi2 field; the search goes by the map key and not
  // by that field.
  EXPECT_EQ(impl.FindReplacedItem(bundle, "Y"), nullptr);
  EXPECT_EQ(impl.FindReplacedItem(bundle, "R"), nullptr);

  // Nothing was created on the way.
  EXPECT_EQ(impl.removedItems.size(), 2u);
  // The failed lookups for bundle "D" and for "r" and "X" must not have added entries, which
  // operator[] on the maps would have done.
  EXPECT_EQ(impl.removedItems.at("R").size(), 2u);
  EXPECT_EQ(impl.replacedItems.size(), 1u);
  EXPECT_EQ(impl.replacedItems.at("X").size(), 1u);
}

}  // namespace
