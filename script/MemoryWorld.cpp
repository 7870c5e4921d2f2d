/*
 * Runs a scenario against a host held in memory and a scripted toolkit, without real windows.
 * MemoryWorld passes requests about files, the editor and the menu to the host, and those about
 * the screen and time to the toolkit, while ComponentWindows turns the user's input into calls on
 * the forms' components. Control also comes back the other way: callbacks set in the constructor
 * hand output, modal windows and boxes to the session, so a call into the add-in may not return
 * until the session has finished with the window it opened.
 */
#include "script/MemoryWorld.h"

#include "memhost/MemoryHost.h"
#include "navigator/FVeltrane.h"
#include "platform/ScriptedToolkit.h"
#include "settings/FVeltraneOptions.h"
#include "script/WindowReach.h"

namespace veltrane::script {

namespace {

// The windows as the toolkit would deliver a user's input to their components.
class ComponentWindows final : public WindowDriver {
 public:
  // Delivers downs presses, as a held key repeats. The navigator then gets a single release; a
  // dialog gets neither characters nor a release here. Handlers may close the window, so Closed is
  // asked after each step and nothing more is sent to a closed one.
  void Key(TForm& form, const KeyStroke& stroke, int downs) override {
    if (auto* navigator = dynamic_cast<TVeltraneForm*>(&form)) {
      TTreeView& tree = navigator->TreeView;
      for (int k = 0; k < downs; ++k) {
        tree.KeyDown(stroke.key, stroke.shift);
        if (Closed(form)) return;
        // Characters follow their key press one byte at a time, so a UTF-8 character of two bytes
        // makes two KeyPress calls.
        for (const char c : stroke.chars) {
          tree.KeyPress(c);
          if (Closed(form)) return;
        }
      }
      tree.KeyUp(stroke.key, stroke.shift);
      return;
    }
    // A dialog: its keyboard control first, then the form, then Enter and Escape for its
    // default and cancel buttons; while the list edits a name in place, Enter and Escape end the
    // edit instead.
    auto* options = dynamic_cast<TVeltraneOptions*>(&form);
    for (int k = 0; k < downs; ++k) {
      // A fresh copy for each press, so that a change made to it during one press does not carry
      // over to the next.
      int key = stroke.key;
      if (options) options->LVLocalLibs.KeyDown(key, stroke.shift);
      if (Closed(form)) return;
      // Must come before the form and its buttons, or Enter and Escape would also press OK or
      // Cancel. Enter ends the edit with the caption the row already has, as new text comes
      // through Rename. With two presses of Escape the first drops the edit and the second can
      // reach the cancel button.
      if (options && options->LVLocalLibs.IsEditing() && (key == VK_RETURN || key == VK_ESCAPE)) {
        TListView& list = options->LVLocalLibs;
        if (key == VK_RETURN)
          list.EndEdit(list.Items[static_cast<std::size_t>(list.EditingIndex())].Caption);
        else
          list.CancelEdit();
        continue;
      }
      // Key 0 marks a stroke that has only characters, so there is no key to report to the form.
      if (key != 0 && form.OnKeyDown) form.OnKeyDown(&form, key, stroke.shift);
      if (Closed(form)) return;
      if (key == VK_RETURN || key == VK_ESCAPE) {
        // A dialog may have no button for the key, and then nothing is clicked.
        if (TButton* button = DialogButton(form, key == VK_ESCAPE)) button->Click();
      }
      if (Closed(form)) return;
    }
  }

  void TurnTo(TForm& form) override { EndInPlaceEdits(form); }

  void Select(TVeltraneForm& form, OutlineNode* node) override {
    // Rows found everywhere are not the tree's own, so the form selects them and the tree's
    // selection is left alone.
    if (form.FindingEverywhere()) {
      form.SelectEverywhereRow(node);
      return;
    }
    form.TreeView.SetSelected(node);
    form.TreeView.MakeVisible(node);
  }
  void Expand(TVeltraneForm& form, OutlineNode* node) override { form.TreeView.Expand(node); }
  void Collapse(TVeltraneForm& form, OutlineNode* node) override { form.TreeView.Collapse(node); }

  void DblClick(TForm& form) override {
    // In the options window the double click goes to the handler of the library list, if one is
    // set; in the navigator it goes to the tree. Other forms ignore it.
    if (auto* options = dynamic_cast<TVeltraneOptions*>(&form)) {
      TListView& list = options->LVLocalLibs;
      if (list.OnDblClick) list.OnDblClick(&list);
    } else if (auto* navigator = dynamic_cast<TVeltraneForm*>(&form)) {
      navigator->TreeView.DblClick();
    }
  }

  void Click(TForm&, TComponent& component) override {
    // ClickOf gives an empty function for a component that has nothing to run, and the click is
    // then dropped.
    if (const std::function<void()> click = ClickOf(&component)) click();
  }

  void SetText(TForm&, TComponent& edit, const std::string& text) override {
    // A component of another kind is left unchanged without an error, here and in the two setters
    // below.
    if (auto* control = dynamic_cast<TEdit*>(&edit)) control->SetText(text);
  }
  void SetChecked(TForm&, TComponent& check, bool checked) override {
    if (auto* control = dynamic_cast<TCheckBox*>(&check)) control->SetChecked(checked);
  }
  void SetItem(TForm&, TComponent& control, int row) override {
    if (auto* combo = dynamic_cast<TComboBox*>(&control)) combo->ItemIndex = row;
    if (auto* list = dynamic_cast<TListView*>(&control)) list->ItemIndex = row;
  }

  // Text goes straight into an edit already open on this row. Otherwise any other edit is ended
  // first, the row is selected and an edit is begun; if the list refuses that, the text is dropped
  // and the caption stays.
  void Rename(TForm& form, TListView& list, int row, const std::string& text) override {
    if (list.EditingIndex() != row) {
      EndInPlaceEdits(form);
      list.ItemIndex = row;
      if (!list.EditCaption(row)) return;
    }
    list.EndEdit(text);
  }

  void Popup(TForm&, TPopupMenu& menu) override { menu.Popup(); }
  void Close(TForm& form) override { form.Close(); }
  void Deactivate(TForm& form) override {
    if (form.OnDeactivate) form.OnDeactivate(&form);
  }
};

MemoryHost::MenuKind MemoryMenuKind(ScriptWorld::MenuKind kind) {
  // There is no default case, so a compiler can warn when a new kind is added without a mapping.
  // Standard, and any value outside the enumeration, reaches the return at the end.
  switch (kind) {
    case ScriptWorld::MenuKind::WithoutGoTo:
      return MemoryHost::MenuKind::WithoutGoTo;
    case ScriptWorld::MenuKind::None:
      return MemoryHost::MenuKind::None;
    case ScriptWorld::MenuKind::Standard:
      break;
  }
  return MemoryHost::MenuKind::Standard;
}

class MemoryWorld final : public ScriptWorld {
 public:
  // The callbacks hold the session by reference, so it must outlive this world. ShowModal and the
  // boxes wait inside RunWindow and RunBox, which supply their outcome from the scenario.
  explicit MemoryWorld(Session& session) {
    kit_.onLine = [&session](const std::string& line) { session.Print(line); };
    kit_.modalRun = [&session](TForm& form) { session.RunWindow(form); };
    kit_.answerBox = [&session](const std::string&) { return session.RunBox(); };
    // The toolkit is installed by address, so this object must stay in place while the add-in can
    // call it; NewMemoryWorld therefore builds it directly on the heap.
    SetToolkit(&kit_);
    // A starting size of 80 columns by 25 rows, which the scenario can replace through
    // SetViewSize.
    host_.SetViewSize({80, 25});
    // Prints what the host was asked to open and how it went, so a scenario's output shows the
    // effect of a jump to another file.
    host_.OnOpenFile([&session](const std::string& path, bool opened) {
      session.Print((opened ? "opened: " : "cannot open: ") + path);
    });
    host_.OnShowSource([&session](const std::string& path) { session.Print("front: " + path); });
  }

  void SetProjectName(std::string path) override { host_.SetProjectName(std::move(path)); }
  void AddProjectUnit(std::string path, std::string formName) override {
    host_.AddProjectUnit(std::move(path), std::move(formName));
  }
  Status OpenFromDisk(const std::string& path) override { return host_.OpenFromDisk(path); }
  void SetBuffer(const std::string& path, std::string text) override {
    host_.SetBuffer(path, std::move(text));
  }
  bool IsOpen(const std::string& path) const override { return host_.IsOpen(path); }
  void SetCurrent(const std::string& path) override { host_.SetCurrent(path); }
  void Close(const std::string& path) override { host_.Close(path); }
  void SetNoCurrent() override { host_.SetNoCurrent(); }
  std::string CurrentFile() const override { return host_.CurrentFile(); }
  void SetCursor(const std::string& path, TEditPos cursor) override {
    host_.SetCursor(path, cursor);
  }
  void SetViewSize(TEditSize size) override { host_.SetViewSize(size); }
  void SetShowSourceFails(const std::string& path) override {
    host_.SetShowSourceFails(path, true);
  }
  void SetMainMenu(MenuKind kind) override { host_.SetMainMenu(MemoryMenuKind(kind)); }
  void OfferNoToolServices() override {
    // The flag is set before Install, so that the installation already takes place with the
    // services withheld.
    host_.SetToolServicesOffered(false);
    host_.Install();
  }

  void SetScreen(int height, std::optional<int> colorDepth) override {
    kit_.screenHeight = height;
    // Without a colour depth the one set earlier stays in force.
    if (colorDepth) kit_.colorDepth = *colorDepth;
  }
  // The add-in reads the time from the toolkit's Now, so waiting is the toolkit's business and not
  // the host's.
  void Wait(double seconds) override { kit_.Wait(seconds); }

  void Install() override { host_.Install(); }
  bool ClickMenuItem(const std::string& name) override { return host_.ClickMenuItem(name); }
  bool PressShortCut(TShortCut shortCut) override { return host_.PressShortCut(shortCut); }

  std::optional<TEditPos> Cursor(const std::string& path) const override {
    return host_.Cursor(path);
  }
  std::optional<TEditPos> Top(const std::string& path) const override { return host_.Top(path); }
  std::optional<std::string> Buffer(const std::string& path) const override {
    return host_.Buffer(path);
  }
  // The menu bar's own entries are the menus themselves.
  std::vector<MenuLine> MenuItems() const override {
    std::vector<MenuLine> lines;
    for (const MemoryHost::MenuEntry& entry : host_.MenuItems()) {
      if (entry.depth > 0)
        lines.push_back({entry.name, entry.caption, static_cast<TShortCut>(entry.shortCut)});
    }
    return lines;
  }

  WindowDriver& Windows() override { return windows_; }

 private:
  // Members are destroyed in reverse order, so the toolkit is still there while the host is being
  // taken down.
  ScriptedToolkit kit_;
  MemoryHost host_;
  ComponentWindows windows_;
};

}  // namespace

std::unique_ptr<ScriptWorld> NewMemoryWorld(Session& session) {
  return std::make_unique<MemoryWorld>(session);
}

}  // namespace veltrane::script
