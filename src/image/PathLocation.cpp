/*
 * Resolves paths through the file system and compares them element by element; IsWithin itself
 * reads no links, so both sides must be resolved beforehand.
 */
#include "image/PathLocation.h"

#include <boost/filesystem/operations.hpp>
#include <boost/system/error_code.hpp>

namespace {

bool IsDotElement(const boost::filesystem::path& element) {
  return element.empty() || element == ".";
}

}  // namespace

boost::filesystem::path ResolveAgainstCurrent(const boost::filesystem::path& path) {
  if (path.empty() || path.is_absolute()) return path;
  return boost::filesystem::current_path() / path;
}

boost::filesystem::path ResolveFully(const boost::filesystem::path& absolutePath) {
  boost::system::error_code ec;
  // Accepts a path whose last elements do not exist yet, as a destination's may not.
  const boost::filesystem::path resolved = boost::filesystem::weakly_canonical(absolutePath, ec);
  return ec ? absolutePath.lexically_normal() : resolved;
}

boost::filesystem::path PlaceOf(const boost::filesystem::path& absolutePath) {
  if (absolutePath.filename_is_dot() || absolutePath.filename_is_dot_dot() ||
      !absolutePath.has_parent_path()) {
    return ResolveFully(absolutePath);
  }
  // With /a a link to /b, /a/x gives /b/x, even when x is itself a link.
  return ResolveFully(absolutePath.parent_path()) / absolutePath.filename();
}

bool IsWithin(const boost::filesystem::path& inner, const boost::filesystem::path& outer) {
  if (inner.empty() || outer.empty()) return false;
  auto in = inner.begin();
  for (auto out = outer.begin(); out != outer.end(); ++out) {
    if (IsDotElement(*out)) continue;
    while (in != inner.end() && IsDotElement(*in)) ++in;
    // For outer /a/b, inner /a/b/c matches to outer's end and gives true; inner /a runs out first
    // and gives false.
    if (in == inner.end() || *in != *out) return false;
    ++in;
  }
  return true;
}
