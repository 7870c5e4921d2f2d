#pragma once
// What exists once per process, shared by the host and the add-in package: the host's tool
// services and the registered add-in objects.

#include <memory>
#include <vector>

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

}  // namespace veltrane
