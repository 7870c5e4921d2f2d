/*
 * Drives a simulated IDE from the outside: opens and edits buffers, sets up a project and a main
 * menu, triggers menu handlers and provokes failures. Nearly all of it reads or changes one shared
 * state object, which the tool services and the interfaces they hand out work on as well, so a
 * change made here is visible to them. The add-in reaches the services through the global
 * ToolServices pointer once Install has set it.
 */
#include "memhost/MemoryHost.h"

#include <algorithm>
#include <filesystem>

#include "memhost/MemoryHostState.h"
#include "memhost/MemoryMenu.h"
#include "memhost/MemoryToolServices.h"
#include "platform/runtime/HostRuntime.h"

namespace veltrane {

namespace {

using memhost::MenuItem;

// parent must not be null. Children are appended, so the order of the calls is the order in the
// menu.
std::shared_ptr<MenuItem> NewItem(const std::shared_ptr<MenuItem>& parent, std::string name,
                                  std::string caption) {
  auto item = std::make_shared<MenuItem>();
  item->name = std::move(name);
  item->caption = std::move(caption);
  item->parent = parent;
  parent->children.push_back(item);
  return item;
}

// The bar is a root without name or caption; its children are the entries at depth 0. Without a
// menu the result is null, which callers must check before walking it.
std::shared_ptr<MenuItem> BuildMenu(MemoryHost::MenuKind kind) {
  if (kind == MemoryHost::MenuKind::None) return nullptr;
  auto bar = std::make_shared<MenuItem>();
  const auto search = NewItem(bar, "SearchMenu", "&Search");
  NewItem(search, "SearchFindItem", "&Find...");
  if (kind == MemoryHost::MenuKind::Standard) {
    NewItem(search, "SearchGoToItem", "&Go to Line Number...");
  }
  NewItem(search, "SearchBrowseItem", "&Browse Symbol...");
  return bar;
}

// Setting the same value twice is harmless: inserting a present path or erasing an absent one
// changes nothing.
void SetMember(std::set<std::string>& paths, const std::string& path, bool member) {
  if (member) {
    paths.insert(path);
  } else {
    paths.erase(path);
  }
}

// Runs the item's handler with an interface of the item, released when the handler returns.
bool Choose(const std::shared_ptr<memhost::HostState>& state,
            const std::shared_ptr<MenuItem>& item) {
  // Covers both a lookup that found no item and an item without a handler, so callers pass their
  // search result on unchecked.
  if (!item || !item->onClick) return false;
  // A copy, so that a handler destroying its own item does not destroy the running handler.
  const TIMenuClickEvent handler = item->onClick;
  const auto sender = memhost::NewMenuItem(state, item);
  handler(sender.get());
  return true;
}

}  // namespace

// The services are built from state_, which works because the header declares state_ before
// services_.
MemoryHost::MemoryHost()
    : state_(std::make_shared<memhost::HostState>()), services_(memhost::NewToolServices(state_)) {
  state_->menuBar = BuildMenu(MenuKind::Standard);
}

MemoryHost::~MemoryHost() {
  // Cleared only if it still points at this host's services, so a host installed later keeps its
  // own.
  if (ToolServices == services_.get()) ToolServices = nullptr;
  // Interfaces still out share the state; with the files and the menu gone they fail.
  state_->documents.clear();
  state_->menuBar.reset();
}

TIToolServices* MemoryHost::Services() {
  return offered_ ? services_.get() : nullptr;
}

// Takes effect in the global pointer at the next Install; a pointer already installed stays as it
// is.
void MemoryHost::SetToolServicesOffered(bool offered) {
  offered_ = offered;
}

// Stores null when no services are offered, replacing whatever was installed before.
void MemoryHost::Install() {
  ToolServices = Services();
}

Status MemoryHost::OpenFromDisk(const std::string& path) {
  return memhost::OpenFromDisk(*state_, path);
}

// The text is assigned directly and no undo entry is made for it here, unlike a change through a
// writer.
void MemoryHost::SetBuffer(const std::string& path, std::string text) {
  state_->Open(path, {})->text = std::move(text);
  state_->currentFile = path;
}

bool MemoryHost::IsOpen(const std::string& path) const {
  return state_->Find(path) != nullptr;
}

std::optional<std::string> MemoryHost::Buffer(const std::string& path) const {
  const auto document = state_->Find(path);
  if (!document) return std::nullopt;
  return document->text;
}

std::vector<std::string> MemoryHost::OpenFiles() const {
  std::vector<std::string> paths;
  for (const auto& document : state_->documents) paths.push_back(document->path);
  return paths;
}

// The local reference keeps the document alive until the return; after that, interfaces that refer
// to it weakly find it gone. Its undo texts go with it.
bool MemoryHost::Close(const std::string& path) {
  auto& documents = state_->documents;
  const auto document = state_->Find(path);
  if (!document) return false;
  documents.erase(std::find(documents.begin(), documents.end(), document));
  if (state_->currentFile == path) state_->currentFile.clear();
  return true;
}

bool MemoryHost::SetCurrent(const std::string& path) {
  if (!state_->Find(path)) return false;
  state_->currentFile = path;
  return true;
}

void MemoryHost::SetNoCurrent() {
  state_->currentFile.clear();
}

std::string MemoryHost::CurrentFile() const {
  return state_->currentFile;
}

// Each call takes one step back and drops the text it replaces, so there is no redo. After writers
// turned A into B and B into C, the first call restores B, the second A, and the third returns
// false.
bool MemoryHost::Undo(const std::string& path) {
  const auto document = state_->Find(path);
  if (!document || document->undo.empty()) return false;
  document->text = std::move(document->undo.back());
  document->undo.pop_back();
  return true;
}

// The position is stored as given, without a check against the text.
bool MemoryHost::SetCursor(const std::string& path, TEditPos cursor) {
  const auto document = state_->Find(path);
  if (!document) return false;
  document->cursor = cursor;
  return true;
}

std::optional<TEditPos> MemoryHost::Cursor(const std::string& path) const {
  const auto document = state_->Find(path);
  if (!document) return std::nullopt;
  return document->cursor;
}

std::optional<TEditPos> MemoryHost::Top(const std::string& path) const {
  const auto document = state_->Find(path);
  if (!document) return std::nullopt;
  return document->top;
}

void MemoryHost::SetViewSize(TEditSize size) {
  state_->viewSize = size;
}

void MemoryHost::SetProjectName(std::string path) {
  state_->projectName = std::move(path);
}

// The unit name is taken before path is moved away. Only the last extension goes:
// "src/Main.Form.pas" gives "Main.Form".
void MemoryHost::AddProjectUnit(std::string path, std::string formName) {
  std::string unitName = std::filesystem::path(path).stem().string();
  state_->projectUnits.push_back({std::move(path), std::move(unitName), std::move(formName)});
}

// Items of the former menu are not carried over, so handlers the add-in attached to them must be
// inserted again.
void MemoryHost::SetMainMenu(MenuKind kind) {
  state_->menuBar = BuildMenu(kind);
}

std::vector<MemoryHost::MenuEntry> MemoryHost::MenuItems() const {
  std::vector<MenuEntry> entries;
  if (!state_->menuBar) return entries;
  memhost::WalkItems(*state_->menuBar, [&entries](const MenuItem& item, int depth) {
    entries.push_back({depth, item.name, item.caption, item.hint, item.shortCut, item.flags,
                       static_cast<bool>(item.onClick)});
    // False keeps the walk going to the last item; PressShortCut returns true to stop at a match.
    return false;
  });
  return entries;
}

bool MemoryHost::ClickMenuItem(const std::string& name) {
  if (!state_->menuBar) return false;
  return Choose(state_, memhost::FindItem(*state_->menuBar, name));
}

// Zero is refused up front, since it would otherwise match an item whose shortCut is 0.
bool MemoryHost::PressShortCut(int shortCut) {
  if (!state_->menuBar || shortCut == 0) return false;
  return Choose(state_, memhost::WalkItems(*state_->menuBar, [shortCut](const MenuItem& item, int) {
                  return item.shortCut == shortCut;
                }));
}

// Holds one callback: a further call replaces the one before.
void MemoryHost::OnOpenFile(std::function<void(const std::string&, bool)> notice) {
  state_->onOpenFile = std::move(notice);
}

void MemoryHost::OnShowSource(std::function<void(const std::string&)> notice) {
  state_->onShowSource = std::move(notice);
}

void MemoryHost::SetShowSourceFails(const std::string& path, bool fails) {
  SetMember(state_->showSourceFails, path, fails);
}

// Writers look the path up at each operation, so this also reaches those already open.
void MemoryHost::SetWritesFail(const std::string& path, bool fail) {
  SetMember(state_->writesFail, path, fail);
}

// With 0 the first request of a new reader fails already; readers created earlier keep their
// allowance.
void MemoryHost::FailReadsAfter(std::optional<int> n) {
  state_->failReadsAfter = n;
}

// Includes requests that failed, because readers count before they check anything.
int MemoryHost::GetTextRequests() const {
  return state_->getTextRequests;
}

int MemoryHost::LiveInterfaces() const {
  return state_->liveInterfaces;
}

}  // namespace veltrane
