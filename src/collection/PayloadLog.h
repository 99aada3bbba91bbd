// The report of every package record that ends a collection load.
#ifndef MANIFESTMANAGER_COLLECTION_PAYLOADLOG_H
#define MANIFESTMANAGER_COLLECTION_PAYLOADLOG_H

#include <string>

#include "collection/ModelRecords.h"

// Logs, at debug severity, the header "Payload info:" with the collection
// path in UTF-8 as its detail, then one line per record in UPI2 order and
// record-key order, each with the empty detail:
//   UPI2 " action: " action "(" refCount ")" TAB location
// The location is the record's place in the deployment image:
//   image\"image"\bundleId\group\xmlPath           for most actions,
//   A " -> " B   for "Link", B " -> " A for "MoveFrom",
// where A is the folder of origInstallSource within the record's own bundle
// and group and B the same folder within the bundle and group linked to.
// Locations are narrowed through the code page; UPI2 and action go out as
// the documents' bytes. Touches no file and changes no record. Whatever the
// logger raises passes on.
void LogPayloadInfo(const std::u16string& collectionPath, const std::u16string& imagePath,
                    const PackageRecordMap& records);

#endif  // MANIFESTMANAGER_COLLECTION_PAYLOADLOG_H
