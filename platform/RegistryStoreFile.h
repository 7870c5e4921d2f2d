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

// Locks the store (through "<path>.lock"), reads it again, lets change edit it and, when change
// reports a change, writes "<path>.tmp", syncs it and renames it over the store. Creates the
// store's directory when needed. A store that cannot be parsed is left untouched and fails.
// On success *document holds the document as it now stands on disk.
[[nodiscard]] bool UpdateStoreFile(const std::string& path,
                                   const std::function<bool(RegistryDocument&)>& change,
                                   RegistryDocument* document, std::string* err);

}  // namespace veltrane
