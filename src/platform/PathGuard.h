// A guard that keeps every path the platform layer tests or opens inside one
// folder: built into the fuzz build only (MM_PATH_GUARD), where arbitrary
// collections are loaded and must never reach the machine's other files.
//
// A path refused by the installed guard reads as missing, like a path that
// names no entry: a collection may name files outside its folder, and the
// library reports them as it reports any missing file.
#ifndef MANIFESTMANAGER_PLATFORM_PATHGUARD_H
#define MANIFESTMANAGER_PLATFORM_PATHGUARD_H

#include <optional>
#include <string>

namespace platform {

class PathGuard {
 public:
  // Guards the folder at `folder`, an existing directory. Raises
  // std::runtime_error when it cannot be resolved.
  explicit PathGuard(const std::string& folder);

  // True when the native path, resolved as the file system resolves it,
  // names the folder or an entry below it. A relative path is taken against
  // the current directory. "." and ".." are first resolved lexically, and a
  // path that then lies outside is refused without asking the file system;
  // otherwise the path is resolved through every symbolic link on it, and
  // one that does not resolve (it names no entry, or passes through one that
  // is missing or no directory) is refused as well, since opening it fails
  // alike.
  bool Admits(const std::string& native) const;

 private:
  std::string given_;     // the folder as given, absolute and lexically resolved
  std::string resolved_;  // the folder with every symbolic link resolved
};

#ifdef MM_PATH_GUARD
// Makes `guard` judge every path tested or opened from now on; null lifts the
// guard. The guard must live while it is installed.
void InstallPathGuard(const PathGuard* guard);

// `native` unless an installed guard refuses it.
std::optional<std::string> GuardedPath(std::string native);
#else
inline std::optional<std::string> GuardedPath(std::string native) { return native; }
#endif

}  // namespace platform

#endif  // MANIFESTMANAGER_PLATFORM_PATHGUARD_H
