#pragma once
// The host editor's main window: tabs of open files, the project, the File, Edit, Search, Tools
// and Help menus, a find bar, and the questions that keep the user's typing from being lost.

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "host/editor/ProjectFile.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;

namespace veltrane::hosteditor {

class HostPrompts;
class SourceEditor;

class EditorWindow final : public QMainWindow {
  Q_OBJECT

 public:
  explicit EditorWindow(HostPrompts& prompts, QWidget* parent = nullptr);
  ~EditorWindow() override;

  HostPrompts& Prompts() { return prompts_; }

  // Opens the file in a tab of its own, or brings its tab to front: it becomes the current
  // file. None, with "PATH: why" in *err, when it cannot be read.
  SourceEditor* OpenFile(const std::string& name, std::string* err);
  // Makes the project's directory the current one, as the original IDE did, reads the units
  // of its uses clause and opens the project file. False, with "PATH: why", when it fails.
  bool OpenProject(const std::string& name, std::string* err);
  // The open file of that name, whatever name it goes by; none when it is not open.
  SourceEditor* EditorOf(const std::string& name) const;
  SourceEditor* CurrentEditor() const;
  std::vector<SourceEditor*> Editors() const;  // in tab order
  // Brings the editor's tab to front and gives it the focus; false when it is not open here.
  bool ShowEditor(SourceEditor* editor);

  // A failed save says why and leaves the buffer modified.
  bool Save(SourceEditor* editor);
  bool SaveAll();
  // A modified file is closed only when the user saves it or lets its changes go.
  bool Close(SourceEditor* editor);
  // The same question for every modified file, before the program ends.
  bool MayQuit();
  // Files changed on disk since they were read or saved are offered for reloading; the window
  // asks whenever it is activated again.
  void CheckFilesOnDisk();

  const std::string& ProjectName() const { return projectName_; }
  const std::vector<ProjectUnit>& ProjectUnits() const { return projectUnits_; }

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
  QAction* AddItem(QMenu* menu, const QString& caption, const char* name,
                   const QKeySequence& shortCut, std::function<void()> run);
  void ShowFindBar();
  void UpdateTab(SourceEditor* editor);
  void UpdateTitle();
  void UpdateCursorLabel();
  void ReadProject();
  void ChooseFiles();
  void ChooseProject();
  void Report(const std::string& err);

  HostPrompts& prompts_;
  QTabWidget* tabs_ = nullptr;
  QMenu* helpMenu_ = nullptr;
  QWidget* findBar_ = nullptr;
  QLineEdit* findText_ = nullptr;
  QCheckBox* matchCase_ = nullptr;
  QCheckBox* wholeWords_ = nullptr;
  QLabel* cursorLabel_ = nullptr;
  QLabel* encodingLabel_ = nullptr;
  std::vector<QAction*> addinActions_;
  QObject* addinHandlers_ = nullptr;
  std::string projectName_;
  std::vector<ProjectUnit> projectUnits_;
  bool checkingDisk_ = false;
};

}  // namespace veltrane::hosteditor
