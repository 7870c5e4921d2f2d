#pragma once
// What a scenario runs against: a host with its editor, project and menu, a toolkit with its
// screen and clock, and the windows of the add-in as a user reaches them. The memory host gives
// one, the host editor with its real widgets another; the commands are the same for both.

#include <optional>
#include <string>
#include <vector>

#include "platform/Result.h"
#include "platform/ShortCut.h"
#include "platform/ToolsAPI.h"
#include "script/KeyNames.h"

namespace veltrane {
class OutlineNode;
class TComponent;
class TForm;
class TListView;
class TPopupMenu;
class TVeltraneForm;
}  // namespace veltrane

namespace veltrane::script {

// How a user acts in an open window of the add-in. The commands have checked that the control
// is there and within reach.
class WindowDriver {
 public:
  virtual ~WindowDriver() = default;

  // N key downs, each with the key presses of its characters, then one key up, to the window's
  // keyboard control; nothing more once the window closed.
  virtual void Key(TForm& form, const KeyStroke& stroke, int downs) = 0;
  // The user turns to another control: a name edited in place ends, keeping the name.
  virtual void TurnTo(TForm& form) = 0;
  // A click on the node, scrolling it into view; a click on its expand button.
  virtual void Select(TVeltraneForm& form, OutlineNode* node) = 0;
  virtual void Expand(TVeltraneForm& form, OutlineNode* node) = 0;
  virtual void Collapse(TVeltraneForm& form, OutlineNode* node) = 0;
  // A double-click on the navigator's selected node, or on the options dialog's list.
  virtual void DblClick(TForm& form) = 0;
  virtual void Click(TForm& form, TComponent& component) = 0;
  // As a user edits, checks, picks or selects: value is the text, "on"/"off", or the row.
  virtual void SetText(TForm& form, TComponent& edit, const std::string& text) = 0;
  virtual void SetChecked(TForm& form, TComponent& check, bool checked) = 0;
  virtual void SetItem(TForm& form, TComponent& control, int row) = 0;  // -1: none
  // The user clicks into the row's name, if no edit of it is open, and types the name.
  virtual void Rename(TForm& form, TListView& list, int row, const std::string& text) = 0;
  // The popup menu is about to open: its handler runs.
  virtual void Popup(TForm& form, TPopupMenu& menu) = 0;
  virtual void Close(TForm& form) = 0;       // the close box
  virtual void Deactivate(TForm& form) = 0;  // the user clicks into the editor
};

class ScriptWorld {
 public:
  virtual ~ScriptWorld() = default;

  // The main menu the host offers: the "&Search" menu with SearchFindItem, SearchGoToItem and
  // SearchBrowseItem; or without SearchGoToItem; or no main menu at all.
  enum class MenuKind { Standard, WithoutGoTo, None };

  // The host, as the world commands set it up. File names are compared as they stand.
  virtual void SetProjectName(std::string path) = 0;
  virtual void AddProjectUnit(std::string path, std::string formName) = 0;
  virtual Status OpenFromDisk(const std::string& path) = 0;
  virtual void SetBuffer(const std::string& path, std::string text) = 0;
  virtual bool IsOpen(const std::string& path) const = 0;
  virtual void SetCurrent(const std::string& path) = 0;
  virtual void Close(const std::string& path) = 0;
  virtual void SetNoCurrent() = 0;
  virtual std::string CurrentFile() const = 0;
  virtual void SetCursor(const std::string& path, TEditPos cursor) = 0;
  virtual void SetViewSize(TEditSize size) = 0;
  virtual void SetShowSourceFails(const std::string& path) = 0;
  virtual void SetMainMenu(MenuKind kind) = 0;
  virtual void OfferNoToolServices() = 0;

  // The toolkit's screen and clock.
  virtual void SetScreen(int height, std::optional<int> colorDepth) = 0;
  virtual void Wait(double seconds) = 0;

  // Points the process's tool services at the host's, as the host does before loading the
  // package.
  virtual void Install() = 0;
  // False when there is no such item, or it does nothing.
  virtual bool ClickMenuItem(const std::string& name) = 0;
  virtual bool PressShortCut(TShortCut shortCut) = 0;

  // What the host shows: a view's cursor and top-left position, a buffer's text, the items of
  // the main menu's menus in order.
  virtual std::optional<TEditPos> Cursor(const std::string& path) const = 0;
  virtual std::optional<TEditPos> Top(const std::string& path) const = 0;
  virtual std::optional<std::string> Buffer(const std::string& path) const = 0;
  struct MenuLine {
    std::string name;
    std::string caption;
    TShortCut shortCut = 0;
  };
  virtual std::vector<MenuLine> MenuItems() const = 0;

  virtual WindowDriver& Windows() = 0;
  // Lets the world finish what a command set going; runs after every command.
  virtual void Settle() {}
};

}  // namespace veltrane::script
