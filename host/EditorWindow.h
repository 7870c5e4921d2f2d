#pragma once
// The host editor's main window: tabs of open files, the project, the File, Edit, Search, Tools
// and Help menus, a find bar, and the questions that keep the user's typing from being lost.

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/ProjectFile.h"
#include "platform/Result.h"
#include "platform/ToolsAPI.h"

class QAction;
class QLabel;
class QMenu;
class QTabWidget;

namespace veltrane::hosteditor {

class EditorJumps;
class FindBar;
class HostPrompts;
class SourceEditor;

class EditorWindow final : public QMainWindow {
  Q_OBJECT

 public:
  // How open files are named: canonically, so that one file gets one buffer whatever name it is
  // opened under; or as they are given, as a scenario names them.
  enum class FileNaming { Canonical, AsGiven };

  explicit EditorWindow(HostPrompts& prompts, QWidget* parent = nullptr,
                        FileNaming naming = FileNaming::Canonical);
  ~EditorWindow() override;

  HostPrompts& Prompts() { return prompts_; }
  // The jump history, the bookmarks and the index that finds declarations.
  EditorJumps& Jumps() { return *jumps_; }

  // Opens the file in a tab of its own, or brings its tab to front: it becomes the current
  // file. Fails as ReadFileInto does when it cannot be read.
  Result<SourceEditor*> OpenFile(const std::string& name);
  // Makes the project's directory the current one, as the original IDE did, reads the units
  // of its uses clause and opens the project file. Fails, with "PATH: why", when it cannot.
  Status OpenProject(const std::string& name);
  // The open file of that name, whatever name it goes by; none when it is not open.
  SourceEditor* EditorOf(const std::string& name) const;
  // Opens the file if needed with exactly this text, not saved, and makes it the current file.
  SourceEditor* OpenBuffer(const std::string& name, std::string_view text);
  SourceEditor* CurrentEditor() const;
  std::vector<SourceEditor*> Editors() const;  // in tab order
  // Brings the editor's tab to front and gives it the focus; false when it is not open here.
  bool ShowEditor(SourceEditor* editor);

  // A save that is refused (the file is read-only) or fails says why, writes nothing and offers
  // Save As; the buffer keeps its changes.
  bool Save(SourceEditor* editor);
  // Asks for a name and saves the buffer there, as safely as Save; the buffer then stands for
  // that file. False when the user cancels or the file cannot be written.
  bool SaveAs(SourceEditor* editor);
  bool SaveAll();
  // A modified file is closed only when the user saves it or lets its changes go.
  bool Close(SourceEditor* editor);
  // Closes the file, letting whatever changes it has go.
  void Discard(SourceEditor* editor);
  // No file is current until one is shown.
  void SetNoCurrent();
  // The same question for every modified file, before the program ends.
  bool MayQuit();
  // Files changed on disk since they were read or saved are offered for reloading; the window
  // asks whenever it is activated again, unless told not to watch the disk.
  void CheckFilesOnDisk();
  void SetWatchesDisk(bool watches) { watchesDisk_ = watches; }

  const std::string& ProjectName() const { return projectName_; }
  const std::vector<ProjectUnit>& ProjectUnits() const { return projectUnits_; }
  // The project as given, without reading it.
  void SetProject(std::string name, std::vector<ProjectUnit> units);
  // The size every edit view reports, whatever its widget's; none: the widget's.
  void SetReportedViewSize(std::optional<TEditSize> size);

  // The registered add-ins' entries of the Help menu.
  struct AddinEntry {
    QString text;
    std::function<void()> run;
  };
  void SetAddinEntries(std::vector<AddinEntry> entries);

  // Every shortcut of the menu wins over the editors' own key bindings.
  void ReleaseMenuKeys();

  // What the add-in's menu handlers are connected through: their code is the package's, so
  // DropAddinHandlers disconnects and frees them all before the package is unloaded, even those
  // of items the add-in failed to destroy, and lets go of what Qt keeps of the package's drawing.
  QObject* AddinHandlers() const { return addinHandlers_; }
  void DropAddinHandlers();

  bool FindText(const QString& text, bool forward);
  // The find bar's replace, of its occurrence at the selection or of all; how many it replaced.
  int Replace(bool all);
  void GoToLine();
  void BrowseSymbol();
  void ShowEnvironment();
  void ShowStatus(const QString& text);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Asks about a modified file: true when it was saved or its changes may go.
  bool MayLetGo(SourceEditor* editor);
  void BuildMenus();
  void ShowFindBar(bool replacing);
  // Leaves the keys of the menu and the window's own to them.
  void ReleaseKeysOf(SourceEditor* editor) const;
  // The safe write that Save and Save As share: the text in the file's encoding (or UTF-8, when
  // the user agrees) to path. False with "PATH: why", or with nothing when the user declined.
  bool WriteTo(SourceEditor* editor, const std::string& path, std::string* err);
  // What follows a save: the buffer matches the file on disk.
  void Saved(SourceEditor* editor);
  // Why the save failed, and whether the user saves under another name instead.
  bool OfferSaveAs(const QString& name, const std::string& err);
  void UpdateTab(SourceEditor* editor);
  void UpdateTitle();
  void UpdateStatusLabels();
  void ReadProject(const SourceEditor& editor);
  void ChooseFiles();
  void ChooseProject();
  void Report(const std::string& err);
  std::string KeyOf(const std::string& name) const;
  void AddTab(SourceEditor* editor);

  HostPrompts& prompts_;
  QTabWidget* tabs_ = nullptr;
  // Gone when someone gives the window a menu bar of its own.
  QPointer<QMenu> helpMenu_;
  FindBar* findBar_ = nullptr;
  QLabel* fileStateLabel_ = nullptr;
  QLabel* cursorLabel_ = nullptr;
  QLabel* encodingLabel_ = nullptr;
  std::vector<QAction*> addinActions_;
  QObject* addinHandlers_ = nullptr;
  std::string projectName_;
  std::vector<ProjectUnit> projectUnits_;
  bool checkingDisk_ = false;
  FileNaming naming_;
  bool noCurrent_ = false;
  bool watchesDisk_ = true;
  std::optional<TEditSize> reportedViewSize_;
  EditorJumps* jumps_ = nullptr;
};

}  // namespace veltrane::hosteditor
