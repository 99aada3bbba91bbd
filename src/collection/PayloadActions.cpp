// Actions and reference counts of recorded manifests, and the lookups of a
// bundle extension's entries.
//
// An update walks a record and, through its dependency entries, every record
// below it within the same bundle. A record reached by k paths is updated k
// times. The walk does not enumerate those paths: it visits each record once,
// counts the paths that reach it and applies the k updates at once, so it
// costs what the records and entries of the walked part cost however many
// paths they form. It runs on an explicit stack, as deep as the chain of
// dependencies may be.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "ManifestManager.h"
#include "collection/Keywords.h"
#include "collection/Logger.h"
#include "collection/ManifestManagerImpl.h"
#include "collection/ModelRecords.h"
#include "collection/NestedLookup.h"
#include "collection/PackageRecords.h"

namespace {

// `count` plus `times`, modulo 2^32: the count is a signed 32-bit field and
// wraps around instead of overflowing.
std::int32_t AddWrapping(std::int32_t count, std::uint32_t times) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(count) + times);
}

// The action applied a number of times at once: `times` is that number
// modulo 2^32 and the record is applied at least once (so 0 stands for
// 2^32). The action part gives the same after the first application; the
// count part adds up.
void ApplyActionTimes(PackageRecord& record, const std::string& action, std::uint32_t times) {
  if (record.payloadType == Keywords::kApplication) {
    record.refCount = AddWrapping(record.refCount, times);
    return;
  }
  if (action != Keywords::kAdd) return;
  if (record.action != Keywords::kLink) record.action = Keywords::kAdd;
  record.refCount = AddWrapping(record.refCount, times);
}

constexpr const char kPayloadNotExists[] = "Payload not exists:";

// The detail naming a record that an update looked for: UPI2 ":" bundle id
// ":" group.
std::string RecordDetail(const std::string& upi2, const BundleEntry& bundle,
                         const std::string& group) {
  return upi2 + ":" + MakeRecordKey(bundle, group);
}

// One walk from a stored record over its dependency entries.
//
// Each record is entered once and put on the chain (the calls from the start
// down to the one at work). A record whose entries have all been walked
// without failure is done: its reachable part holds no cycle, no missing
// record and no record of any chain that reaches it again, so reaching it
// again would succeed and only add paths. The first failure met is therefore
// the first failure that walking every path on its own would meet, and the
// updates of the records walked up to it are the chain records once each and
// the done records by the number of paths that reach them from the entries
// walked before the failure.
class ActionWalk {
 public:
  ActionWalk(PackageRecordMap& records, const BundleEntry& bundle)
      : records_(records), bundle_(bundle) {}

  // Walks from `start`, found under `upi2` and `group`, applies `action` as
  // walking every path on its own would, then logs what failed: the failing
  // entry's message, then "Failed to update payload:" for each record on the
  // chain, the deepest first. Returns 0 or 1.
  int Run(PackageRecord& start, const std::string& upi2, const std::string& group,
          const std::string& action) {
    Enter(start, upi2, group);
    const bool failed = !Explore();
    CountPaths(failed);
    // Every update comes before the first message, as when every path is
    // walked on its own, so a logger that raises leaves the same changes.
    for (const std::size_t id : finished_) {
      ApplyActionTimes(*nodes_[id].record, action, nodes_[id].count);
    }
    for (const Frame& frame : chain_) ApplyActionTimes(*nodes_[frame.node].record, action, 1);
    if (!failed) return 0;

    Log(failure_.severity, failure_.message,
        RecordDetail(*failure_.upi2, bundle_, *failure_.group));
    for (auto frame = chain_.rbegin(); frame != chain_.rend(); ++frame) {
      Log(KVR::severity_level::error,
          "Failed to update payload:", *frame->upi2 + MakeRecordKey(bundle_, *frame->group));
    }
    return 1;
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  struct Node {
    PackageRecord* record;
    // Where the targets of its dependency entries stand in `targets_`.
    std::size_t firstTarget;
    bool done;
    // Paths that reach it, modulo 2^32.
    std::uint32_t count;
  };

  // A record on the chain, the UPI2 and group it was reached by, and the
  // index of the entry at work.
  struct Frame {
    std::size_t node;
    const std::string* upi2;
    const std::string* group;
    std::size_t entry;
  };

  // The entry that ended the walk: a missing record or one on the chain.
  struct Failure {
    KVR::severity_level severity;
    const char* message;
    const std::string* upi2;
    const std::string* group;
  };

  void Enter(PackageRecord& record, const std::string& upi2, const std::string& group) {
    const std::size_t id = nodes_.size();
    nodes_.push_back({&record, targets_.size(), false, 0});
    targets_.resize(targets_.size() + record.dependencies.size(), kNone);
    index_.emplace(&record, id);
    chain_.push_back({id, &upi2, &group, 0});
  }

  // Depth first, entries in list order. Leaves the chain as it stood at the
  // failure and returns false, or returns true with every record done.
  bool Explore() {
    while (!chain_.empty()) {
      Frame& frame = chain_.back();
      Node& node = nodes_[frame.node];
      const std::vector<DependencyEntry>& entries = node.record->dependencies;
      if (frame.entry == entries.size()) {
        node.done = true;
        finished_.push_back(frame.node);
        chain_.pop_back();
        if (!chain_.empty()) ++chain_.back().entry;
        continue;
      }

      const DependencyEntry& entry = entries[frame.entry];
      PackageRecord* target = FindPackageRecord(records_, entry.first, bundle_, entry.second);
      if (target == nullptr) {
        failure_ = {KVR::severity_level::warning, kPayloadNotExists, &entry.first, &entry.second};
        return false;
      }
      const auto known = index_.find(target);
      if (known == index_.end()) {
        targets_[node.firstTarget + frame.entry] = nodes_.size();
        Enter(*target, entry.first, entry.second);  // invalidates `frame` and `node`
        continue;
      }
      if (!nodes_[known->second].done) {
        failure_ = {KVR::severity_level::error, "Dependency cycle:", &entry.first, &entry.second};
        return false;
      }
      targets_[node.firstTarget + frame.entry] = known->second;
      ++frame.entry;
    }
    return true;
  }

  // Seeds the paths' starts and carries the counts down the done records, a
  // record before every record below it (reverse order of finishing).
  void CountPaths(bool failed) {
    if (!failed) {
      nodes_.front().count = 1;  // the start record
    } else {
      // The entries walked before the one each chain record is at, each on
      // its own (duplicates included), all lead to done records.
      for (const Frame& frame : chain_) {
        const Node& node = nodes_[frame.node];
        for (std::size_t entry = 0; entry < frame.entry; ++entry) {
          ++nodes_[targets_[node.firstTarget + entry]].count;
        }
      }
    }
    for (auto id = finished_.rbegin(); id != finished_.rend(); ++id) {
      const Node& node = nodes_[*id];
      const std::size_t entries = node.record->dependencies.size();
      for (std::size_t entry = 0; entry < entries; ++entry) {
        nodes_[targets_[node.firstTarget + entry]].count += node.count;
      }
    }
  }

  PackageRecordMap& records_;
  const BundleEntry& bundle_;
  std::vector<Node> nodes_;
  std::vector<std::size_t> targets_;
  std::unordered_map<const PackageRecord*, std::size_t> index_;
  std::vector<Frame> chain_;
  std::vector<std::size_t> finished_;
  Failure failure_{};
};

}  // namespace

void ManifestManagerImpl::ApplyAction(PackageRecord& record, const std::string& action) {
  ApplyActionTimes(record, action, 1);
}

int ManifestManagerImpl::UpdatePayloadAction(const std::string& upi2, const BundleEntry& bundle,
                                             const std::string& group, const std::string& action) {
  PackageRecord* start = FindPackageRecord(packageRecords, upi2, bundle, group);
  if (start == nullptr) {
    Log(KVR::severity_level::warning, kPayloadNotExists, RecordDetail(upi2, bundle, group));
    return 1;
  }
  return ActionWalk(packageRecords, bundle).Run(*start, upi2, group, action);
}

RemovedItem* ManifestManagerImpl::FindRemovedItem(const BundleEntry& bundle,
                                                  const std::string& upi2) {
  return FindNested(removedItems, upi2, bundle.first);
}

ReplaceItem* ManifestManagerImpl::FindReplacedItem(const BundleEntry& bundle,
                                                   const std::string& upi2) {
  return FindNested(replacedItems, upi2, bundle.first);
}
