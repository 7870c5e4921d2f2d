#pragma once
// The memory host's main menu and its items.

#include <memory>
#include <string>

#include "host/MemoryHostState.h"
#include "platform/ToolsAPI.h"

namespace veltrane::memhost {

std::unique_ptr<TIMainMenuIntf> NewMainMenu(std::shared_ptr<HostState> state);
std::unique_ptr<TIMenuItemIntf> NewMenuItem(std::shared_ptr<HostState> state,
                                            const std::shared_ptr<MenuItem>& item);

// The first item with that name, depth-first below root; none when there is none.
std::shared_ptr<MenuItem> FindItem(const MenuItem& root, const std::string& name);

}  // namespace veltrane::memhost
