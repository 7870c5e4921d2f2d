#include "ui/ReportListView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

#include "ui/KeyCodes.h"
#include "ui/PopupMenu.h"
#include "ui/QtConvert.h"

namespace veltrane::ui {

// Columns, widths and selection behaviour are read once here; Show does not read them again. The
// list and the runner are held by reference and must outlive the widget.
ReportListView::ReportListView(TListView& list, HandlerRunner& runner, QWidget* parent)
    : QTreeWidget(parent), list_(list), runner_(runner) {
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(list.RowSelect ? QAbstractItemView::SelectRows
                                      : QAbstractItemView::SelectItems);
  setAllColumnsShowFocus(list.RowSelect);
  // F2 or a click on the selected row's caption asks the list to edit it.
  setEditTriggers(list.ReadOnly
                      ? QAbstractItemView::NoEditTriggers
                      : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  if (list.HotTrack) {
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
  }
  setColumnCount(static_cast<int>(list.Columns.size()));
  QStringList captions;
  for (const TListColumn& column : list.Columns) captions << ToQString(column.Caption);
  setHeaderLabels(captions);
  // Otherwise Qt would widen the last column past its own Width to fill the view.
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(false);
  header()->setSectionsClickable(list.ColumnClick);
  for (std::size_t k = 0; k < list.Columns.size(); ++k)
    header()->resizeSection(static_cast<int>(k), list.Columns[k].Width);
  header()->setVisible(list.ShowColumnHeaders);

  pendingEdit_.setSingleShot(true);
  pendingEdit_.setInterval(QApplication::doubleClickInterval());
  connect(&pendingEdit_, &QTimer::timeout, this, [this] {
    // The selection may have moved while the timer ran, so the edit starts only if the clicked row
    // is still the selected one.
    if (pendingRow_ == list_.ItemIndex && !list_.IsEditing())
      runner_.Dispatch([this] { list_.EditCaption(pendingRow_); });
  });
  connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
    // During Show, rows removed or selected by the code would otherwise overwrite ItemIndex.
    if (showing_) return;
    const QList<QTreeWidgetItem*> selected = selectedItems();
    list_.ItemIndex = selected.isEmpty() ? -1 : indexOfTopLevelItem(selected.front());
  });
}

void ReportListView::Show() {
  if (list_.Updating()) return;
  showing_ = true;
  // An editor that ended goes before its row may go.
  const int editing = list_.EditingIndex();
  if (editor_ && editorRow_ != editing) CloseCaptionEditor();
  ShowRows();
  ShowSelection();
  // An editor still open on the same row is left alone, so a refresh does not discard the typing.
  if (editing >= 0 && !editor_) OpenCaptionEditor(editing);
  showing_ = false;
}

void ReportListView::ShowRows() {
  const int rows = static_cast<int>(list_.Items.size());
  while (topLevelItemCount() > rows) delete takeTopLevelItem(topLevelItemCount() - 1);
  const Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled |
                              (list_.ReadOnly ? Qt::NoItemFlags : Qt::ItemIsEditable);
  for (int row = 0; row < rows; ++row) {
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item) {
      item = new QTreeWidgetItem;
      item->setFlags(flags);
      addTopLevelItem(item);
    }
    const TListItem& shown = list_.Items[static_cast<std::size_t>(row)];
    for (int column = 0; column < columnCount(); ++column) {
      const std::size_t sub = static_cast<std::size_t>(column);
      // Column 0 is the caption and column n is SubItems[n - 1]. With two sub-items, columns 1 and
      // 2 show them and column 3 stays blank.
      const QString text = column == 0                    ? ToQString(shown.Caption)
                           : sub <= shown.SubItems.size() ? ToQString(shown.SubItems[sub - 1])
                                                          : QString();
      if (item->text(column) != text) item->setText(column, text);
    }
  }
}

void ReportListView::ShowSelection() {
  // An ItemIndex of -1, or one past the last row, finds no item and clears the selection.
  QTreeWidgetItem* wanted = topLevelItem(list_.ItemIndex);
  if (!wanted) {
    clearSelection();
    return;
  }
  // Both tests are needed: clearSelection leaves the current item in place, so it can be current
  // yet unselected.
  if (currentItem() != wanted || !wanted->isSelected()) setCurrentItem(wanted);
}

void ReportListView::CloseCaptionEditor() {
  QWidget* open = editor_;
  // Cleared first: the editor's loss of focus on closing is no commit.
  editor_ = nullptr;
  // The qualified call bypasses the override below, which handles a close as the user's cancel.
  QTreeWidget::closeEditor(open, QAbstractItemDelegate::NoHint);
}

void ReportListView::OpenCaptionEditor(int row) {
  const QModelIndex index = model()->index(row, 0);
  opening_ = true;
  QTreeWidget::edit(index, AllEditTriggers, nullptr);
  opening_ = false;
  // Stays null if Qt opened no editor, and the next Show then tries again.
  editor_ = indexWidget(index);
  editorRow_ = row;
}

// Where Qt would open an editor on its own, the list starts editing the row's caption, and the
// refresh after it opens the editor.
bool ReportListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  const bool wanted = trigger == AllEditTriggers || (editTriggers() & trigger) != 0;
  if (opening_ || !wanted || list_.ReadOnly) return QTreeWidget::edit(index, trigger, event);
  if (!index.isValid() || list_.IsEditing()) return false;
  // The edit waits out the double-click interval; returning true tells Qt the click was handled.
  if (trigger == SelectedClicked) {
    pendingRow_ = index.row();
    pendingEdit_.start();
    return true;
  }
  runner_.Dispatch([this, row = index.row()] { list_.EditCaption(row); });
  return list_.IsEditing();
}

// Enter, or the focus leaving the editor: the caption typed.
void ReportListView::commitData(QWidget* editor) {
  if (editor != editor_) return;
  auto* line = qobject_cast<QLineEdit*>(editor);
  const std::string caption = line ? line->text().toStdString() : std::string();
  // The caption is captured by reference, so Dispatch has to run the lambda before it returns.
  runner_.Dispatch([this, &caption] { list_.EndEdit(caption); });
}

// Escape, or an editor closed without a commit: no change. An editor that is no longer the
// open one was closed by the refresh already.
void ReportListView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint) {
  // The refresh after it closes the editor; without a hint, Tab opens no editor on the next row.
  if (editor == editor_) runner_.Dispatch([this] { list_.CancelEdit(); });
}

// The list's handler and its own row keys first; what they leave is Qt's.
void ReportListView::keyPressEvent(QKeyEvent* event) {
  int key = VirtualKey(*event);
  if (key != 0) {
    const TShiftState shift = ShiftState(event->modifiers());
    runner_.Dispatch([&] { list_.KeyDown(key, shift); });
    if (key == 0) {
      event->accept();
      return;
    }
  }
  QTreeWidget::keyPressEvent(event);
}

void ReportListView::mousePressEvent(QMouseEvent* event) {
  pendingEdit_.stop();
  QTreeWidget::mousePressEvent(event);
}

void ReportListView::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt delivers the second press of a double-click here, not to mousePressEvent, so the pending
  // edit must be stopped here too.
  pendingEdit_.stop();
  QTreeWidget::mouseDoubleClickEvent(event);
  if (list_.OnDblClick) runner_.Dispatch([this] { list_.OnDblClick(&list_); });
}

void ReportListView::contextMenuEvent(QContextMenuEvent* event) {
  if (!list_.PopupMenu) {
    QTreeWidget::contextMenuEvent(event);
    return;
  }
  ShowPopupMenu(*list_.PopupMenu, runner_, this, event->globalPos());
  event->accept();
}

}  // namespace veltrane::ui
