#pragma once
// The memory host's main menu and its items.

#include <functional>
#include <memory>
#include <string>

#include "memhost/MemoryHostState.h"
#include "platform/ToolsAPI.h"

namespace veltrane::memhost {

std::unique_ptr<TIMainMenuIntf> NewMainMenu(std::shared_ptr<HostState> state);
std::unique_ptr<TIMenuItemIntf> NewMenuItem(std::shared_ptr<HostState> state,
                                            const std::shared_ptr<MenuItem>& item);

// Goes through the items below root depth-first, in menu order, with their depth (0 for root's
// own items), until visit returns true; returns the item it stopped at, or none.
using MenuVisit = std::function<bool(const MenuItem& item, int depth)>;
std::shared_ptr<MenuItem> WalkItems(const MenuItem& root, const MenuVisit& visit);

// The first item with that name, depth-first below root; none when there is none.
std::shared_ptr<MenuItem> FindItem(const MenuItem& root, const std::string& name);

}  // namespace veltrane::memhost
