/*
 * The main window of the editor: a tab per open file, the menus, the find bar and the status
 * labels. Opening ends in AddTab, saving goes through WriteTo and Saved, and closing asks through
 * MayLetGo before Discard removes the tab. CurrentEditor is what the menu commands act on; it is
 * null without tabs and also while noCurrent_ is set, even though a tab is visible. Each editor
 * carries a stamp of its file as last seen on disk, which Save and CheckFilesOnDisk compare with
 * the disk to notice the writes of other programs. Questions and errors go through prompts_, while
 * a refusal by the user is reported to callers only as false.
 */
#include "host/EditorWindow.h"

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cerrno>
#include <cstring>

#include "host/CodeFolding.h"
#include "host/DiskFile.h"
#include "host/EditorJumps.h"
#include "host/FindBar.h"
#include "host/HostPrompts.h"
#include "host/HostRegistry.h"
#include "host/MenuItems.h"
#include "host/SafeSave.h"
#include "host/SourceEditor.h"
#include "host/TabSwitching.h"
#include "host/TextSearch.h"
#include "host/WindowTitle.h"
#include "platform/FileNames.h"

namespace veltrane::hosteditor {

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// Two semicolons separate the filters of a Qt file dialog; the first one is selected at the start.
constexpr const char* kProjectFilter = "Projects (*.dpr *.lpr);;All files (*)";

}  // namespace

EditorWindow::EditorWindow(HostPrompts& prompts, QWidget* parent, FileNaming naming)
    : QMainWindow(parent), prompts_(prompts), naming_(naming) {
  setObjectName("EditorWindow");
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  tabs_ = new QTabWidget(central);
  tabs_->setTabsClosable(true);
  tabs_->setMovable(true);
  tabs_->setDocumentMode(true);
  layout->addWidget(tabs_, 1);

  findBar_ = new FindBar(central);
  layout->addWidget(findBar_);
  setCentralWidget(central);

  connect(findBar_, &FindBar::findRequested, this,
          [this](bool forward) { FindText(findBar_->Text(), forward); });
  connect(findBar_, &FindBar::replaceRequested, this, [this] { Replace(false); });
  connect(findBar_, &FindBar::replaceAllRequested, this, [this] { Replace(true); });
  // Without this the keyboard focus would not return to the text when the bar closes.
  connect(findBar_, &FindBar::closed, this, [this] {
    if (SourceEditor* editor = CurrentEditor()) editor->setFocus();
  });

  // Bold and dark red, to be seen at a glance: what the file on disk no longer allows.
  fileStateLabel_ = new QLabel(this);
  fileStateLabel_->setObjectName("FileStateLabel");
  fileStateLabel_->setStyleSheet("QLabel { color: #a00000; font-weight: bold; padding: 0 8px; }");
  cursorLabel_ = new QLabel(this);
  // Wide enough for any position, so that the status bar does not jump as the cursor moves.
  cursorLabel_->setMinimumWidth(
      cursorLabel_->fontMetrics().horizontalAdvance("Line 999999, Col 9999") + 8);
  encodingLabel_ = new QLabel(this);
  statusBar()->addPermanentWidget(fileStateLabel_);
  statusBar()->addPermanentWidget(cursorLabel_);
  statusBar()->addPermanentWidget(encodingLabel_);

  // The tab widget only reports the click on a tab's close button; the tab stays until Close has
  // asked about unsaved changes.
  connect(tabs_, &QTabWidget::tabCloseRequested, this, [this](int index) {
    if (auto* editor = qobject_cast<SourceEditor*>(tabs_->widget(index))) Close(editor);
  });
  // Connected after the labels are created, as the handler writes to them, and it already runs
  // when the first tab is added.
  connect(tabs_, &QTabWidget::currentChanged, this, [this] {
    // The user chose a tab: it is the current file.
    noCurrent_ = false;
    UpdateTitle();
    UpdateStatusLabels();
  });

  // The tools that follow build on tabs_ and the menus, so they come after both.
  BuildMenus();
  AddTabSwitchKeys(this, tabs_);
  jumps_ = new EditorJumps(*this);
  UpdateTitle();
  addinHandlers_ = new QObject(this);
  resize(960, 680);
}

EditorWindow::~EditorWindow() = default;

void EditorWindow::BuildMenus() {
  // Component names as the original IDE's main menu has them: add-ins find items by name.
  auto menu = [this](const QString& title, const char* name) {
    QMenu* m = menuBar()->addMenu(title);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    return m;
  };
  // The editor is looked up when the item is triggered, not when the menu is built, so one item
  // serves whichever tab is current then and does nothing without one.
  auto withEditor = [this](void (QsciScintilla::*slot)()) {
    return [this, slot] {
      if (SourceEditor* editor = CurrentEditor()) (editor->*slot)();
    };
  };

  QMenu* file = menu("&File", "FileMenu");
  AddMenuItem(file, this, "&Open...", "FileOpenItem", QKeySequence::Open,
              [this] { ChooseFiles(); });
  AddMenuItem(file, this, "Open &Project...", "FileOpenProjectItem", QKeySequence("Ctrl+F11"),
              [this] { ChooseProject(); });
  file->addSeparator();
  AddMenuItem(file, this, "&Save", "FileSaveItem", QKeySequence::Save, [this] {
    if (SourceEditor* editor = CurrentEditor()) Save(editor);
  });
  AddMenuItem(file, this, "Save &As...", "FileSaveAsItem", QKeySequence("Shift+Ctrl+S"), [this] {
    if (SourceEditor* editor = CurrentEditor()) SaveAs(editor);
  });
  AddMenuItem(file, this, "Save A&ll", "FileSaveAllItem", QKeySequence("Ctrl+Alt+S"),
              [this] { SaveAll(); });
  AddMenuItem(file, this, "&Close", "FileCloseItem", QKeySequence("Ctrl+F4"), [this] {
    if (SourceEditor* editor = CurrentEditor()) Close(editor);
  });
  file->addSeparator();
  AddMenuItem(file, this, "E&xit", "FileExitItem", QKeySequence("Alt+F4"), [this] { close(); });

  QMenu* edit = menu("&Edit", "EditMenu");
  AddMenuItem(edit, this, "&Undo", "EditUndoItem", QKeySequence::Undo,
              withEditor(&QsciScintilla::undo));
  AddMenuItem(edit, this, "&Redo", "EditRedoItem", QKeySequence("Shift+Ctrl+Z"),
              withEditor(&QsciScintilla::redo));
  edit->addSeparator();
  AddMenuItem(edit, this, "Cu&t", "EditCutItem", QKeySequence::Cut,
              withEditor(&QsciScintilla::cut));
  AddMenuItem(edit, this, "&Copy", "EditCopyItem", QKeySequence::Copy,
              withEditor(&QsciScintilla::copy));
  AddMenuItem(edit, this, "&Paste", "EditPasteItem", QKeySequence::Paste,
              withEditor(&QsciScintilla::paste));
  AddMenuItem(edit, this, "Select &All", "EditSelectAllItem", QKeySequence::SelectAll, [this] {
    if (SourceEditor* editor = CurrentEditor()) editor->selectAll();
  });

  QMenu* search = menu("&Search", "SearchMenu");
  AddMenuItem(search, this, "&Find...", "SearchFindItem", QKeySequence::Find,
              [this] { ShowFindBar(false); });
  QAction* goTo = AddMenuItem(search, this, "&Go to Line Number...", "SearchGoToItem",
                              QKeySequence("Alt+G"), [this] { GoToLine(); });
  // Lazarus' key for it as well; the item's own key stays the original IDE's.
  goTo->setShortcuts({QKeySequence("Alt+G"), QKeySequence("Ctrl+G")});
  AddMenuItem(search, this, "&Browse Symbol...", "SearchBrowseItem", QKeySequence(),
              [this] { BrowseSymbol(); });

  // The Search menu holds the original IDE's three items; finding again and replacing, from the
  // find bar, are keys of the window.
  auto* again = new QAction(this);
  again->setShortcut(QKeySequence::FindNext);
  // Searches for the text the find bar holds, whether or not the bar is open.
  connect(again, &QAction::triggered, this, [this] { FindText(findBar_->Text(), true); });
  addAction(again);
  auto* replace = new QAction(this);
  replace->setObjectName("ReplaceAction");
  replace->setShortcut(QKeySequence("Ctrl+R"));
  connect(replace, &QAction::triggered, this, [this] { ShowFindBar(true); });
  addAction(replace);

  QMenu* tools = menu("&Tools", "ToolsMenu");
  AddMenuItem(tools, this, "&Environment...", "ToolsEnvironmentItem", QKeySequence(),
              [this] { ShowEnvironment(); });

  helpMenu_ = menu("&Help", "HelpMenu");
  // With no entries yet this puts the disabled placeholder into the menu.
  SetAddinEntries({});
}

// Replaces the whole set of add-in items. An empty list leaves one disabled item, so the menu is
// never without a line for add-ins; it is tracked in addinActions_ as well and goes with the next
// call.
void EditorWindow::SetAddinEntries(std::vector<AddinEntry> entries) {
  if (!helpMenu_) return;
  // The old entries run objects that are about to go: no one finds them from now on.
  for (QAction* action : addinActions_) {
    helpMenu_->removeAction(action);
    // Without a parent the action is no longer among the menu's children, so findChildren in
    // ReleaseMenuKeys and ReleaseKeysOf skips it though its deletion comes only later.
    action->setParent(nullptr);
    action->deleteLater();
  }
  addinActions_.clear();
  if (entries.empty()) {
    auto* none = new QAction("(no add-ins)", helpMenu_);
    none->setEnabled(false);
    helpMenu_->addAction(none);
    addinActions_.push_back(none);
  }
  int n = 0;
  for (AddinEntry& entry : entries) {
    // Numbered from 1 on each call: two entries become HelpAddinItem1 and HelpAddinItem2.
    const QByteArray name = "HelpAddinItem" + QByteArray::number(++n);
    addinActions_.push_back(AddMenuItem(helpMenu_, this, entry.text, name.constData(),
                                        QKeySequence(), std::move(entry.run)));
  }
}

void EditorWindow::DropAddinHandlers() {
  // Deleting the object cuts every connection that has it as receiver or context and deletes its
  // children; a fresh one takes its place at once, so the pointer stays valid between calls.
  delete addinHandlers_;
  addinHandlers_ = new QObject(this);
  // Qt's common style keeps a copy of the last view item it laid out, icon and all; an icon
  // that the package draws must not outlive the package's code. Laying out a plain item
  // replaces that copy.
  QStyleOptionViewItem plain;
  plain.initFrom(this);
  style()->subElementRect(QStyle::SE_ItemViewItemText, &plain, nullptr);
}

// To be called again when menu items or their shortcuts change: editors already open get the new
// keys here, while later ones get them in AddTab.
void EditorWindow::ReleaseMenuKeys() {
  jumps_->GiveWayToAddins(menuBar()->findChildren<QAction*>());
  for (SourceEditor* editor : Editors()) ReleaseKeysOf(editor);
}

void EditorWindow::ReleaseKeysOf(SourceEditor* editor) const {
  QList<QAction*> actions = menuBar()->findChildren<QAction*>();
  // Find again and replace belong to the window and not to a menu, so the search through the menu
  // bar alone would miss them.
  actions += this->actions();
  for (const QAction* action : actions) {
    for (const QKeySequence& key : action->shortcuts()) editor->ReleaseKey(key);
  }
}

// Names are compared as text, so opening, looking up and saving under a new name all pass through
// here. In canonical mode two spellings of one file meet in one tab; otherwise the name counts
// exactly as given.
std::string EditorWindow::KeyOf(const std::string& name) const {
  return naming_ == FileNaming::Canonical ? CanonicalFileName(name) : name;
}

Result<SourceEditor*> EditorWindow::OpenFile(const std::string& name) {
  const std::string fileName = KeyOf(name);
  // A file already open is shown as its buffer stands, not read again, so unsaved changes survive
  // a second opening.
  if (SourceEditor* open = EditorOf(fileName)) {
    ShowEditor(open);
    return open;
  }
  auto* editor = new SourceEditor(tabs_);
  // Loaded before it becomes a tab: a file that cannot be read leaves no trace in the window, and
  // the editor can be deleted directly, as nothing else refers to it yet.
  if (const Status loaded = editor->Load(fileName); !loaded) {
    delete editor;
    return loaded.error();
  }
  AddTab(editor);
  return editor;
}

// Like OpenFile, but the text comes from the caller and the disk is not read here. If the name is
// already open, that tab takes over the given text in place of its own.
SourceEditor* EditorWindow::OpenBuffer(const std::string& name, std::string_view text) {
  const std::string fileName = KeyOf(name);
  SourceEditor* editor = EditorOf(fileName);
  if (editor) {
    editor->Adopt(fileName, text);
    ShowEditor(editor);
    return editor;
  }
  editor = new SourceEditor(tabs_);
  editor->Adopt(fileName, text);
  AddTab(editor);
  return editor;
}

void EditorWindow::AddTab(SourceEditor* editor) {
  // First, because UpdateTab and ShowEditor below look the editor up by its tab index and do
  // nothing without one.
  tabs_->addTab(editor, editor->DisplayName());
  // The size may have been set before this editor existed; SetReportedViewSize reaches only the
  // tabs open at the time.
  editor->SetReportedSize(reportedViewSize_);
  connect(editor, &QsciScintilla::modificationChanged, this, [this, editor] { UpdateTab(editor); });
  connect(editor, &QsciScintilla::cursorPositionChanged, this, [this] { UpdateStatusLabels(); });
  ReleaseKeysOf(editor);
  EnableCodeFolding(editor);
  findBar_->CloseOnEscapeIn(editor);
  jumps_->Attach(editor);
  UpdateTab(editor);
  ShowEditor(editor);
}

// Takes name and units as given: unlike OpenProject it opens no file and does not change the
// current directory.
void EditorWindow::SetProject(std::string name, std::vector<ProjectUnit> units) {
  projectName_ = std::move(name);
  projectUnits_ = std::move(units);
  UpdateTitle();
}

void EditorWindow::SetReportedViewSize(std::optional<TEditSize> size) {
  reportedViewSize_ = size;
  for (SourceEditor* editor : Editors()) editor->SetReportedSize(size);
}

// The tab stays visible, but CurrentEditor answers null until ShowEditor is called or the current
// tab changes.
void EditorWindow::SetNoCurrent() {
  noCurrent_ = true;
  UpdateTitle();
}

// The name is made canonical whatever naming_ says, as the directory is taken from it. The
// project's fields change only after both the file and its directory were usable, so a failure
// keeps the former project. If only the change of directory fails, the file's tab stays open.
Status EditorWindow::OpenProject(const std::string& name) {
  const std::string fileName = CanonicalFileName(name);
  const Result<SourceEditor*> editor = OpenFile(fileName);
  if (!editor) return editor.error();
  const std::string directory = ExtractFilePath(fileName);
  if (::chdir(directory.c_str()) != 0) {
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    return Error{missing ? ErrorKind::NotFound : ErrorKind::Unreadable,
                 directory + ": " + std::strerror(errno)};
  }
  // Set before ReadProject, which passes it on along with the text.
  projectName_ = fileName;
  ReadProject(**editor);
  UpdateTitle();
  return {};
}

// From the project file's text as the editor holds it, which is what was read or saved.
void EditorWindow::ReadProject(const SourceEditor& editor) {
  projectUnits_ = ReadProjectUnits(projectName_, editor.Bytes());
}

// Null if the name is empty or no tab holds the file. The name goes through KeyOf first, so
// callers may pass it raw or already converted.
SourceEditor* EditorWindow::EditorOf(const std::string& name) const {
  if (name.empty()) return nullptr;
  const std::string fileName = KeyOf(name);
  for (SourceEditor* editor : Editors()) {
    if (editor->FileName() == fileName) return editor;
  }
  return nullptr;
}

SourceEditor* EditorWindow::CurrentEditor() const {
  if (noCurrent_) return nullptr;
  return qobject_cast<SourceEditor*>(tabs_->currentWidget());
}

// A new list in tab order, so callers may close or reorder tabs while they walk it.
std::vector<SourceEditor*> EditorWindow::Editors() const {
  std::vector<SourceEditor*> editors;
  for (int i = 0; i < tabs_->count(); ++i) {
    if (auto* editor = qobject_cast<SourceEditor*>(tabs_->widget(i))) editors.push_back(editor);
  }
  return editors;
}

bool EditorWindow::ShowEditor(SourceEditor* editor) {
  // A closed editor lives on until the event loop deletes it, so it is turned away here like null
  // and like an editor without a tab.
  const int index = editor && !editor->IsClosed() ? tabs_->indexOf(editor) : -1;
  if (index < 0) return false;
  // Cleared here and not left to the currentChanged handler: setCurrentIndex sends no signal if
  // that tab is already in front.
  noCurrent_ = false;
  tabs_->setCurrentIndex(index);
  editor->setFocus();
  return true;
}

// True only if the text reached the disk, possibly under another name through SaveAs. A file that
// is gone is written again without a question, as there is nothing to overwrite.
bool EditorWindow::Save(SourceEditor* editor) {
  const QString name = editor->DisplayName();
  // What another program wrote is not replaced unasked either.
  const FileStamp onDisk = StampOf(editor->FileName());
  if (onDisk.exists && onDisk != editor->DiskStamp() && !prompts_.AskOverwrite(this, name))
    return false;
  std::string err;
  if (WriteTo(editor, editor->FileName(), &err)) {
    Saved(editor);
    return true;
  }
  // An empty err means that the user declined the change of encoding in WriteTo; offering another
  // file name would ask again after a no.
  if (!err.empty() && OfferSaveAs(name, err)) return SaveAs(editor);
  return false;
}

// Asks for names until one works. The loop ends with success, a cancelled name, a declined change
// of encoding or a declined offer to try another name; an error alone leads to the next round.
bool EditorWindow::SaveAs(SourceEditor* editor) {
  for (;;) {
    const std::optional<QString> chosen = prompts_.AskSaveAsName(this, Q(editor->FileName()));
    if (!chosen) return false;
    const std::string fileName = KeyOf(chosen->toStdString());
    std::string err;
    if (SourceEditor* other = EditorOf(fileName); other && other != editor) {
      // One file, one buffer: the other tab's text would no longer be what the file holds.
      err = fileName + ": open in another tab; save or close it there";
    } else if (WriteTo(editor, fileName, &err)) {
      // Only after the write, so that a failure keeps the old name, and before Saved, which takes
      // the stamp of the file the editor then names.
      editor->Rename(fileName);
      Saved(editor);
      return true;
    } else if (err.empty()) {
      return false;
    }
    if (!OfferSaveAs(Q(ExtractFileName(fileName)), err)) return false;
  }
}

// Returns false in two ways: with err filled if the file could not be written, and with err
// untouched if the user declined UTF-8. Save and SaveAs tell the two apart by err.empty(), so a
// new failure here must set a message.
bool EditorWindow::WriteTo(SourceEditor* editor, const std::string& path, std::string* err) {
  // Refused before anything is asked or written: the user's word on the file, root's too.
  if (const Status writable = MayWriteFile(path); !writable) {
    *err = writable.error().message;
    return false;
  }
  const std::string text = editor->Bytes();
  SourceEncoding encoding = editor->Encoding();
  // Empty if the text holds characters the file's encoding lacks. The editor's text is itself
  // UTF-8, so after the user agrees it is written as it stands.
  std::optional<std::string> bytes = EncodeSource(text, encoding);
  if (!bytes) {
    if (!prompts_.AskSaveAsUtf8(this, editor->DisplayName(), EncodingName(encoding))) return false;
    encoding = SourceEncoding::Utf8;
    bytes = text;
  }
  if (const Status saved = SaveFileSafely(path, *bytes); !saved) {
    *err = saved.error().message;
    return false;
  }
  // Only now: had the write failed, the editor would claim an encoding the file does not have.
  editor->SetEncoding(encoding);
  return true;
}

void EditorWindow::Saved(SourceEditor* editor) {
  editor->SetSavePoint();
  // Takes in the write just made; otherwise the next CheckFilesOnDisk would see it as another
  // program's change and ask to reload.
  editor->SetDiskStamp(StampOf(editor->FileName()));
  editor->SetDeletedOnDisk(false);
  editor->CheckWritable();
  // A saved project file may list other units than before.
  if (editor->FileName() == projectName_) ReadProject(*editor);
  // A buffer that was not modified, only deleted on disk, sends no change of its modification.
  UpdateTab(editor);
  ShowStatus(QString("Saved %1").arg(Q(editor->FileName())));
}

bool EditorWindow::OfferSaveAs(const QString& name, const std::string& err) {
  // The failure may have met what the last look at the disk missed, a file made read-only since.
  for (SourceEditor* editor : Editors()) {
    editor->CheckWritable();
    UpdateTab(editor);
  }
  // Both texts go into one call of arg, so a "%1" inside a file name or message is not taken for a
  // placeholder.
  return prompts_.OfferSaveAs(
      this, QString("%1 was not saved:\n%2\n\nYour changes are still in the editor; Save As "
                    "writes them to another file.")
                .arg(name, Q(err)));
}

// One failure does not stop the others; the result is true only if every file that needed saving
// was saved.
bool EditorWindow::SaveAll() {
  bool saved = true;
  for (SourceEditor* editor : Editors()) {
    if (editor->NeedsSaving() && !Save(editor)) saved = false;
  }
  return saved;
}

// A modified file's changes go only when the user saves them or lets them go.
bool EditorWindow::MayLetGo(SourceEditor* editor) {
  if (!editor->NeedsSaving()) return true;
  // Brought to the front first, so that the user sees the text the question is about.
  ShowEditor(editor);
  switch (prompts_.AskSaveChanges(this, editor->DisplayName())) {
    case HostPrompts::SaveChoice::Save:
      // A failed or cancelled save counts as a refusal, so the changes stay in the editor.
      return Save(editor);
    case HostPrompts::SaveChoice::Discard:
      return true;
    case HostPrompts::SaveChoice::Cancel:
      return false;
  }
  return false;
}

bool EditorWindow::Close(SourceEditor* editor) {
  if (!editor || editor->IsClosed()) return false;
  if (!MayLetGo(editor)) return false;
  Discard(editor);
  return true;
}

// Closes without asking, so unsaved changes are lost; Close is the one that asks. A second call
// for the same editor does nothing while it waits for its deletion.
void EditorWindow::Discard(SourceEditor* editor) {
  if (!editor || editor->IsClosed()) return;
  // Marked before the tab goes, since removing it sends currentChanged, and until the deletion
  // ShowEditor must refuse this editor.
  editor->MarkClosed();
  jumps_->Detach(editor);
  tabs_->removeTab(tabs_->indexOf(editor));
  // removeTab does not delete the page; it remains a widget and has to be hidden.
  editor->hide();
  // Later, as the close may come from a key the editor itself is still handling.
  editor->deleteLater();
}

// Only asks and saves; no tab is closed here. The first refusal ends it, and files saved up to
// then stay saved.
bool EditorWindow::MayQuit() {
  for (SourceEditor* editor : Editors()) {
    if (!MayLetGo(editor)) return false;
  }
  return true;
}

void EditorWindow::CheckFilesOnDisk() {
  // The boxes below activate the window again when they close.
  if (checkingDisk_) return;
  // The loop leaves a file with continue and never with return, so that the flag is cleared at the
  // end; left set, it would turn off the checks for good.
  checkingDisk_ = true;
  for (SourceEditor* editor : Editors()) {
    // A change of mode alone leaves the stamp as it was.
    editor->CheckWritable();
    UpdateTab(editor);
    const FileStamp now = StampOf(editor->FileName());
    // Saved stores the stamp after each write, so a difference here comes from elsewhere.
    if (now == editor->DiskStamp()) continue;
    // Asked once per change: a file kept as it is in the editor is not asked about again.
    editor->SetDiskStamp(now);
    // A file gone from the disk needs saving, whatever its buffer.
    editor->SetDeletedOnDisk(!now.exists);
    UpdateTab(editor);
    if (!now.exists) {
      ShowStatus(
          QString("%1 was deleted on disk; Save writes it again.").arg(editor->DisplayName()));
      continue;
    }
    // Shown before the question, so the user sees the text that a reload would replace.
    ShowEditor(editor);
    if (!prompts_.AskReload(this, editor->DisplayName(), editor->isModified())) continue;
    if (const Status reloaded = editor->Reload(); !reloaded) Report(reloaded.error().message);
    // Reached only if the user agreed to reload; the units are then read from what the buffer
    // holds.
    if (editor->FileName() == projectName_) ReadProject(*editor);
  }
  checkingDisk_ = false;
}

bool EditorWindow::FindText(const QString& text, bool forward) {
  SourceEditor* editor = CurrentEditor();
  if (!editor || text.isEmpty()) return false;
  const bool found = FindInEditor(*editor, text, findBar_->Options(), forward);
  // An empty text clears the message of an earlier search that failed.
  ShowStatus(found ? QString() : QString("\"%1\" not found").arg(text));
  return found;
}

// Gives the number of replacements made: the full count for all, otherwise 0 or 1. Without an
// editor or a search text it is 0 and no message appears.
int EditorWindow::Replace(bool all) {
  SourceEditor* editor = CurrentEditor();
  const QString text = findBar_->Text();
  if (!editor || text.isEmpty()) return 0;
  if (all) {
    const int count =
        ReplaceAllInEditor(*editor, text, findBar_->Replacement(), findBar_->Options());
    ShowStatus(QString("%1 replaced").arg(count));
    return count;
  }
  const bool replaced =
      ReplaceInEditor(*editor, text, findBar_->Replacement(), findBar_->Options());
  // If nothing was replaced but text is selected, no message is shown; only a call that leaves no
  // selection either reports the text as missing.
  if (!replaced && !editor->hasSelectedText()) ShowStatus(QString("\"%1\" not found").arg(text));
  return replaced ? 1 : 0;
}

void EditorWindow::GoToLine() {
  SourceEditor* editor = CurrentEditor();
  if (!editor) return;
  const std::optional<int> line =
      prompts_.AskLineNumber(this, editor->Cursor().Line, editor->lines());
  if (!line) return;
  // Column first: this is column 1 of the chosen line.
  editor->SetCursor({1, *line});
  editor->setFocus();
}

// Offers the word at the cursor, then searches for the answer from the top of the file as a whole
// word, in either case and without wrapping. The cursor position of QScintilla counts from 0,
// unlike the positions of Cursor() and SetCursor.
void EditorWindow::BrowseSymbol() {
  SourceEditor* editor = CurrentEditor();
  if (!editor) return;
  int line = 0;
  int index = 0;
  editor->getCursorPosition(&line, &index);
  const std::optional<QString> symbol =
      prompts_.AskSymbol(this, editor->wordAtLineIndex(line, index));
  if (!symbol) return;
  // Its first mention in the unit is where a Pascal unit declares it.
  if (!editor->findFirst(*symbol, false, false, true, false, true, 0, 0))
    ShowStatus(QString("\"%1\" not found in %2").arg(*symbol, editor->DisplayName()));
}

// Reads the registry anew on each call, so the box shows the present values and not those from the
// start.
void EditorWindow::ShowEnvironment() {
  const HostKeys keys = ReadHostKeys();
  QString text;
  text += QString("HKEY_CURRENT_USER: %1\n").arg(Q(RegistryStore(HKEY_CURRENT_USER).path));
  text += QString("HKEY_LOCAL_MACHINE: %1\n\n").arg(Q(RegistryStore(HKEY_LOCAL_MACHINE).path));
  text += QString("RootDir: %1\n").arg(keys.rootDir ? Q(*keys.rootDir) : QString("(none)"));
  text += QString("Library search path: %1\n")
              .arg(keys.searchPath ? Q(*keys.searchPath) : QString("(none)"));
  text += "Known packages:";
  if (keys.knownPackages.empty()) text += " (none)";
  for (const RegistryStringValue& package : keys.knownPackages)
    text += QString("\n  %1 (%2)").arg(Q(package.text), Q(package.name));
  // After OpenProject this is the project's directory.
  text += QString("\n\nCurrent directory: %1").arg(Q(CanonicalFileName(".")));
  prompts_.ShowInformation(this, "Environment", text);
}

void EditorWindow::ShowStatus(const QString& text) {
  // Gone after 8000 milliseconds; the labels are permanent widgets, so the message does not cover
  // them.
  statusBar()->showMessage(text, 8000);
}

// One refusal keeps the window open with all its tabs.
void EditorWindow::closeEvent(QCloseEvent* event) {
  if (MayQuit()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void EditorWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Put off until the event loop runs again, so that the questions of CheckFilesOnDisk do not open
  // inside the handling of the activation. With this window as context, the call is dropped if the
  // window is destroyed first.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && watchesDisk_)
    QTimer::singleShot(0, this, [this] { CheckFilesOnDisk(); });
}

void EditorWindow::ShowFindBar(bool replacing) {
  SourceEditor* editor = CurrentEditor();
  // Selected text becomes the text to look for; without a selection the bar gets an empty string.
  findBar_->Open(replacing,
                 editor && editor->hasSelectedText() ? editor->selectedText() : QString());
}

namespace {

// What the tab and the title say of a file besides its name: "*" for what only the buffer holds,
// then what the disk refuses or lost.
QString Marks(const SourceEditor& editor) {
  // At most one reason follows the star, and deleted goes before read-only: a changed file that
  // cannot be written shows "* (read-only)".
  QString marks = editor.NeedsSaving() ? "*" : "";
  if (editor.DeletedOnDisk())
    marks += " (deleted)";
  else if (!editor.ReadOnlyReason().empty())
    marks += " (read-only)";
  return marks;
}

}  // namespace

void EditorWindow::UpdateTab(SourceEditor* editor) {
  const int index = tabs_->indexOf(editor);
  // An editor whose tab is already removed can still arrive here, as its signals stay connected
  // until it is deleted.
  if (index < 0) return;
  tabs_->setTabText(index, editor->DisplayName() + Marks(*editor));
  QString tip = Q(editor->FileName());
  if (editor->DeletedOnDisk()) tip += "\nDeleted on disk by another program; Save writes it again.";
  if (!editor->ReadOnlyReason().empty()) tip += "\n" + Q(editor->ReadOnlyReason());
  tabs_->setTabToolTip(index, tip);
  const bool marked = editor->DeletedOnDisk() || !editor->ReadOnlyReason().empty();
  // An invalid QColor gives the tab its normal colour back once the file is in order again.
  tabs_->tabBar()->setTabTextColor(index, marked ? QColor(0xA0, 0x00, 0x00) : QColor());
  // Title and status bar describe the current file only, so changes in other tabs leave them
  // alone.
  if (editor == CurrentEditor()) {
    UpdateTitle();
    UpdateStatusLabels();
  }
}

void EditorWindow::UpdateTitle() {
  SourceEditor* editor = CurrentEditor();
  setWindowTitle(WindowTitle(projectName_.empty() ? QString() : Q(ExtractFileName(projectName_)),
                             editor ? editor->DisplayName() : QString(),
                             editor ? Marks(*editor) : QString()));
}

void EditorWindow::UpdateStatusLabels() {
  SourceEditor* editor = CurrentEditor();
  // Also the case while noCurrent_ is set: the labels are emptied and do not keep the last file's
  // values.
  if (!editor) {
    fileStateLabel_->clear();
    cursorLabel_->clear();
    encodingLabel_->clear();
    return;
  }
  fileStateLabel_->setText(editor->DeletedOnDisk()             ? "Deleted on disk"
                           : !editor->ReadOnlyReason().empty() ? "Read-only"
                                                               : QString());
  fileStateLabel_->setToolTip(Q(editor->ReadOnlyReason()));
  const TEditPos cursor = editor->Cursor();
  cursorLabel_->setText(QString("Line %1, Col %2").arg(cursor.Line).arg(int{cursor.Col}));
  encodingLabel_->setText(EncodingName(editor->Encoding()));
}

void EditorWindow::ChooseFiles() {
  const QStringList names = QFileDialog::getOpenFileNames(this, "Open", QString(), kSourceFilter);
  // A file that fails is reported and the rest are still opened; a cancelled dialog gives an empty
  // list.
  for (const QString& name : names) {
    if (const Result<SourceEditor*> opened = OpenFile(name.toStdString()); !opened)
      Report(opened.error().message);
  }
}

void EditorWindow::ChooseProject() {
  const QString name =
      QFileDialog::getOpenFileName(this, "Open Project", QString(), kProjectFilter);
  if (name.isEmpty()) return;
  if (const Status opened = OpenProject(name.toStdString()); !opened)
    Report(opened.error().message);
}

void EditorWindow::Report(const std::string& err) {
  prompts_.ShowError(this, Q(err));
}

}  // namespace veltrane::hosteditor
