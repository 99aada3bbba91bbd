// Helpers of the collection load.
#ifndef MANIFESTMANAGER_COLLECTION_COLLECTIONLOADING_H
#define MANIFESTMANAGER_COLLECTION_COLLECTIONLOADING_H

#include <string>

// Removes one trailing '\' or '/' from `text`, if it ends in one: two trailing
// separators keep one, "/" becomes empty, the empty text stays empty.
void StripTrailingSeparator(std::string& text);

#endif  // MANIFESTMANAGER_COLLECTION_COLLECTIONLOADING_H
