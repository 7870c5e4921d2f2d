/*
 * Gives out handles to the host's menu tree and carries out their operations on the shared model.
 * Ownership runs downward: a parent's children list holds its items, while an item's link to its
 * parent and a handle's link to its item are weak. A handle therefore locks its item at the start
 * of an operation and reports failure when that yields nothing. Lookup by name goes through the
 * same depth-first walk that WalkItems offers to other callers.
 */
#include "memhost/MemoryMenu.h"

#include <algorithm>

namespace veltrane::memhost {

namespace {

// Holds its item weakly: once the item is destroyed every operation fails.
class MenuItemIntf final : public TIMenuItemIntf, Counted {
 public:
  MenuItemIntf(std::shared_ptr<HostState> state, const std::shared_ptr<MenuItem>& item)
      : Counted(std::move(state)), item_(item) {}

  // The index is worked out from the parent's list on each call, so it follows insertions and
  // removals beside the item. It is -1 for a destroyed item and for the bar, which has no parent.
  int GetIndex() override {
    const auto item = item_.lock();
    const auto parent = item ? item->parent.lock() : nullptr;
    if (!parent) return -1;
    const auto& siblings = parent->children;
    const auto it = std::find(siblings.begin(), siblings.end(), item);
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
  }

  std::unique_ptr<TIMenuItemIntf> GetParent() override {
    const auto item = item_.lock();
    const auto parent = item ? item->parent.lock() : nullptr;
    // The menu bar holds the top items but is not an item itself.
    if (!parent || parent->parent.expired()) return nullptr;
    // For an item Open in a menu File on the bar, Open gets a new handle to File, while File
    // itself gets none.
    return NewMenuItem(state_, parent);
  }

  std::unique_ptr<TIMenuItemIntf> InsertItem(int Index, const std::string& Caption,
                                             const std::string& Name, const std::string& Hint,
                                             int ShortCut, int Context, int GroupIndex,
                                             TIMenuFlags Flags, TIMenuClickEvent OnClick) override {
    const auto item = item_.lock();
    if (!item) return nullptr;
    auto child = std::make_shared<MenuItem>(MenuItem{.name = Name,
                                                     .caption = Caption,
                                                     .hint = Hint,
                                                     .shortCut = ShortCut,
                                                     .context = Context,
                                                     .groupIndex = GroupIndex,
                                                     .flags = Flags,
                                                     .onClick = std::move(OnClick),
                                                     .parent = item,
                                                     .children = {}});
    // An index outside the list is moved to its nearer end: with three children, -1 inserts at 0
    // and 99 appends at 3.
    const auto at = std::clamp<std::ptrdiff_t>(Index, 0, std::ssize(item->children));
    item->children.insert(item->children.begin() + at, child);
    return NewMenuItem(state_, child);
  }

  bool SetShortCut(int ShortCut) override {
    const auto item = item_.lock();
    if (!item) return false;
    item->shortCut = ShortCut;
    return true;
  }

  bool DestroyMenuItem() override {
    const auto item = item_.lock();
    const auto parent = item ? item->parent.lock() : nullptr;
    // The bar has no parent and so cannot be destroyed through a handle.
    if (!parent) return false;
    auto& siblings = parent->children;
    const auto it = std::find(siblings.begin(), siblings.end(), item);
    if (it == siblings.end()) return false;
    // Drops the list's ownership of the item. The local item keeps it alive until this method
    // returns; after that its submenu goes with it, unless something else still holds them.
    siblings.erase(it);
    return true;
  }

 private:
  std::weak_ptr<MenuItem> item_;
};

class MainMenu final : public TIMainMenuIntf, Counted {
 public:
  using Counted::Counted;

  std::unique_ptr<TIMenuItemIntf> FindMenuItem(const std::string& Name) override {
    // Checked on each call, because the bar can be taken from the state after this interface was
    // made.
    if (!state_->menuBar) return nullptr;
    const auto item = FindItem(*state_->menuBar, Name);
    if (!item) return nullptr;
    return NewMenuItem(state_, item);
  }
};

}  // namespace

std::unique_ptr<TIMainMenuIntf> NewMainMenu(std::shared_ptr<HostState> state) {
  return std::make_unique<MainMenu>(std::move(state));
}

std::unique_ptr<TIMenuItemIntf> NewMenuItem(std::shared_ptr<HostState> state,
                                            const std::shared_ptr<MenuItem>& item) {
  return std::make_unique<MenuItemIntf>(std::move(state), item);
}

namespace {

// An item is visited before its children, and a result other than null ends the loops of all the
// levels above. The visitor must not add or remove items in a list being walked, since that would
// invalidate the loop's iterators.
std::shared_ptr<MenuItem> Walk(const MenuItem& parent, int depth, const MenuVisit& visit) {
  for (const auto& item : parent.children) {
    if (visit(*item, depth)) return item;
    if (auto found = Walk(*item, depth + 1, visit)) return found;
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<MenuItem> WalkItems(const MenuItem& root, const MenuVisit& visit) {
  return Walk(root, 0, visit);
}

std::shared_ptr<MenuItem> FindItem(const MenuItem& root, const std::string& name) {
  // Names are compared exactly, letter case included.
  return WalkItems(root, [&name](const MenuItem& item, int) { return item.name == name; });
}

}  // namespace veltrane::memhost
