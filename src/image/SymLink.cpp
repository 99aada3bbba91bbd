#include "image/SymLink.h"

#include <boost/filesystem/operations.hpp>
#include <boost/system/error_code.hpp>

#include "image/CurrentDirectoryGuard.h"
#include "image/PathLocation.h"

namespace fs = boost::filesystem;

namespace {

// True when the directory tree standing at the link's place holds the target,
// so that replacing it would destroy what the link is to reach.
bool TargetInsidePlace(const fs::path& absoluteLink, const fs::path& absoluteTarget) {
  boost::system::error_code ec;
  if (!fs::is_directory(fs::symlink_status(absoluteLink, ec))) return false;
  return IsWithin(ResolveFully(absoluteTarget), PlaceOf(absoluteLink));
}

}  // namespace

bool CreateSymLink(const fs::path& link, const fs::path& target, std::ostream& err) {
  boost::system::error_code ec;
  if (!fs::exists(fs::status(target, ec))) {
    err << "Target not found: " << target.string() << ". " << ec.message();
    return false;
  }
  if (link.string() == target.string()) {
    err << "Link and target are the same: " << link.string();
    return false;
  }
  if (fs::equivalent(link, target, ec) && !ec) return true;

  const fs::path absoluteLink = ResolveAgainstCurrent(link);
  const fs::path absoluteTarget = ResolveAgainstCurrent(target);
  // A link path ending in "." or ".." (or a separator) names a directory, not
  // a name to place a link under; removing "it" would empty that directory.
  if (absoluteLink.filename_is_dot() || absoluteLink.filename_is_dot_dot()) {
    err << "CreateSymLink failed: " << link.string() << " -> " << target.string() << ". "
        << boost::system::errc::make_error_code(boost::system::errc::invalid_argument).message();
    return false;
  }
  if (TargetInsidePlace(absoluteLink, absoluteTarget)) {
    err << "Target lies inside the entry to be replaced: " << link.string() << " -> "
        << target.string();
    return false;
  }

  const fs::path parent = absoluteLink.parent_path();
  if (!fs::exists(fs::status(parent, ec)) && !fs::create_directories(parent, ec)) {
    err << "Failed to create directory: " << link.parent_path().string() << ". " << ec.message();
    return false;
  }
  const fs::path linkText = fs::relative(absoluteTarget, parent, ec);
  if (ec) {
    err << "Failed to get relative path: " << target.string() << ". " << ec.message();
    return false;
  }

  const CurrentDirectoryGuard guard(parent);
  const fs::path name = absoluteLink.filename();
  // The place is examined through any link there: a stale link counts as
  // empty, is not removed, and then takes the name the new link needs.
  const bool placeTaken = fs::exists(fs::status(name));
  if (fs::is_directory(fs::status(absoluteTarget, ec))) {
    if (placeTaken) fs::remove_all(name, ec);
    fs::create_directory_symlink(linkText, name, ec);
  } else {
    if (placeTaken) fs::remove(name, ec);
    fs::create_symlink(linkText, name, ec);
  }
  if (ec) {
    err << "CreateSymLink failed: " << link.string() << " -> " << target.string() << ". "
        << ec.message();
    return false;
  }
  return true;
}
