#pragma once
// The memory host's tool services.

#include <memory>

#include "memhost/MemoryHostState.h"
#include "platform/Result.h"
#include "platform/ToolsAPI.h"

namespace veltrane::memhost {

// Opens path from disk as the editor does: a file already open keeps its buffer. Either way the
// file becomes the current one. Fails as ReadSourceFile does when it cannot be read.
Status OpenFromDisk(HostState& state, const std::string& path);

std::unique_ptr<TIToolServices> NewToolServices(std::shared_ptr<HostState> state);

}  // namespace veltrane::memhost
