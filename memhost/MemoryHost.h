#pragma once
// The memory host: the IDE's stand-in for tests and tools. An editor model over files, with a
// project, a main menu and edit views, offered to the add-in through the host's add-in interface.
//
// A file is open when it has a buffer; file names are compared as they stand. Interfaces the
// host hands out stay safe to use after their file is closed, their menu item destroyed or the
// host itself gone: they then fail (none, false, a negative count).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Result.h"
#include "platform/ToolsAPI.h"

namespace veltrane {

namespace memhost {
struct HostState;
}

class MemoryHost final {
 public:
  // The main menu the host offers: its "&Search" menu holds SearchFindItem, SearchGoToItem and
  // SearchBrowseItem; WithoutGoTo leaves out SearchGoToItem; None offers no main menu at all.
  enum class MenuKind { Standard, WithoutGoTo, None };

  MemoryHost();
  ~MemoryHost();
  MemoryHost(const MemoryHost&) = delete;
  MemoryHost& operator=(const MemoryHost&) = delete;

  // The host's tool services, or none when it offers none.
  TIToolServices* Services();
  void SetToolServicesOffered(bool offered);
  // Points the process's ToolServices at Services(), as the host does before it loads the
  // package; the destructor takes them back.
  void Install();

  // Editor buffers. A file opened here becomes the current file.
  // Reads path from disk unless it is open already; fails as ReadSourceFile does when it cannot
  // be read.
  Status OpenFromDisk(const std::string& path);
  // Opens path if needed and puts exactly text into its buffer, unsaved.
  void SetBuffer(const std::string& path, std::string text);
  bool IsOpen(const std::string& path) const;
  // The buffer's text; none when the file is not open.
  std::optional<std::string> Buffer(const std::string& path) const;
  std::vector<std::string> OpenFiles() const;  // in opening order
  // Closing the current file leaves no file current.
  bool Close(const std::string& path);
  bool SetCurrent(const std::string& path);  // false when the file is not open
  void SetNoCurrent();
  std::string CurrentFile() const;
  // Puts back the buffer's text from before the last writer changed it.
  bool Undo(const std::string& path);

  // Edit views: one per open file, with its cursor and top-left position from line 1, column 1.
  bool SetCursor(const std::string& path, TEditPos cursor);
  std::optional<TEditPos> Cursor(const std::string& path) const;
  std::optional<TEditPos> Top(const std::string& path) const;
  void SetViewSize(TEditSize size);  // of every view; 80 by 25 at first

  // The project: its file name, and its entries in enumeration order. An entry's unit name is
  // its file name without directory and extension.
  void SetProjectName(std::string path);
  void AddProjectUnit(std::string path, std::string formName = {});

  // The main menu: rebuilt from scratch, dropping whatever was inserted.
  void SetMainMenu(MenuKind kind);
  struct MenuEntry {
    int depth = 0;  // 0 for the menu bar's own items
    std::string name;
    std::string caption;
    std::string hint;
    int shortCut = 0;
    TIMenuFlags flags = 0;
    bool hasHandler = false;
    bool operator==(const MenuEntry&) const = default;
  };
  std::vector<MenuEntry> MenuItems() const;  // depth-first, in menu order
  // Chooses the first item of that name; false when there is none or it has no handler.
  bool ClickMenuItem(const std::string& name);
  // Chooses the first item with that (non-zero) shortcut; false when there is none.
  bool PressShortCut(int shortCut);

  // What the add-in asks of the host: a file to open (OpenFile), with whether it opened, and a
  // module's source brought to front (ShowSource), when it succeeds.
  void OnOpenFile(std::function<void(const std::string& path, bool opened)> notice);
  void OnShowSource(std::function<void(const std::string& path)> notice);

  // Faults for tests.
  void SetShowSourceFails(const std::string& path, bool fails);
  void SetWritesFail(const std::string& path, bool fail);  // every writer operation then fails
  // Every reader created afterwards fails after n requests; none: readers never fail.
  void FailReadsAfter(std::optional<int> n);

  // Counters for tests: GetText requests so far, and interfaces handed out and not yet released.
  int GetTextRequests() const;
  int LiveInterfaces() const;

 private:
  std::shared_ptr<memhost::HostState> state_;
  std::unique_ptr<TIToolServices> services_;
  bool offered_ = true;
};

}  // namespace veltrane
