/*
 * Builds the find and replace rows and turns clicks, Return and Escape into signals; the searching
 * itself is left to whoever receives them and reads Text, Replacement and Options back. Whether
 * the bar is open is kept nowhere but in the widgets' own hidden flags, which Open and Close set
 * and Replacing and the event filter read. An editor's Escape reaches Close through the event
 * filter, and only once CloseOnEscapeIn was called for that editor.
 */
#include "host/FindBar.h"

#include <Qsci/qsciscintilla.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace veltrane::hosteditor {

namespace {

QToolButton* Button(const QString& text, const char* name, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setText(text);
  button->setObjectName(name);
  return button;
}

}  // namespace

FindBar::FindBar(QWidget* parent) : QWidget(parent) {
  setObjectName("FindBar");
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 3, 6, 3);
  grid->setVerticalSpacing(3);

  auto* findLabel = new QLabel("Find:", this);
  findText_ = new QLineEdit(this);
  findText_->setObjectName("FindText");
  matchCase_ = new QCheckBox("Match &case", this);
  wholeWords_ = new QCheckBox("&Whole words", this);
  auto* previous = Button("Previous", "FindPrevious", this);
  auto* next = Button("Next", "FindNext", this);
  auto* close = Button("Close", "FindClose", this);
  auto* findRow = new QHBoxLayout;
  findRow->addWidget(findText_, 1);
  findRow->addWidget(matchCase_);
  findRow->addWidget(wholeWords_);
  findRow->addWidget(previous);
  findRow->addWidget(next);
  findRow->addWidget(close);
  grid->addWidget(findLabel, 0, 0);
  grid->addLayout(findRow, 0, 1);

  // One widget for the replace row, so that it shows and hides as a whole, its label beside it
  // in the column of the find row's.
  replaceLabel_ = new QLabel("Replace:", this);
  replaceText_ = new QLineEdit(this);
  replaceText_->setObjectName("ReplaceText");
  auto* replace = Button("Replace", "ReplaceOne", this);
  auto* replaceAll = Button("Replace All", "ReplaceAll", this);
  // Adding the field and the buttons to this row's layout makes them its children, so hiding the
  // row hides them too.
  replaceRow_ = new QWidget(this);
  auto* replaceRow = new QHBoxLayout(replaceRow_);
  replaceRow->setContentsMargins(0, 0, 0, 0);
  replaceRow->addWidget(replaceText_, 1);
  replaceRow->addWidget(replace);
  replaceRow->addWidget(replaceAll);
  grid->addWidget(replaceLabel_, 1, 0);
  grid->addWidget(replaceRow_, 1, 1);

  // returnPressed carries no modifiers, so they are asked for here: Return searches forward,
  // Shift+Return backward.
  connect(findText_, &QLineEdit::returnPressed, this,
          [this] { emit findRequested(!(QApplication::keyboardModifiers() & Qt::ShiftModifier)); });
  connect(next, &QToolButton::clicked, this, [this] { emit findRequested(true); });
  connect(previous, &QToolButton::clicked, this, [this] { emit findRequested(false); });
  connect(replaceText_, &QLineEdit::returnPressed, this, [this] { emit replaceRequested(); });
  connect(replace, &QToolButton::clicked, this, [this] { emit replaceRequested(); });
  connect(replaceAll, &QToolButton::clicked, this, [this] { emit replaceAllRequested(); });
  connect(close, &QToolButton::clicked, this, [this] { Close(); });

  // This shortcut works only while the focus is in the bar or its children; eventFilter handles
  // the key for editors.
  auto* escape = new QAction(this);
  escape->setShortcut(Qt::Key_Escape);
  escape->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QAction::triggered, this, [this] { Close(); });
  addAction(escape);

  // Hidden explicitly, or the bar would appear together with its parent.
  hide();
}

// Also switches a bar that is already open between finding and replacing. With an empty selection
// the last search text stays, selected, so that typing replaces it.
void FindBar::Open(bool replacing, const QString& selection) {
  replaceRow_->setVisible(replacing);
  replaceLabel_->setVisible(replacing);
  show();
  if (!selection.isEmpty()) findText_->setText(selection);
  findText_->setFocus();
  findText_->selectAll();
}

// A bar already hidden emits nothing, so closed comes once per closing, after the bar is hidden.
void FindBar::Close() {
  if (isHidden()) return;
  hide();
  emit closed();
}

void FindBar::CloseOnEscapeIn(QsciScintilla* editor) {
  editor->installEventFilter(this);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || isHidden()) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  auto* editor = qobject_cast<QsciScintilla*>(watched);
  // Escape with a modifier, or while a list or call tip is up, goes on to the editor.
  if (!editor || key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier ||
      editor->isListActive() || editor->isCallTipActive())
    return false;
  Close();
  return true;
}

bool FindBar::Replacing() const {
  // The row keeps its own flag when the bar closes, so both are checked.
  return !isHidden() && !replaceRow_->isHidden();
}

QString FindBar::Text() const {
  return findText_->text();
}

QString FindBar::Replacement() const {
  return replaceText_->text();
}

SearchOptions FindBar::Options() const {
  return {matchCase_->isChecked(), wholeWords_->isChecked()};
}

}  // namespace veltrane::hosteditor
