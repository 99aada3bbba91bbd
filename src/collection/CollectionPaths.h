// The paths of a collection: where a bundle's files and manifests lie, and
// the form in which the model lists the XML files, relative to the
// collection folder.
#ifndef MANIFESTMANAGER_COLLECTION_COLLECTIONPATHS_H
#define MANIFESTMANAGER_COLLECTION_COLLECTIONPATHS_H

#include <string>

// `fullPath` without the text of `collectionDir` at its front and the one
// separator ('\' or '/') that follows it. A `collectionDir` that is empty (a
// bare file name was given) or ends in a separator (a root) leaves no
// separator to take off, so nothing of the rest is lost. A `fullPath` that
// does not begin with `collectionDir` is returned as it stands.
std::u16string CollectionRelativePath(const std::u16string& fullPath,
                                      const std::u16string& collectionDir);

// The folder of a bundle: the collection folder with the bundle id appended.
// The bundle id is narrow text and becomes a path part through the code
// page, not through UTF-8.
std::u16string BundleFolder(const std::u16string& collectionDir, const std::string& bundleId);

// The file of a manifest: the bundle folder, then the group (narrow text,
// through the code page), then the manifest's path as referenced, each
// appended by the path rule (an empty part adds nothing).
std::u16string ManifestFilePath(const std::u16string& bundleFolder, const std::string& group,
                                const std::u16string& path);

#endif  // MANIFESTMANAGER_COLLECTION_COLLECTIONPATHS_H
