/*
 * Moves the cursor around the open files and remembers where it came from. Menu items, keys and
 * mouse clicks end in the same few commands; those that ask the index first pass through
 * PrepareRequest, which gives it the unsaved texts and current roots. A command that jumps takes
 * Here() before it moves and hands it to MovedFrom afterwards, which records the jump; Step walks
 * that history and records nothing through MovedFrom. Each editor has to be attached when it opens
 * and detached while it still exists, as both calls read its name or disk stamp.
 */
#include "host/EditorJumps.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

#include "host/EditorWindow.h"
#include "host/HostInterfaces.h"
#include "host/HostRegistry.h"
#include "host/IndexQueries.h"
#include "host/MenuItems.h"
#include "host/SourceEditor.h"
#include "symbols/Lexer.h"

namespace veltrane::hosteditor {

namespace {

// Tells this class's list apart in userListActivated. Scintilla wants a number above zero for a
// user list, as zero stands for its own autocompletion.
constexpr int kCompletionList = 1;

long CurrentOffset(const SourceEditor& editor) {
  return editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
}

// The identifier's part before the cursor is replaced by the chosen name.
void PutCompletion(SourceEditor& editor, const QString& name) {
  const std::string bytes = editor.Bytes();
  const long end = CurrentOffset(editor);
  // Positions are byte offsets, so the walk goes over bytes. With "  Wri" and the cursor at 5,
  // start stops at 2; "WriteLn" replaces bytes 2 to 5 and the cursor lands at 2 + 7 = 9. Name
  // characters after the cursor stay.
  long start = end;
  while (start > 0 && symbols::IsNameChar(bytes[static_cast<std::size_t>(start - 1)])) --start;
  const std::string text = name.toStdString();
  editor.ReplaceBytes(start, end, text);
  editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                       static_cast<unsigned long>(start + static_cast<long>(text.size())));
}

}  // namespace

// The window is the QObject parent and so deletes this object. UpdateState comes last because it
// sets the two actions and the label made before it.
EditorJumps::EditorJumps(EditorWindow& window) : QObject(&window), window_(window) {
  BuildMenu(*window.menuBar());
  auto* label = new QLabel(&window);
  label->setObjectName("JumpHistoryLabel");
  label->setToolTip("The jump history: Alt+Left goes back, Alt+Right forward");
  label->setStyleSheet("QLabel { padding: 0 8px; }");
  window.statusBar()->addPermanentWidget(label);
  stateLabel_ = label;
  UpdateState();
}

EditorJumps::~EditorJumps() = default;

// The menu's commands are all made here, so that actions_ holds each one whose keys
// GiveWayToAddins may have to release.
QAction* EditorJumps::AddAction(QMenu* menu, const QString& caption, const char* name,
                                const QKeySequence& key, std::function<void()> run) {
  QAction* action = AddMenuItem(menu, this, caption, name, key, std::move(run));
  actions_.emplace_back(action);
  return action;
}

void EditorJumps::BuildMenu(QMenuBar& menuBar) {
  auto* menu = new QMenu("&Navigate", &menuBar);
  menu->setObjectName("NavigateMenu");
  menu->menuAction()->setObjectName("NavigateMenu");
  // After Search, where the original IDE's own items are, and before Tools.
  QAction* before = nullptr;
  // Without a Tools menu, before stays null and insertMenu puts the menu at the end of the bar.
  for (QAction* action : menuBar.actions())
    if (action->objectName() == "ToolsMenu") before = action;
  menuBar.insertMenu(before, menu);

  back_ = AddAction(menu, "Jump &Back", "NavigateBackItem", QKeySequence("Alt+Left"),
                    [this] { GoBack(); });
  forward_ = AddAction(menu, "Jump &Forward", "NavigateForwardItem", QKeySequence("Alt+Right"),
                       [this] { GoForward(); });
  menu->addSeparator();
  AddAction(menu, "Find &Declaration", "NavigateDeclarationItem", QKeySequence("Alt+Up"),
            [this] { FindDeclaration(); });
  QAction* body = AddAction(menu, "Declaration / B&ody", "NavigateBodyItem",
                            QKeySequence("Ctrl+Shift+Up"), [this] { JumpDeclarationBody(); });
  // Both keys run the same command, as the cursor's place decides the direction: from declaration
  // to body or back.
  body->setShortcuts({QKeySequence("Ctrl+Shift+Up"), QKeySequence("Ctrl+Shift+Down")});
  menu->addSeparator();
  QMenu* toggle = menu->addMenu("&Toggle Bookmark");
  toggle->setObjectName("NavigateToggleBookmarkMenu");
  QMenu* go = menu->addMenu("&Go to Bookmark");
  go->setObjectName("NavigateGoToBookmarkMenu");
  for (int digit = 0; digit < Bookmarks::kCount; ++digit) {
    const QString n = QString::number(digit);
    // The byte arrays are named locals so that the pointers from constData stay valid during the
    // AddAction calls. Digit 3 gives "NavigateToggleBookmark3Item".
    const QByteArray toggleName = "NavigateToggleBookmark" + n.toLatin1() + "Item";
    const QByteArray goName = "NavigateGoToBookmark" + n.toLatin1() + "Item";
    AddAction(toggle, "Bookmark &" + n, toggleName.constData(), QKeySequence("Ctrl+Shift+" + n),
              [this, digit] { ToggleBookmark(digit); });
    AddAction(go, "Bookmark &" + n, goName.constData(), QKeySequence("Ctrl+" + n),
              [this, digit] { GoToBookmark(digit); });
  }
  menu->addSeparator();
  AddAction(menu, "&Complete Identifier", "NavigateCompleteItem", QKeySequence("Ctrl+Space"),
            [this] { CompleteIdentifier(); });
}

// Qt treats a key shared by two enabled actions in a window as ambiguous and triggers neither, so
// this menu drops the key. Only that key goes: if an add-in takes Ctrl+Shift+Up, the body command
// keeps Ctrl+Shift+Down.
void EditorJumps::GiveWayToAddins(const QList<QAction*>& actions) {
  for (const QAction* addin : actions) {
    if (!addin->property(kAddinHandlerProperty).toBool() || addin->shortcut().isEmpty()) continue;
    for (const QPointer<QAction>& own : actions_) {
      if (!own) continue;
      QList<QKeySequence> keys = own->shortcuts();
      if (keys.removeAll(addin->shortcut()) > 0) own->setShortcuts(keys);
    }
  }
}

void EditorJumps::Attach(SourceEditor* editor) {
  bookmarks_.Attach(*editor);
  // Kept for Detach, which compares it with the editor's stamp at closing to see whether the file
  // on disk has changed meanwhile.
  openedAs_[editor] = editor->DiskStamp();
  // Mouse events of a scroll area arrive at its viewport, not at the editor, so the filter sits
  // there and finds the editor as the viewport's parent.
  editor->viewport()->installEventFilter(this);
  connect(editor, &QsciScintilla::userListActivated, this, [editor](int id, const QString& text) {
    if (id == kCompletionList) PutCompletion(*editor, text);
  });
  // Once the opening is done: a project opens many files at once.
  if (!rootsPending_) {
    // The flag lets the first of several openings set the timer and the others share it. The zero
    // timeout fires once control is back in the event loop.
    rootsPending_ = true;
    QTimer::singleShot(0, this, [this] { UpdateIndexRoots(); });
  }
}

void EditorJumps::Detach(SourceEditor* editor) {
  bookmarks_.Detach(*editor);
  index_.ForgetOpenText(editor->FileName());
  // From now on the disk's text counts, which may have been saved since the index read it.
  const auto opened = openedAs_.find(editor);
  if (opened != openedAs_.end()) {
    // Different stamps mean that the index may hold an older text, so it is told to read the file
    // again. With equal stamps, forgetting the open text is enough.
    if (opened->second != editor->DiskStamp()) index_.FileChanged(editor->FileName());
    openedAs_.erase(opened);
  }
}

void EditorJumps::GiveOpenTexts() {
  std::vector<std::string> open;
  for (SourceEditor* editor : window_.Editors()) {
    // A buffer as the disk has it is read from the disk, as are files that are not open:
    // handing it over would make the index read everything that includes it again.
    if (editor->NeedsSaving()) {
      // The text goes as a callback beside the change count, so the buffer is copied only if the
      // index asks for it.
      index_.SetOpenText(editor->FileName(), editor->ChangeCount(),
                         [editor] { return editor->Bytes(); });
      open.push_back(editor->FileName());
    }
  }
  index_.KeepOpenTexts(open);
}

void EditorJumps::UpdateIndexRoots() {
  // Cleared first, so that an editor attached later sets a new timer. When PrepareRequest has
  // already called this, the earlier timer still fires and the roots are simply set once more.
  rootsPending_ = false;
  std::vector<std::string> files;
  for (const SourceEditor* editor : window_.Editors()) files.push_back(editor->FileName());
  // What is read ahead is what a request reads.
  GiveOpenTexts();
  const HostKeys keys = ReadHostKeys();
  std::vector<std::string> projectUnits;
  for (const ProjectUnit& unit : window_.ProjectUnits()) projectUnits.push_back(unit.fileName);
  index_.SetRoots(
      HostIndexRoots(window_.ProjectName(), files, keys.searchPath, keys.rootDir, projectUnits));
  for (const std::string& file : files) index_.Prefetch(file);
}

std::optional<JumpPlace> EditorJumps::Here() const {
  const SourceEditor* editor = window_.CurrentEditor();
  if (!editor) return std::nullopt;
  const TEditPos cursor = editor->Cursor();
  return JumpPlace{editor->FileName(), cursor.Line, cursor.Col};
}

// Expects to be called after the move, with the place taken before it. When either place is
// missing or both are the same, the history stays as it is.
void EditorJumps::MovedFrom(const std::optional<JumpPlace>& from) {
  const std::optional<JumpPlace> here = Here();
  if (!from || !here || SamePlace(*from, *here)) return;
  history_.Jumped(*from);
  UpdateState();
}

SourceEditor* EditorJumps::ShowFile(const std::string& file) {
  SourceEditor* editor = window_.EditorOf(file);
  if (!editor) {
    // A file that has no editor yet is opened here, which is how a jump can lead into a unit the
    // user never opened.
    const Result<SourceEditor*> opened = window_.OpenFile(file);
    if (!opened) {
      Tell(QString::fromStdString(opened.error().message));
      return nullptr;
    }
    editor = *opened;
  }
  window_.ShowEditor(editor);
  return editor;
}

bool EditorJumps::GoTo(const JumpPlace& place) {
  SourceEditor* editor = ShowFile(place.file);
  if (!editor) return false;
  ShowLine(*editor, place.line);
  editor->SetCursor({static_cast<std::int16_t>(place.column), place.line});
  return true;
}

void EditorJumps::Step(bool back) {
  const std::optional<JumpPlace> here = Here();
  if (!here) return;
  // A place whose file can no longer be opened is reported through Unreachable and the next one is
  // tried. The loop relies on that call taking the place out of the history; otherwise the same
  // place would come up again without end.
  for (;;) {
    const std::optional<JumpPlace> to = back ? history_.Back(*here) : history_.Forward(*here);
    if (!to) break;
    if (GoTo(*to)) break;
    history_.Unreachable(back);
  }
  UpdateState();
}

bool EditorJumps::GoBack() {
  const std::size_t before = history_.BackCount();
  Step(true);
  return history_.BackCount() < before;
}

bool EditorJumps::GoForward() {
  const std::size_t before = history_.ForwardCount();
  Step(false);
  return history_.ForwardCount() < before;
}

SourceEditor* EditorJumps::PrepareRequest() {
  SourceEditor* current = window_.CurrentEditor();
  if (!current) return nullptr;
  GiveOpenTexts();
  // A few directories are indexed in a moment; a tree is searched as far as it is built.
  if (rootsPending_) UpdateIndexRoots();
  if (!index_.HasTrees()) index_.WaitUntilBuilt();
  return current;
}

// Begins with a space because it is appended straight to a message, as in "No declaration found
// for "Foo" (the index is still being built: 12 of 80 files)". Once the index is built it is
// empty, and the message stands as a plain answer.
QString EditorJumps::NotFoundWhy() const {
  if (index_.Built()) return QString();
  const symbols::BuildProgress progress = index_.Progress();
  return QString(" (the index is still being built: %1 of %2 files)")
      .arg(progress.done)
      .arg(progress.total);
}

bool EditorJumps::FindDeclaration() {
  SourceEditor* editor = PrepareRequest();
  if (!editor) return false;
  const auto offset = static_cast<std::uint32_t>(CurrentOffset(*editor));
  if (const std::optional<symbols::NameLocation> at =
          DeclarationAt(index_, editor->FileName(), offset)) {
    // Taken before ShowOffset, which may change both the current editor and its cursor; afterwards
    // the starting place would be lost.
    const std::optional<JumpPlace> from = Here();
    if (!ShowOffset(at->path, at->offset)) return false;
    MovedFrom(from);
    return true;
  }
  int line = 0;
  int index = 0;
  editor->getCursorPosition(&line, &index);
  const QString word = editor->wordAtLineIndex(line, index);
  // Both texts go into one arg call, so that nothing in the word can be taken for the second place
  // marker.
  Tell(word.isEmpty() ? "No identifier at the cursor"
                      : QString("No declaration found for \"%1\"%2").arg(word, NotFoundWhy()));
  return false;
}

bool EditorJumps::JumpDeclarationBody() {
  SourceEditor* editor = PrepareRequest();
  if (!editor) return false;
  const auto offset = static_cast<std::uint32_t>(CurrentOffset(*editor));
  const OtherHalf half = OtherHalfAt(index_, editor->FileName(), offset);
  // An empty routine means that the cursor is in none, while a named routine without a location
  // means that its counterpart was not found. The user gets a different message for each.
  if (half.routine.empty()) {
    Tell("The cursor is in no routine");
    return false;
  }
  if (!half.location) {
    Tell(QString("\"%1\" has no other half%2")
             .arg(QString::fromStdString(half.routine), NotFoundWhy()));
    return false;
  }
  const std::optional<JumpPlace> from = Here();
  if (!ShowOffset(half.location->path, half.location->offset)) return false;
  MovedFrom(from);
  return true;
}

bool EditorJumps::ShowOffset(const std::string& file, long offset) {
  SourceEditor* editor = ShowFile(file);
  if (!editor) return false;
  // The offset comes from the text the index read, which can be longer than the buffer. An offset
  // of 120 in a buffer of 100 bytes goes to 100, the end. Scintilla counts lines from 0 and
  // ShowLine from 1, hence the 1 added below.
  const auto at = static_cast<unsigned long>(std::clamp(offset, 0L, editor->Length()));
  ShowLine(
      *editor,
      static_cast<int>(editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, at)) + 1);
  editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, at);
  return true;
}

// Before the cursor moves there, which would scroll the line only just into sight.
void EditorJumps::ShowLine(SourceEditor& editor, int line) {
  const TEditPos top = editor.TopLeft();
  const int rows =
      std::max(static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN)), 1);
  if (line >= top.Line && line < top.Line + rows) return;
  // Some lines of what leads to it stay in sight above.
  editor.SetTopLeft({1, std::max(1, line - rows / 4)});
}

bool EditorJumps::ToggleBookmark(int digit) {
  SourceEditor* editor = window_.CurrentEditor();
  if (!editor) return false;
  const bool set = bookmarks_.Toggle(*editor, digit);
  Tell(set ? QString("Bookmark %1 set at line %2").arg(digit).arg(editor->Cursor().Line)
           : QString("Bookmark %1 cleared").arg(digit));
  return set;
}

bool EditorJumps::GoToBookmark(int digit) {
  SourceEditor* editor = window_.CurrentEditor();
  if (!editor) return false;
  // The digit is looked up in the current editor only, so the command never leaves the file, and
  // the message names the file it looked in.
  const std::optional<int> line = Bookmarks::LineOf(*editor, digit);
  if (!line) {
    Tell(QString("Bookmark %1 is not set in %2").arg(digit).arg(editor->DisplayName()));
    return false;
  }
  const std::optional<JumpPlace> from = Here();
  ShowLine(*editor, *line);
  editor->SetCursor({1, *line});
  MovedFrom(from);
  return true;
}

bool EditorJumps::CompleteIdentifier() {
  SourceEditor* editor = PrepareRequest();
  if (!editor) return false;
  const auto offset = static_cast<std::uint32_t>(CurrentOffset(*editor));
  QStringList names;
  for (const std::string& name : CompletionsAt(index_, editor->FileName(), offset))
    names.push_back(QString::fromStdString(name));
  if (names.isEmpty()) {
    Tell(QString("Nothing completes this%1").arg(NotFoundWhy()));
    return false;
  }
  // One name is put in at once, as nothing is left to choose.
  if (names.size() == 1) {
    PutCompletion(*editor, names.front());
    return true;
  }
  // In the resolver's order, best first, not sorted again.
  editor->SendScintilla(QsciScintillaBase::SCI_AUTOCSETORDER, 2UL);  // SC_ORDER_CUSTOM
  editor->SendScintilla(QsciScintillaBase::SCI_AUTOCSETIGNORECASE, 1UL);
  // Returns while the list is still open. The chosen name arrives later through the
  // userListActivated connection made in Attach, which puts it in.
  editor->showUserList(kCompletionList, names);
  return true;
}

void EditorJumps::UpdateState() {
  // The actions and the label belong to Qt's widget tree. A QPointer turns null when its object is
  // deleted, so each is tested before use.
  if (back_) back_->setEnabled(history_.BackCount() > 0);
  if (forward_) forward_->setEnabled(history_.ForwardCount() > 0);
  if (stateLabel_) {
    stateLabel_->setText(QString("Jumps: %1 back, %2 forward")
                             .arg(history_.BackCount())
                             .arg(history_.ForwardCount()));
    // Shown once there is somewhere to go, so that it leaves the status line to the messages
    // until then.
    stateLabel_->setVisible(history_.BackCount() > 0 || history_.ForwardCount() > 0);
  }
}

void EditorJumps::Tell(const QString& text) {
  window_.ShowStatus(text);
}

bool EditorJumps::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress) return QObject::eventFilter(watched, event);
  auto* mouse = static_cast<QMouseEvent*>(event);
  auto* editor = qobject_cast<SourceEditor*>(watched->parent());
  if (!editor) return false;
  if (mouse->button() == Qt::BackButton || mouse->button() == Qt::ForwardButton) {
    // The editor under the mouse need not be the current one. It is brought to front first,
    // because Step takes its starting place from the current editor.
    window_.ShowEditor(editor);
    Step(mouse->button() == Qt::BackButton);
    return true;
  }
  if (mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::ControlModifier) {
    const QPoint at = mouse->position().toPoint();
    // The CLOSE form gives -1 when no character is near the point. A Ctrl+click in empty space is
    // then passed on to the editor as usual.
    const long position =
        editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINTCLOSE,
                              static_cast<unsigned long>(at.x()), static_cast<long>(at.y()));
    if (position < 0) return false;
    window_.ShowEditor(editor);
    // FindDeclaration works at the cursor, so the cursor has to move to the click first. The place
    // recorded for going back is therefore the clicked identifier, not where the cursor stood
    // before. The click is consumed even when no declaration is found.
    editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(position));
    FindDeclaration();
    return true;
  }
  return false;
}

}  // namespace veltrane::hosteditor
