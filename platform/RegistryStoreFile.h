#pragma once
// A registry store file on disk: read whole, or changed under an exclusive lock and replaced
// atomically, so that no reader ever sees a half-written store and concurrent writers keep each
// other's values.

#include <functional>
#include <string>

#include "platform/RegistryDocument.h"
#include "platform/Result.h"

namespace veltrane {

// A missing file is an empty store. Unreadable, with "PATH: why", when the file cannot be read;
// Corrupt, with "PATH, line N: why", when it cannot be parsed.
Result<RegistryDocument> ReadStoreFile(const std::string& path);

// NotWritable, with "PATH: why", when the store exists and its owner's write permission bit is
// off: the user made it read-only, and that holds for root too. A missing store can be created.
Status CheckStoreWritable(const std::string& path);

// Locks the store, reads it again, lets change edit it and, when change reports a change,
// replaces the store by the new text. Gives the document as it now stands on disk. A store that
// cannot be read or parsed fails as ReadStoreFile does, one that is read-only or cannot be
// written fails with NotWritable; either way it is left untouched.
//
// The store is the user's file: a symbolic link is written through (the file it leads to is
// replaced, the link stays), and the new file keeps the old one's mode and, where allowed, its
// owner. The lock is "<file>.lock" beside that file, never followed through a link; a lock file
// someone deleted or replaced while we waited for it is opened again. The new text goes to a
// fresh "<file>.tmp.<pid>.<random>", created exclusively, synced and renamed over the file.
// Temporary files a killed writer left (its process is gone, or the file is older than a
// minute) are removed on the way. Creates the file's directory when needed.
Result<RegistryDocument> UpdateStoreFile(const std::string& path,
                                         const std::function<bool(RegistryDocument&)>& change);

}  // namespace veltrane
