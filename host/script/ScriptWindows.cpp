#include "host/script/ScriptWindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include "navigator/FVeltrane.h"
#include "platform/SoftAssert.h"
#include "script/WindowReach.h"
#include "ui/KeyCodes.h"
#include "ui/NavigatorWindow.h"
#include "ui/OptionsWindow.h"
#include "ui/QtConvert.h"

namespace veltrane::hosteditor {

namespace {

// Where the window's keys go: the caption being edited, else the widget with the focus, else
// the form's keyboard control.
QWidget* KeyTarget(ui::FormWindow& window) {
  if (auto* options = dynamic_cast<ui::OptionsWindow*>(&window)) {
    if (QWidget* editor = options->LocalLibs().CaptionEditor()) return editor;
    return &options->LocalLibs();
  }
  if (auto* navigator = dynamic_cast<ui::NavigatorWindow*>(&window)) return &navigator->Tree();
  if (QWidget* focused = window.focusWidget()) return focused;
  return &window;
}

ui::OutlineTreeView* TreeOf(ui::FormWindow* window) {
  auto* navigator = dynamic_cast<ui::NavigatorWindow*>(window);
  return navigator ? &navigator->Tree() : nullptr;
}

// Press, release, double-click and release at that place of the widget, as a mouse gives them.
void DoubleClickAt(QWidget* widget, QPoint at) {
  const QPointF local(at);
  const QPointF global(widget->mapToGlobal(at));
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                  QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
    const bool down = type != QEvent::MouseButtonRelease;
    QMouseEvent event(type, local, global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  }
}

template <typename Widget>
Widget* WidgetNamed(ui::FormWindow& window, const std::string& name) {
  return window.findChild<Widget*>(ui::ToQString(name));
}

}  // namespace

void ScriptWindows::Key(TForm& form, const script::KeyStroke& stroke, int downs) {
  ui::FormWindow* window = toolkit_.WindowOf(form);
  VELTRANE_ASSERT(window, return );
  const ui::QtKey key = ui::QtKeyOf(stroke.key, stroke.shift);
  const QString text = QString::fromStdString(stroke.chars);
  // The user types into the keyboard control: it has the focus.
  KeyTarget(*window)->setFocus();
  // Held, a key repeats its downs and is released once.
  for (int k = 0; k < downs; ++k) {
    QTest::sendKeyEvent(QTest::Press, KeyTarget(*window), static_cast<Qt::Key>(key.key), text,
                        key.modifiers);
    if (script::Closed(form)) return;
  }
  QTest::sendKeyEvent(QTest::Release, KeyTarget(*window), static_cast<Qt::Key>(key.key), text,
                      key.modifiers);
}

void ScriptWindows::TurnTo(TForm& form) {
  if (auto* options = dynamic_cast<ui::OptionsWindow*>(toolkit_.WindowOf(form)))
    options->LocalLibs().EndCaptionEdit();
}

// A click on a row: the row becomes the current one, and the tree scrolls the node into view.
void ScriptWindows::Select(TVeltraneForm& form, OutlineNode* node) {
  ui::FormWindow* window = toolkit_.WindowOf(form);
  ui::OutlineTreeView* tree = TreeOf(window);
  VELTRANE_ASSERT(tree, return );
  const QModelIndex index = tree->Model().IndexOf(node);
  if (index.isValid()) {
    // Qt's own scrolling would expand the ancestors behind the tree's back.
    const bool autoScrolls = tree->hasAutoScroll();
    tree->setAutoScroll(false);
    tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    tree->setAutoScroll(autoScrolls);
  } else if (form.FindingEverywhere()) {
    window->Dispatch([&form, node] { form.SelectEverywhereRow(node); });
  } else {
    window->Dispatch([&form, node] { form.TreeView.SetSelected(node); });
  }
  // The rows found everywhere are in view as they are shown; nodes of the tree are scrolled to.
  if (!form.FindingEverywhere())
    window->Dispatch([&form, node] { form.TreeView.MakeVisible(node); });
}

// A click on a row's expand button: Qt's expansion, which the tree view hands to the form. Rows
// found while finding have no such button; the tree itself expands them.
void ScriptWindows::Expand(TVeltraneForm& form, OutlineNode* node) {
  ClickExpandButton(form, node, true);
}

void ScriptWindows::Collapse(TVeltraneForm& form, OutlineNode* node) {
  ClickExpandButton(form, node, false);
}

void ScriptWindows::ClickExpandButton(TVeltraneForm& form, OutlineNode* node, bool expand) {
  ui::FormWindow* window = toolkit_.WindowOf(form);
  ui::OutlineTreeView* tree = TreeOf(window);
  VELTRANE_ASSERT(tree, return );
  const QModelIndex index = tree->Model().IndexOf(node);
  if (index.isValid() && !tree->Model().ShowsOnly() && tree->itemsExpandable()) {
    tree->setExpanded(index, expand);
    return;
  }
  window->Dispatch([&form, node, expand] {
    if (expand)
      form.TreeView.Expand(node);
    else
      form.TreeView.Collapse(node);
  });
}

void ScriptWindows::DblClick(TForm& form) {
  ui::FormWindow* window = toolkit_.WindowOf(form);
  VELTRANE_ASSERT(window, return );
  if (auto* options = dynamic_cast<ui::OptionsWindow*>(window)) {
    ui::ReportListView& list = options->LocalLibs();
    QTreeWidgetItem* item = list.currentItem();
    const QPoint at = item ? list.visualItemRect(item).center() : QPoint(2, 2);
    DoubleClickAt(list.viewport(), at);
    return;
  }
  ui::OutlineTreeView* tree = TreeOf(window);
  VELTRANE_ASSERT(tree, return );
  const QModelIndex index = tree->currentIndex();
  const QRect row = index.isValid() ? tree->visualRect(index) : QRect();
  if (row.isValid() && tree->viewport()->rect().contains(row.center())) {
    DoubleClickAt(tree->viewport(), row.center());
  } else {
    auto& navigator = dynamic_cast<TVeltraneForm&>(form);
    window->Dispatch([&navigator] { navigator.TreeView.DblClick(); });
  }
}

void ScriptWindows::Click(TForm& form, TComponent& component) {
  ui::FormWindow* window = toolkit_.WindowOf(form);
  VELTRANE_ASSERT(window, return );
  if (auto* button = WidgetNamed<QAbstractButton>(*window, component.Name)) {
    button->click();
    return;
  }
  // A popup menu's item, chosen from the menu that the popup command opened.
  if (const std::function<void()> click = script::ClickOf(&component)) window->Dispatch(click);
}

void ScriptWindows::SetText(TForm& form, TComponent& edit, const std::string& text) {
  ui::FormWindow* window = toolkit_.WindowOf(form);
  VELTRANE_ASSERT(window, return );
  auto* line = WidgetNamed<QLineEdit>(*window, edit.Name);
  VELTRANE_ASSERT(line, return );
  // The text typed over the whole old one, as one edit.
  line->setFocus();
  line->selectAll();
  line->insert(QString::fromStdString(text));
}

void ScriptWindows::SetChecked(TForm& form, TComponent& check, bool checked) {
  ui::FormWindow* window = toolkit_.WindowOf(form);
  VELTRANE_ASSERT(window, return );
  auto* box = WidgetNamed<QAbstractButton>(*window, check.Name);
  VELTRANE_ASSERT(box, return );
  if (box->isChecked() != checked) box->click();
}

void ScriptWindows::SetItem(TForm& form, TComponent& control, int row) {
  ui::FormWindow* window = toolkit_.WindowOf(form);
  VELTRANE_ASSERT(window, return );
  if (auto* combo = WidgetNamed<QComboBox>(*window, control.Name)) {
    // As a pick from the list: the box shows the item and says it was activated.
    combo->setCurrentIndex(row);
    emit combo->activated(row);
    return;
  }
  auto* options = dynamic_cast<ui::OptionsWindow*>(window);
  VELTRANE_ASSERT(options && &control == &dynamic_cast<TVeltraneOptions&>(form).LVLocalLibs,
                  return );
  ui::ReportListView& list = options->LocalLibs();
  if (row < 0)
    list.clearSelection();
  else
    list.setCurrentItem(list.topLevelItem(row));
}

void ScriptWindows::Rename(TForm& form, TListView& list, int row, const std::string& text) {
  auto* options = dynamic_cast<ui::OptionsWindow*>(toolkit_.WindowOf(form));
  VELTRANE_ASSERT(options, return );
  ui::ReportListView& view = options->LocalLibs();
  if (list.EditingIndex() != row) {
    view.EndCaptionEdit();
    view.setCurrentItem(view.topLevelItem(row));
    static_cast<QAbstractItemView&>(view).edit(view.model()->index(row, 0));
  }
  auto* editor = qobject_cast<QLineEdit*>(view.CaptionEditor());
  if (!editor) return;
  editor->setText(QString::fromStdString(text));
  QTest::keyClick(editor, Qt::Key_Return);
}

void ScriptWindows::Popup(TForm& form, TPopupMenu& menu) {
  ui::FormWindow* window = toolkit_.WindowOf(form);
  VELTRANE_ASSERT(window, return );
  window->Dispatch([&menu] { menu.Popup(); });
}

void ScriptWindows::Close(TForm& form) {
  ui::FormWindow* window = toolkit_.WindowOf(form);
  VELTRANE_ASSERT(window, return );
  window->close();
}

void ScriptWindows::Deactivate(TForm& form) {
  ui::FormWindow* window = toolkit_.WindowOf(form);
  VELTRANE_ASSERT(window, return );
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(window, &deactivate);
}

}  // namespace veltrane::hosteditor
