#pragma once
// A list view in report style bound to a TListView: rows of a caption and its sub-items under
// the column headers, the selected row, a caption edited in place and the popup menu.

#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "platform/Components.h"
#include "platform/Keys.h"
#include "ui/HandlerRunner.h"

namespace veltrane::ui {

class ReportListView final : public QTreeWidget {
 public:
  ReportListView(TListView& list, HandlerRunner& runner, QWidget* parent);

  // Shows the rows, the selection and the editing of the component.
  void Show();
  // The editor of the caption being edited in place, or none.
  QWidget* CaptionEditor() const { return editor_; }
  // The user turns to another control: the caption typed stays.
  void EndCaptionEdit() {
    if (editor_) commitData(editor_);
  }

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void commitData(QWidget* editor) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void ShowRows();
  void ShowSelection();
  void CloseCaptionEditor();
  void OpenCaptionEditor(int row);

  TListView& list_;
  HandlerRunner& runner_;
  // A click on the selected row edits its caption unless a double-click follows.
  QTimer pendingEdit_;
  int pendingRow_ = -1;
  QPointer<QWidget> editor_;
  int editorRow_ = -1;
  bool showing_ = false;  // what changes in the widget now is the component's doing
  bool opening_ = false;  // the editor opens because the component edits
};

}  // namespace veltrane::ui
