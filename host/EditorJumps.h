#pragma once
// The editor's jumps: back and forward through the jump history, finding a declaration, going
// between a routine's declaration and its body, bookmarks, and completing an identifier; their
// menu, keys and mouse buttons, and the history's state in the status bar.

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/Bookmarks.h"
#include "host/DiskFile.h"
#include "host/HostIndex.h"
#include "host/JumpHistory.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;

namespace veltrane::hosteditor {

class EditorWindow;
class SourceEditor;

class EditorJumps final : public QObject {
  Q_OBJECT

 public:
  // Adds the Navigate menu to the window's menu bar, before its Tools menu.
  explicit EditorJumps(EditorWindow& window);
  ~EditorJumps() override;

  // An editor that opens, and one that closes.
  void Attach(SourceEditor* editor);
  void Detach(SourceEditor* editor);

  // Where the user is: the current file's cursor; none without a current file.
  std::optional<JumpPlace> Here() const;
  // A command moved the cursor from that place: a jump when it went to another file or line.
  void MovedFrom(const std::optional<JumpPlace>& from);

  bool GoBack();
  bool GoForward();
  // The declaration of the identifier at the cursor, by the index's scope rules.
  bool FindDeclaration();
  // From the routine the cursor is in to its body, or from the body to its declaration.
  bool JumpDeclarationBody();
  bool ToggleBookmark(int digit);
  bool GoToBookmark(int digit);
  // Offers the names in scope that complete the identifier before the cursor, best first;
  // false when there are none.
  bool CompleteIdentifier();

  // The keys of the add-ins' items are theirs: an item of this menu on one of them lets it go.
  void GiveWayToAddins(const QList<QAction*>& actions);

  const JumpHistory& History() const { return history_; }
  HostIndex& Index() { return index_; }
  // The index over the project, the open files and the host's libraries, as they are now.
  void UpdateIndexRoots();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenu(QMenuBar& menuBar);
  QAction* AddAction(QMenu* menu, const QString& caption, const char* name, const QKeySequence& key,
                     std::function<void()> run);
  // The current editor, its open files' texts handed to the index.
  SourceEditor* PrepareRequest();
  // The texts of the open files that differ from the disk's are the index's; the others go.
  void GiveOpenTexts();
  // The file's editor, opened when it is not, brought to front; none, told why, when it cannot
  // be opened.
  SourceEditor* ShowFile(const std::string& file);
  bool GoTo(const JumpPlace& place);
  // Opens the file and puts the cursor at the byte offset, the line shown a little below the
  // view's top when it was out of sight.
  bool ShowOffset(const std::string& file, long offset);
  void ShowLine(SourceEditor& editor, int line);
  void Step(bool back);
  void UpdateState();
  void Tell(const QString& text);
  QString NotFoundWhy() const;

  EditorWindow& window_;
  JumpHistory history_;
  Bookmarks bookmarks_;
  HostIndex index_;
  QPointer<QAction> back_;
  QPointer<QAction> forward_;
  QPointer<QLabel> stateLabel_;
  std::vector<QPointer<QAction>> actions_;
  // Each open editor's file as it was on disk when it opened: a save changes what the index
  // reads of it once it closes.
  std::map<const SourceEditor*, FileStamp> openedAs_;
  bool rootsPending_ = false;
};

}  // namespace veltrane::hosteditor
