#include "image/DirectoryCopy.h"

#include <boost/filesystem/operations.hpp>
#include <boost/system/error_code.hpp>

#include "image/CurrentDirectoryGuard.h"
#include "image/PathLocation.h"
#include "image/TreeWalk.h"

namespace fs = boost::filesystem;

namespace {

// Removing the destination would take the source, or part of it, with it; and
// a destination inside the source would be walked while it is filled.
bool TreesOverlap(const fs::path& absoluteSource, const fs::path& absoluteDestination) {
  const fs::path source = ResolveFully(absoluteSource);
  const fs::path destination = PlaceOf(absoluteDestination);
  return IsWithin(source, destination) || IsWithin(destination, source);
}

}  // namespace

bool CopyDirectory(const fs::path& source, const fs::path& destination, std::ostream& err) {
  boost::system::error_code ec;
  if (!fs::exists(fs::status(source, ec))) {
    err << "File not found: " << source.string();
    return false;
  }
  const fs::path from = ResolveAgainstCurrent(source);
  const fs::path to = ResolveAgainstCurrent(destination);
  if (TreesOverlap(from, to)) {
    err << "Source and destination overlap: " << source.string() << " -> " << destination.string();
    return false;
  }

  // Through any link there: a stale link counts as missing and stays, so that
  // making the destination fails on its name.
  if (fs::exists(fs::status(to, ec))) fs::remove_all(to, ec);
  if (!fs::exists(fs::status(to, ec)) && !fs::create_directories(to, ec)) {
    err << "Failed to create directory: " << destination.string() << ". " << ec.message();
    return false;
  }

  const CurrentDirectoryGuard guard(to.parent_path());
  return WalkTree(from, UnreadableDirectory::kRaise, [&](const fs::directory_entry& entry) {
    // The walk joins `from` with the names below it.
    const fs::path below = entry.path().lexically_relative(from);
    fs::copy(entry.path(), to / below, fs::copy_options::copy_symlinks, ec);
    if (ec) {
      err << "Failed to copy: " << (source / below).string() << " -> "
          << (destination / below).string() << ". " << ec.message();
      return false;
    }
    return true;
  });
}
