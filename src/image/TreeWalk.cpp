#include "image/TreeWalk.h"

#include <boost/filesystem/file_status.hpp>
#include <boost/system/error_code.hpp>

namespace {

// True when the iterator would try to enter `entry` on its next step and
// fail: its kind cannot be read, or it is a directory that cannot be opened.
// Asked to report errors through a code, the iterator ends the whole walk at
// such an entry, so it is probed first.
bool CannotEnter(const boost::filesystem::directory_entry& entry) {
  boost::system::error_code ec;
  const boost::filesystem::file_status status = entry.symlink_status(ec);
  if (ec) return true;
  if (!boost::filesystem::is_directory(status)) return false;
  const boost::filesystem::directory_iterator probe(entry.path(), ec);
  return static_cast<bool>(ec);
}

}  // namespace

bool WalkTree(const boost::filesystem::path& dir, UnreadableDirectory unreadable,
              const TreeVisitor& visit) {
  boost::system::error_code ec;
  boost::filesystem::recursive_directory_iterator it(dir, ec);
  const boost::filesystem::recursive_directory_iterator end;
  while (it != end) {
    if (!visit(*it)) return false;
    if (unreadable == UnreadableDirectory::kRaise) {
      ++it;
    } else {
      if (CannotEnter(*it)) it.disable_recursion_pending();
      it.increment(ec);
    }
  }
  return true;
}
