/*
 * Runs a scenario against a real editor window. The constructor ties the toolkit, the window and
 * the tool services together, and Install publishes the services through the ToolServices global,
 * which is how the add-in reaches them. Calls then pass through ScriptServices to the editor's own
 * services, and modules come back wrapped in ScriptModule, so that openings and fronted files are
 * printed in the session. Faults a scenario asks for are kept in ScriptServices, while the
 * remaining methods set up the window or read its state back.
 */
#include "host/script/ScriptEditorWorld.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <set>

#include "host/EditorWindow.h"
#include "host/HostInterfaces.h"
#include "host/HostPrompts.h"
#include "host/ShortCutKeys.h"
#include "host/SourceEditor.h"
#include "host/script/ScriptToolkit.h"
#include "host/script/ScriptWindows.h"
#include "platform/runtime/HostRuntime.h"

namespace veltrane::hosteditor {

namespace {

using script::ScriptWorld;

// A module whose source the scenario may make fail to come to front.
class ScriptModule final : public TIModuleInterface {
 public:
  ScriptModule(std::unique_ptr<TIModuleInterface> module, std::string path, bool fails,
               script::Session& session)
      : module_(std::move(module)), path_(std::move(path)), fails_(fails), session_(session) {}

  bool ShowSource() override {
    // A module set to fail never asks the real one, so the window stays as it was, and a failure
    // of either kind prints nothing.
    if (fails_ || !module_->ShowSource()) return false;
    session_.Print("front: " + path_);
    return true;
  }
  std::unique_ptr<TIEditorInterface> GetEditorInterface() override {
    return module_->GetEditorInterface();
  }

 private:
  std::unique_ptr<TIModuleInterface> module_;
  std::string path_;
  bool fails_;
  script::Session& session_;
};

// The editor's tool services, saying what the add-in opens and brings to front.
class ScriptServices final : public TIToolServices {
 public:
  ScriptServices(EditorWindow* window, script::Session& session)
      : services_(NewToolServices(window)), session_(session) {}

  // Compared as plain strings with the name given to GetModuleInterface, so the scenario must
  // spell a path as the add-in does. The answer is fixed when the module is handed out: a path
  // added later leaves earlier modules working.
  std::set<std::string> failingSources;
  bool menuOffered = true;

  std::string GetCurrentFile() override { return services_->GetCurrentFile(); }
  std::string GetProjectName() override { return services_->GetProjectName(); }
  std::unique_ptr<TIModuleInterface> GetModuleInterface(const std::string& FileName) override {
    std::unique_ptr<TIModuleInterface> module = services_->GetModuleInterface(FileName);
    // ScriptModule calls its inner module unchecked, so a missing one is returned as null and not
    // wrapped.
    if (!module) return nullptr;
    return std::make_unique<ScriptModule>(std::move(module), FileName,
                                          failingSources.contains(FileName), session_);
  }
  bool IsFileOpen(const std::string& FileName) override { return services_->IsFileOpen(FileName); }
  bool OpenFile(const std::string& FileName) override {
    // Opened first and printed after, so whatever the opening itself prints comes before this
    // line.
    const bool opened = services_->OpenFile(FileName);
    session_.Print((opened ? "opened: " : "cannot open: ") + FileName);
    return opened;
  }
  bool EnumProjectUnits(const TProjectEnumProc& Proc, void* Param) override {
    return services_->EnumProjectUnits(Proc, Param);
  }
  std::string GetUnitName(int Index) override { return services_->GetUnitName(Index); }
  std::string GetBaseRegistryKey() override { return services_->GetBaseRegistryKey(); }
  std::unique_ptr<TIMainMenuIntf> GetMainMenu() override {
    return menuOffered ? services_->GetMainMenu() : nullptr;
  }

 private:
  std::unique_ptr<TIToolServices> services_;
  script::Session& session_;
};

class EditorWorld final : public ScriptWorld {
 public:
  explicit EditorWorld(script::Session& session)
      : toolkit_(session),
        window_(prompts_, nullptr, EditorWindow::FileNaming::AsGiven),
        services_(&window_, session),
        windows_(toolkit_) {
    SetToolkit(&toolkit_);
    window_.SetWatchesDisk(false);
    window_.SetReportedViewSize(TEditSize{80, 25});
    // The menu is in place before the window is first shown; a scenario may replace it later by
    // calling this again.
    SetMainMenu(MenuKind::Standard);
    window_.show();
    window_.activateWindow();
    Settle();
  }

  // The toolkit is a member, so the global registration is dropped before the members are
  // destroyed.
  ~EditorWorld() override { SetToolkit(nullptr); }

  void SetProjectName(std::string path) override {
    // SetProject takes the name and the units together; the units are passed back so that a new
    // name does not lose them.
    window_.SetProject(std::move(path), window_.ProjectUnits());
  }
  void AddProjectUnit(std::string path, std::string formName) override {
    std::vector<ProjectUnit> units = window_.ProjectUnits();
    // Taken before path is moved from. Only the last extension goes: "src/Main.pas" gives "Main",
    // "A.B.pas" gives "A.B".
    std::string unitName = std::filesystem::path(path).stem().string();
    units.push_back({std::move(path), std::move(unitName), std::move(formName)});
    window_.SetProject(window_.ProjectName(), std::move(units));
  }
  Status OpenFromDisk(const std::string& path) override {
    const Result<SourceEditor*> opened = window_.OpenFile(path);
    if (!opened) return opened.error();
    return {};
  }
  void SetBuffer(const std::string& path, std::string text) override {
    window_.OpenBuffer(path, text);
  }
  bool IsOpen(const std::string& path) const override { return window_.EditorOf(path); }
  void SetCurrent(const std::string& path) override { window_.ShowEditor(window_.EditorOf(path)); }
  // As in the memory host, closing the current file leaves none current.
  void Close(const std::string& path) override {
    SourceEditor* editor = window_.EditorOf(path);
    // Settled before Discard, while the editor can still be compared. The null test matters when
    // the path is not open and no file is current: two null pointers would otherwise count as a
    // match.
    const bool current = editor && editor == window_.CurrentEditor();
    window_.Discard(editor);
    if (current) window_.SetNoCurrent();
  }
  void SetNoCurrent() override { window_.SetNoCurrent(); }
  std::string CurrentFile() const override {
    const SourceEditor* editor = window_.CurrentEditor();
    return editor ? editor->FileName() : std::string();
  }
  void SetCursor(const std::string& path, TEditPos cursor) override {
    // A path that is not open is passed over silently.
    if (SourceEditor* editor = window_.EditorOf(path)) editor->SetCursor(cursor);
  }
  void SetViewSize(TEditSize size) override { window_.SetReportedViewSize(size); }
  void SetShowSourceFails(const std::string& path) override {
    services_.failingSources.insert(path);
  }

  // The scenario's menu bar: the Search menu's items without shortcuts or handlers of their own.
  void SetMainMenu(MenuKind kind) override {
    // A bar of its own, so that nothing of the editor's menus is found by name.
    auto* bar = new QMenuBar(&window_);
    window_.setMenuBar(bar);
    // MenuKind::None leaves the window an empty bar and also makes GetMainMenu return null; any
    // other kind offers the menu again.
    services_.menuOffered = kind != MenuKind::None;
    if (kind == MenuKind::None) return;
    QMenu* search = bar->addMenu("&Search");
    search->setObjectName("SearchMenu");
    // Menu walks hand out actions, not menus, so the action carries the name too.
    search->menuAction()->setObjectName("SearchMenu");
    auto item = [search](const char* name, const char* caption) {
      search->addAction(caption)->setObjectName(name);
    };
    item("SearchFindItem", "&Find...");
    if (kind == MenuKind::Standard) item("SearchGoToItem", "&Go to Line Number...");
    item("SearchBrowseItem", "&Browse Symbol...");
  }

  void OfferNoToolServices() override {
    // This lasts for the life of the world: a later Install publishes null again.
    offered_ = false;
    Install();
  }

  void SetScreen(int height, std::optional<int> colorDepth) override {
    toolkit_.Screen().screenHeight = height;
    // Without a colour depth the screen keeps the one it had.
    if (colorDepth) toolkit_.Screen().colorDepth = *colorDepth;
  }
  void Wait(double seconds) override { toolkit_.Screen().Wait(seconds); }

  void Install() override { ToolServices = offered_ ? &services_ : nullptr; }

  bool ClickMenuItem(const std::string& name) override {
    QAction* action = MenuItemNamed(*window_.menuBar(), QString::fromStdString(name));
    // An item counts only once it carries the add-in's handler mark. A plain "SearchFindItem" as
    // built by SetMainMenu is refused without being triggered.
    if (!action || !action->property(kAddinHandlerProperty).toBool()) return false;
    action->trigger();
    return true;
  }

  // The key itself, to the editor, where the menu's shortcut takes it.
  bool PressShortCut(TShortCut shortCut) override {
    const QKeySequence keys = KeySequenceOf(shortCut);
    const QAction* item = WalkMenu(*window_.menuBar(), [&keys](const QAction* action, int) {
      return action->shortcut() == keys && action->isEnabled();
    });
    // An empty sequence equals the shortcut of any item that has none, so the walk could find a
    // match for it, and keys[0] below needs a key. Returning true means an enabled item has this
    // shortcut; it does not tell what the item did.
    if (keys.isEmpty() || !item) return false;
    // A window's shortcuts fire while it is the active window.
    if (!window_.isActiveWindow()) {
      window_.activateWindow();
      if (!QTest::qWaitForWindowActive(&window_))
        std::fprintf(stderr, "veltrane-host: the editor window does not become active\n");
    }
    // With no file current the key goes to the window itself.
    QWidget* target = window_.CurrentEditor();
    if (!target) target = &window_;
    const QKeyCombination combination = keys[0];
    QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
    return true;
  }

  std::optional<TEditPos> Cursor(const std::string& path) const override {
    const SourceEditor* editor = window_.EditorOf(path);
    if (!editor) return std::nullopt;
    return editor->Cursor();
  }
  std::optional<TEditPos> Top(const std::string& path) const override {
    const SourceEditor* editor = window_.EditorOf(path);
    if (!editor) return std::nullopt;
    return editor->TopLeft();
  }
  std::optional<std::string> Buffer(const std::string& path) const override {
    const SourceEditor* editor = window_.EditorOf(path);
    if (!editor) return std::nullopt;
    // An open but empty file gives an empty string; nullopt means that the path is not open.
    return editor->Bytes();
  }
  std::vector<MenuLine> MenuItems() const override {
    // The menu bar's own entries are the menus themselves.
    std::vector<MenuLine> lines;
    WalkMenu(*window_.menuBar(), [&lines](const QAction* action, int depth) {
      // Captions keep their ampersand, as in "&Find...", and a separator is listed as "-" whatever
      // its text.
      if (depth > 0)
        lines.push_back({action->objectName().toStdString(),
                         action->isSeparator() ? std::string("-") : action->text().toStdString(),
                         static_cast<TShortCut>(ShortCutOf(action->shortcut()))});
      // True would end the walk at this action, as PressShortCut does on a match; false carries it
      // through the whole bar.
      return false;
    });
    return lines;
  }

  script::WindowDriver& Windows() override { return windows_; }

  // Qt's posted events: the tree view hands expansions to the form after it is done with a row.
  void Settle() override { QApplication::processEvents(); }

 private:
  // Members are built in this order and destroyed in reverse: the window uses the prompts, the
  // services use the window, and the windows driver uses the toolkit. Moving one above what it
  // uses would hand over an object not yet built.
  ConsolePrompts prompts_;
  ScriptToolkit toolkit_;
  EditorWindow window_;
  ScriptServices services_;
  ScriptWindows windows_;
  bool offered_ = true;
};

}  // namespace

std::unique_ptr<ScriptWorld> NewEditorWorld(script::Session& session) {
  // Building the world shows a window, so a QApplication must exist by now; main creates it before
  // running the script.
  return std::make_unique<EditorWorld>(session);
}

}  // namespace veltrane::hosteditor
