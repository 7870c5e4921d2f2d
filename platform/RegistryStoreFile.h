#pragma once
// A registry store file on disk: read whole, or changed under an exclusive lock and replaced
// atomically, so that no reader ever sees a half-written store and concurrent writers keep each
// other's values.

#include <functional>
#include <string>

#include "platform/RegistryDocument.h"

namespace veltrane {

// A missing file is an empty store. False, with "PATH: why" in *err, when the file cannot be
// read or parsed.
[[nodiscard]] bool ReadStoreFile(const std::string& path, RegistryDocument* document,
                                 std::string* err);

// False, with "PATH: why" in *err, when the store exists and its owner's write permission bit
// is off: the user made it read-only, and that holds for root too. A missing store can be
// created.
[[nodiscard]] bool CheckStoreWritable(const std::string& path, std::string* err);

// Locks the store, reads it again, lets change edit it and, when change reports a change,
// replaces the store by the new text. On success *document holds the document as it now stands
// on disk. A store that cannot be parsed or is read-only is left untouched and fails.
//
// The store is the user's file: a symbolic link is written through (the file it leads to is
// replaced, the link stays), and the new file keeps the old one's mode and, where allowed, its
// owner. The lock is "<file>.lock" beside that file, never followed through a link; a lock file
// someone deleted or replaced while we waited for it is opened again. The new text goes to a
// fresh "<file>.tmp.<pid>.<random>", created exclusively, synced and renamed over the file.
// Temporary files a killed writer left (its process is gone, or the file is older than a
// minute) are removed on the way. Creates the file's directory when needed.
[[nodiscard]] bool UpdateStoreFile(const std::string& path,
                                   const std::function<bool(RegistryDocument&)>& change,
                                   RegistryDocument* document, std::string* err);

}  // namespace veltrane
