/*
 * Builds a bundle's file paths downwards from the collection folder, and cuts that folder off
 * again for the relative form.
 */
#include "collection/CollectionPaths.h"

#include "platform/CodePage.h"
#include "platform/WidePath.h"

std::u16string CollectionRelativePath(const std::u16string& fullPath,
                                      const std::u16string& collectionDir) {
  if (fullPath.compare(0, collectionDir.size(), collectionDir) != 0) return fullPath;
  std::u16string::size_type start = collectionDir.size();
  // An empty folder, or one that ends in its own separator (a root), leaves
  // no separator to take off.
  const bool separatorFollows =
      !collectionDir.empty() && !platform::IsPathSeparator(collectionDir.back()) &&
      start < fullPath.size() && platform::IsPathSeparator(fullPath[start]);
  // With the folder "C:\col" and the file "C:\col\b1\setup.xml", start moves from 6 to 7 and the
  // result is "b1\setup.xml".
  if (separatorFollows) ++start;
  // The matched prefix keeps start within the text, so substr cannot throw; a path equal to the
  // folder gives empty text.
  return fullPath.substr(start);
}

std::u16string BundleFolder(const std::u16string& collectionDir, const std::string& bundleId) {
  return platform::AppendPath(collectionDir, platform::WidenAnsi(bundleId));
}

std::u16string ManifestFilePath(const std::u16string& bundleFolder, const std::string& group,
                                const std::u16string& path) {
  return platform::AppendPath(platform::AppendPath(bundleFolder, platform::WidenAnsi(group)), path);
}
