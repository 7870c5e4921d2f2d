#include "ui/OutlineTreeView.h"

#include <QHeaderView>
#include <QScrollBar>

#include "ui/KeyCodes.h"

namespace veltrane::ui {

OutlineTreeView::OutlineTreeView(TTreeView& view, HandlerRunner& runner, QWidget* parent)
    : QTreeView(parent),
      view_(view),
      runner_(runner),
      model_(new OutlineModel(view.Items, view.Images, this)),
      delegate_(new MatchDelegate(this)) {
  setModel(model_);
  setItemDelegate(delegate_);
  setHeaderHidden(true);
  // Row heights are the same for every row, so that a large tree lays out without asking each.
  setUniformRowHeights(true);
  setAnimated(false);
  setIndentation(view.Indent);
  if (view.ReadOnly) setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setFrameShape(view.ShowBorder ? QFrame::StyledPanel : QFrame::NoFrame);
  if (view.Images) setIconSize(QSize(view.Images->Width, view.Images->Height));

  connect(this, &QTreeView::expanded, this,
          [this](const QModelIndex& index) { ViewExpansionChanged(index, true); });
  connect(this, &QTreeView::collapsed, this,
          [this](const QModelIndex& index) { ViewExpansionChanged(index, false); });
  // The tree control's double-click: the handler, then the selected node toggles.
  setExpandsOnDoubleClick(false);
  connect(this, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex&) { runner_.Dispatch([this] { view_.DblClick(); }); });
  connect(model_, &OutlineModel::expansionChanged, this, &OutlineTreeView::FollowTreeExpansion);
  // After the view's own reset, which forgets every expanded row.
  connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, &OutlineTreeView::SaveScroll);
  connect(model_, &QAbstractItemModel::modelReset, this, &OutlineTreeView::RestoreAfterReset);

  view_.OnScrollIntoView = [this](OutlineNode* node) { ScrollToNode(node); };
  Quietly([this] { ShowTreeExpansion(QModelIndex()); });
  ShowSelection();
}

OutlineTreeView::~OutlineTreeView() {
  view_.OnScrollIntoView = nullptr;
}

namespace {

bool AncestorsExpanded(const OutlineNode* node) {
  for (const OutlineNode* parent = node->Parent(); parent; parent = parent->Parent())
    if (!parent->Expanded()) return false;
  return true;
}

}  // namespace

void OutlineTreeView::ShowSelection() {
  if (view_.Items.Updating()) return;
  OutlineNode* selected = SelectedNode();
  const QModelIndex wanted = model_->IndexOf(selected);
  if (currentIndex() == wanted && (!wanted.isValid() || selectionModel()->isSelected(wanted)))
    return;
  // Qt scrolls to a new current row by expanding its parents, which only the form may do.
  const bool scroll = !wanted.isValid() || model_->ShowsOnly() || AncestorsExpanded(selected);
  const bool autoScrolls = hasAutoScroll();
  setAutoScroll(autoScrolls && scroll);
  Quietly([&] {
    if (wanted.isValid())
      selectionModel()->setCurrentIndex(wanted, QItemSelectionModel::ClearAndSelect);
    else
      selectionModel()->clear();
  });
  setAutoScroll(autoScrolls);
}

void OutlineTreeView::ScrollToNode(OutlineNode* node) {
  if (view_.Items.Updating()) {
    pendingScroll_ = true;
    return;
  }
  if (model_->ShowsOnly()) pendingTreeScroll_ = true;
  const QModelIndex index = model_->IndexOf(node);
  if (index.isValid()) scrollTo(index);
}

// Every key is the tree control's: its handlers first, then its own keys and letters, so that
// the window behaves as the form's tree does.
void OutlineTreeView::keyPressEvent(QKeyEvent* event) {
  event->accept();
  if (const int key = VirtualKey(*event)) {
    const TShiftState shift = ShiftState(event->modifiers());
    runner_.Dispatch([&] { view_.KeyDown(key, shift); });
    // As on the platform, the character follows its key unless the key closed the window.
    if (!isVisible()) return;
  }
  for (const char typed : TypedChars(*event)) {
    runner_.Dispatch([&] { view_.KeyPress(typed); });
    if (!isVisible()) return;
  }
}

// The platform reports no release for a key's auto-repeat.
void OutlineTreeView::keyReleaseEvent(QKeyEvent* event) {
  event->accept();
  const int key = event->isAutoRepeat() ? 0 : VirtualKey(*event);
  if (key == 0) return;
  const TShiftState shift = ShiftState(event->modifiers());
  runner_.Dispatch([&] { view_.KeyUp(key, shift); });
}

// Qt makes the first row current when the view gets the focus without one; the tree keeps
// none selected until the user chooses.
void OutlineTreeView::focusInEvent(QFocusEvent* event) {
  Quietly([&] { QTreeView::focusInEvent(event); });
  ShowSelection();
}

void OutlineTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTreeView::currentChanged(current, previous);
  if (FormsDoing()) return;
  OutlineNode* node = OutlineModel::NodeOf(current);
  if (!node || node == SelectedNode()) return;
  runner_.Dispatch([this, node] {
    if (rowSelection_.select)
      rowSelection_.select(node);
    else
      view_.SetSelected(node);
  });
}

// The user expanded or collapsed a row with Qt's own keys or mouse: the form hears of it through
// its tree view, which may fill the node first. That runs once Qt is done with the row, since a
// filling rebuilds the rows Qt is walking; posted events come before the next paint.
void OutlineTreeView::ViewExpansionChanged(const QModelIndex& index, bool expanded) {
  if (FormsDoing() || model_->ShowsOnly()) return;
  const OutlineNode* node = OutlineModel::NodeOf(index);
  if (!node) return;
  if (node->Expanded() == expanded) {
    if (expanded) Quietly([&] { ShowTreeExpansion(index); });
    return;
  }
  const QPersistentModelIndex held(index);
  QMetaObject::invokeMethod(
      this, [this, held, expanded] { ExpandThroughForm(held, expanded); }, Qt::QueuedConnection);
}

void OutlineTreeView::ExpandThroughForm(const QPersistentModelIndex& index, bool expanded) {
  OutlineNode* node = OutlineModel::NodeOf(index);
  if (!node || isExpanded(index) != expanded || node->Expanded() == expanded) return;
  runner_.Dispatch([&] {
    if (expanded)
      view_.Expand(node);
    else
      view_.Collapse(node);
  });
  // Refused, or nothing to show: the row shows the tree's state again. After a filling the row
  // was rebuilt, and the rebuilt view shows that state already.
  if (const OutlineNode* now = OutlineModel::NodeOf(index);
      now && isExpanded(index) != now->Expanded())
    Quietly([&] { setExpanded(index, now->Expanded()); });
}

// Nodes below a collapsed node keep their own state, which the view learns as they come into
// view.
void OutlineTreeView::FollowTreeExpansion(const QModelIndex& index, bool expanded) {
  Quietly([&] {
    setExpanded(index, expanded);
    if (expanded) ShowTreeExpansion(index);
  });
}

// Only expanded nodes are walked, so a collapsed subtree of any size costs nothing.
void OutlineTreeView::ShowTreeExpansion(const QModelIndex& parent) {
  const OutlineNode* parentNode = OutlineModel::NodeOf(parent);
  const int count = parentNode ? parentNode->Count() : view_.Items.RootCount();
  for (int row = 0; row < count; ++row) {
    const OutlineNode* node = parentNode ? parentNode->Item(row) : view_.Items.Root(row);
    if (!node->Expanded()) continue;
    const QModelIndex index = model_->IndexOf(node);
    setExpanded(index, true);
    ShowTreeExpansion(index);
  }
}

// Right after a reset Qt only notes each expanded row; the one layout comes after.
void OutlineTreeView::ExpandRowsFound(const QModelIndex& parent) {
  const int count = model_->rowCount(parent);
  for (int row = 0; row < count; ++row) {
    const QModelIndex index = model_->index(row, 0, parent);
    if (!model_->hasChildren(index)) continue;
    setExpanded(index, true);
    ExpandRowsFound(index);
  }
}

void OutlineTreeView::ShowOnly(std::size_t count,
                               const std::function<OutlineNode*(std::size_t)>& nodeAt) {
  const bool fromTree = !model_->ShowsOnly();
  if (fromTree) {
    treeScroll_ = verticalScrollBar()->value();
    pendingTreeScroll_ = false;
  }
  // The rows found are all open: the user neither expands nor collapses them.
  setItemsExpandable(false);
  if (!model_->ShowOnly(count, nodeAt)) {
    ShowSelection();
    return;
  }
  if (fromTree) verticalScrollBar()->setValue(0);
  if (currentIndex().isValid()) scrollTo(currentIndex());
}

void OutlineTreeView::ShowWholeTree() {
  if (!model_->ShowsOnly()) return;
  model_->ShowWholeTree();
  setItemsExpandable(true);
  verticalScrollBar()->setValue(treeScroll_);
  if (pendingTreeScroll_) {
    pendingTreeScroll_ = false;
    if (const OutlineNode* node = view_.Selected(); node && AncestorsExpanded(node))
      ScrollToNode(view_.Selected());
  }
}

void OutlineTreeView::SaveScroll() {
  savedScroll_ = verticalScrollBar()->value();
}

void OutlineTreeView::RestoreAfterReset() {
  Quietly([this] {
    if (model_->ShowsOnly())
      ExpandRowsFound(QModelIndex());
    else
      ShowTreeExpansion(QModelIndex());
  });
  ShowSelection();
  doItemsLayout();
  verticalScrollBar()->setValue(savedScroll_);
  if (pendingScroll_) {
    pendingScroll_ = false;
    ScrollToNode(view_.Selected());
  }
}

}  // namespace veltrane::ui
