// Reading a manifest and, depth first and in document order, every manifest
// that it names: package records with their actions, reference counts and
// dependency lists, the XML-file sets, a bundle's upgrade data and package
// list, and the places of the children that the bundle's extension removes
// or replaces.
//
// The walk keeps its place on an explicit stack, one entry per manifest whose
// children it is following, so a chain of nested manifests may be as long as
// the collection has files without the thread's stack growing with it. Each
// child's whole subtree is read before its next sibling, and the first
// failure ends the walk: the deepest failure is logged first, then one
// "Failed to parse:" per enclosing manifest, each naming its child that
// failed.
#include <string>
#include <utility>
#include <vector>

#include "collection/ManifestManagerImpl.h"
#include "collection/ManifestReader.h"
#include "collection/ModelRecords.h"

namespace {

// A manifest on the walk's stack, and the child reference it follows now.
struct WalkFrame {
  explicit WalkFrame(OpenManifest opened)
      : manifest(std::move(opened)), next(manifest.items.begin()) {}
  OpenManifest manifest;
  JsonListItems::iterator next;
  ChildReference child;
};

// Follows the child references of `top` and of every manifest below it.
// Returns 0, or the status of the first failure after its messages.
int WalkChildren(ManifestReader& reader, OpenManifest top) {
  std::vector<WalkFrame> stack;
  stack.emplace_back(std::move(top));
  int status = 0;
  while (!stack.empty()) {
    WalkFrame& frame = stack.back();
    if (frame.next == frame.manifest.items.end()) {
      reader.Close(frame.manifest);
      stack.pop_back();
      continue;
    }
    const Json::Value& item = *frame.next;
    ++frame.next;
    const std::string* childAction = reader.ReadChild(item, frame.manifest, frame.child);
    if (childAction == nullptr) continue;
    if (reader.IsRecorded(frame.child)) {
      status = reader.Propagate(frame.child, frame.manifest);
      if (status == 0) continue;
      // The update logged its failure; the manifests above log theirs.
      reader.Close(frame.manifest);
      stack.pop_back();
      break;
    }
    OpenManifest child;
    status = reader.Read(frame.manifest.upi2, frame.child.upi2, frame.child.upgradeCode,
                         frame.child.group, frame.child.path, *childAction, child);
    if (status != 0) break;
    if (!child.items.isNull()) stack.emplace_back(std::move(child));  // `frame` is stale now
  }
  // Unwinding a failure: each manifest left names the child that failed.
  for (; !stack.empty(); stack.pop_back()) {
    reader.LogChildFailure(stack.back().child);
    reader.Close(stack.back().manifest);
  }
  return status;
}

}  // namespace

int ManifestManagerImpl::ParseManifest(const BundleEntry& bundle, const std::u16string& bundlePath,
                                       const std::string& parentUpi2,
                                       const std::string& expectedUpi2,
                                       const std::string& expectedUpgradeCode,
                                       const std::string& group, const std::u16string& relPath,
                                       const std::string& action) {
  manifestReads.BeginTopLevelParse();
  ManifestReader reader(*this, bundle, bundlePath);
  OpenManifest top;
  const int status =
      reader.Read(parentUpi2, expectedUpi2, expectedUpgradeCode, group, relPath, action, top);
  if (status != 0 || top.items.isNull()) return status;
  return WalkChildren(reader, std::move(top));
}
