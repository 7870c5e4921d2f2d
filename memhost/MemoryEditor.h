#pragma once
// The memory host's module of an open file and the editor, reader, writer and view below it.

#include <memory>

#include "memhost/MemoryHostState.h"
#include "platform/ToolsAPI.h"

namespace veltrane::memhost {

std::unique_ptr<TIModuleInterface> NewModule(std::shared_ptr<HostState> state,
                                             std::shared_ptr<Document> document);

}  // namespace veltrane::memhost
