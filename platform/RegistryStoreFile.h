#pragma once
// A registry store file on disk: read whole, or changed under an exclusive lock and replaced
// atomically, so that no reader ever sees a half-written store and concurrent writers keep each
// other's values.

#include <functional>
#include <optional>
#include <string>

#include "platform/RegistryDocument.h"

namespace veltrane {

struct StoreRead {
  std::optional<RegistryDocument> document;  // none: the file exists but cannot be used
  std::string error;                         // why, when there is no document
};

// A missing file is an empty store; a file that cannot be read or parsed gives no document.
StoreRead ReadStoreFile(const std::string& path);

// Locks the store (through "<path>.lock"), reads it again, lets change edit it and, when change
// reports a change, writes "<path>.tmp", syncs it and renames it over the store. Creates the
// store's directory when needed. A store that cannot be parsed is left untouched and fails.
// On success the result holds the document as it now stands on disk.
StoreRead UpdateStoreFile(const std::string& path,
                          const std::function<bool(RegistryDocument&)>& change);

}  // namespace veltrane
