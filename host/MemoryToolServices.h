#pragma once
// The memory host's tool services.

#include <memory>

#include "host/MemoryHostState.h"
#include "platform/ToolsAPI.h"

namespace veltrane::memhost {

// Opens path from disk as the editor does: a file already open keeps its buffer. Either way the
// file becomes the current one. Returns "PATH: why" when it cannot be read, else empty.
std::string OpenFromDisk(HostState& state, const std::string& path);

std::unique_ptr<TIToolServices> NewToolServices(std::shared_ptr<HostState> state);

}  // namespace veltrane::memhost
