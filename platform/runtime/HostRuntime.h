#pragma once
// What exists once per process, shared by the host and the add-in package: the host's tool
// services, the registered add-in objects and where the registry's stores are.

#include <memory>
#include <optional>
#include <vector>

#include "platform/Registry.h"
#include "platform/ToolsAPI.h"

namespace veltrane {

// The host's tool services while it has the package loaded; none when it offers none.
extern TIToolServices* ToolServices;

// The host takes the add-in object; the package never frees it.
bool RegisterLibraryExpert(std::unique_ptr<TIExpert> Expert);

// For the host: the registered add-in objects, in registration order.
const std::vector<std::unique_ptr<TIExpert>>& RegisteredExperts();

// For the host, before it unloads the package whose code the objects run.
void ReleaseLibraryExperts();

// The store a root was pointed at with SetRegistryStore (Registry.h), none for the default: kept
// here, as the package carries its own copy of the registry code and must read the host's stores.
std::optional<RegistryStoreLocation>& RegistryStoreOverride(RegistryRoot root);

}  // namespace veltrane
