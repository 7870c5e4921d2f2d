/*
 * Adapts an OutlineTree to Qt's item model and passes the tree's change notices on as model
 * signals. There are two modes: with the whole tree an index points to its node, while with rows
 * found (only_) it holds a place in rows_. Switching between them resets the model, as old indexes
 * would be misread. The tree's notices come in pairs around a change, and the mode must stay the
 * same between the two, because Qt needs each begin call matched by its end call.
 */
#include "ui/OutlineModel.h"

#include <algorithm>

#include "ui/OutlineImages.h"
#include "ui/QtConvert.h"

namespace veltrane::ui {

OutlineModel::OutlineModel(OutlineTree& tree, const TImageList* images, QObject* parent)
    : QAbstractItemModel(parent), tree_(tree), images_(images) {
  tree_.SetListener(this);
}

// The tree is still used here, so it must outlive the model.
OutlineModel::~OutlineModel() {
  tree_.SetListener(nullptr);
}

// Gives null for an invalid index and for one that belongs to another kind of model.
OutlineNode* OutlineModel::NodeOf(const QModelIndex& index) {
  const auto* model = qobject_cast<const OutlineModel*>(index.model());
  return model ? model->NodeAt(index) : nullptr;
}

OutlineNode* OutlineModel::NodeAt(const QModelIndex& index) const {
  if (!index.isValid()) return nullptr;
  if (!only_) return static_cast<OutlineNode*>(index.internalPointer());
  const std::size_t place = index.internalId();
  return place < rows_.size() ? rows_[place].node : nullptr;
}

// Place -1 stands for the root, hence the shift by one. The children of a slot lie between its
// offset and the next one, and a place past the end has none.
int OutlineModel::ChildCount(int place) const {
  const auto slot = static_cast<std::size_t>(place + 1);
  return slot + 1 < firstChild_.size() ? firstChild_[slot + 1] - firstChild_[slot] : 0;
}

// A linear search: asked for the selected node, once a keystroke, never for each row.
QModelIndex OutlineModel::IndexOf(const OutlineNode* node) const {
  // A null node gives the invalid index, which is how Qt names the root.
  if (!node) return {};
  if (!only_) return createIndex(node->Index(), 0, const_cast<OutlineNode*>(node));
  // lastFound_ is a hint checked against rows_ before use, so a value left from earlier rows costs
  // a search, not a wrong answer.
  if (lastFound_ >= rows_.size() || rows_[lastFound_].node != node) {
    const auto found = std::find_if(rows_.begin(), rows_.end(),
                                    [node](const OnlyRow& row) { return row.node == node; });
    if (found == rows_.end()) return {};
    lastFound_ = static_cast<std::size_t>(found - rows_.begin());
  }
  return createIndex(rows_[lastFound_].row, 0, static_cast<quintptr>(lastFound_));
}

QModelIndex OutlineModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  if (only_) {
    const int place = parent.isValid() ? static_cast<int>(parent.internalId()) : -1;
    if (row >= ChildCount(place)) return {};
    const int child =
        children_[static_cast<std::size_t>(firstChild_[static_cast<std::size_t>(place + 1)] + row)];
    return createIndex(row, 0, static_cast<quintptr>(child));
  }
  const OutlineNode* node = NodeAt(parent);
  const int count = node ? node->Count() : tree_.RootCount();
  if (row >= count) return {};
  return createIndex(row, 0, node ? node->Item(row) : tree_.Root(row));
}

QModelIndex OutlineModel::parent(const QModelIndex& child) const {
  if (only_) {
    if (!child.isValid() || child.internalId() >= rows_.size()) return {};
    // The parent's place was stored by ShowOnly, so no search is needed; -1 marks a top row.
    const int place = rows_[child.internalId()].parent;
    if (place < 0) return {};
    return createIndex(rows_[static_cast<std::size_t>(place)].row, 0, static_cast<quintptr>(place));
  }
  const OutlineNode* node = NodeAt(child);
  return node ? IndexOf(node->Parent()) : QModelIndex();
}

int OutlineModel::rowCount(const QModelIndex& parent) const {
  if (parent.column() > 0) return 0;
  if (only_) return ChildCount(parent.isValid() ? static_cast<int>(parent.internalId()) : -1);
  const OutlineNode* node = NodeAt(parent);
  return node ? node->Count() : tree_.RootCount();
}

int OutlineModel::columnCount(const QModelIndex&) const {
  return 1;
}

bool OutlineModel::hasChildren(const QModelIndex& parent) const {
  if (only_) return rowCount(parent) > 0;
  const OutlineNode* node = NodeAt(parent);
  return node ? node->HasChildren() : !tree_.IsEmpty();
}

QVariant OutlineModel::data(const QModelIndex& index, int role) const {
  const OutlineNode* node = NodeAt(index);
  if (!node) return {};
  switch (role) {
    case Qt::DisplayRole:
      return ToQString(node->Caption());
    case Qt::DecorationRole: {
      const QIcon icon = ImageListIcon(images_, node->ImageIndex());
      // An empty value instead of a null icon keeps the delegate from reserving room for a
      // picture.
      return icon.isNull() ? QVariant() : QVariant(icon);
    }
    default:
      return {};
  }
}

// Returns whether the rows changed. The nodes must not be null and must come in tree order.
bool OutlineModel::ShowOnly(std::size_t count,
                            const std::function<OutlineNode*(std::size_t)>& nodeAt) {
  // Finding the same nodes again skips the reset, which would cost the view its selection and
  // scroll position.
  if (only_ && rows_.size() == count) {
    std::size_t same = 0;
    while (same < count && rows_[same].node == nodeAt(same)) ++same;
    if (same == count) return false;
  }
  beginResetModel();
  only_ = true;
  rows_.clear();
  rows_.reserve(count);
  // Each count goes one slot beyond its parent's, so that the running sum below turns counts into
  // start offsets. Example: rows A, B and C under A, then D at the top give counts 0, 2, 2, 0, 0,
  // 0, offsets 0, 2, 4, 4, 4, 4 and children_ 0, 3, 1, 2.
  firstChild_.assign(count + 2, 0);
  // Rows come in tree order, so a row's parent is on the path of rows open above it.
  std::vector<int> path;
  for (std::size_t k = 0; k < count; ++k) {
    OutlineNode* node = nodeAt(k);
    const OutlineNode* parent = node->Parent();
    // Closes the rows that are not the parent. If the parent is not among the rows found, the path
    // empties and the node becomes a top row.
    while (!path.empty() && rows_[static_cast<std::size_t>(path.back())].node != parent)
      path.pop_back();
    const int place = path.empty() ? -1 : path.back();
    const auto slot = static_cast<std::size_t>(place + 1);
    rows_.push_back({node, place, firstChild_[slot + 1]++});
    path.push_back(static_cast<int>(k));
  }
  for (std::size_t slot = 1; slot < firstChild_.size(); ++slot)
    firstChild_[slot] += firstChild_[slot - 1];
  children_.resize(count);
  for (std::size_t k = 0; k < count; ++k) {
    const OnlyRow& row = rows_[k];
    children_[static_cast<std::size_t>(firstChild_[static_cast<std::size_t>(row.parent + 1)] +
                                       row.row)] = static_cast<int>(k);
  }
  endResetModel();
  return true;
}

void OutlineModel::ShowWholeTree() {
  if (!only_) return;
  beginResetModel();
  only_ = false;
  rows_ = {};
  firstChild_ = {};
  children_ = {};
  endResetModel();
}

// Rows found may hold nodes about to go: none are shown until the navigator finds again.
void OutlineModel::DropRows() {
  // Leaves the reset open: ChildrenRemoved or Reset ends it once the nodes are gone. Two zero
  // offsets give the root no children, and only_ stays set, so the view is empty meanwhile.
  beginResetModel();
  rows_.clear();
  firstChild_.assign(2, 0);
  children_.clear();
}

// Captions are read-only.
Qt::ItemFlags OutlineModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// New nodes are not among the rows found, which stay as they are.
void OutlineModel::ChildrenAboutToBeInserted(OutlineNode* parent, int first, int last) {
  if (!only_) beginInsertRows(IndexOf(parent), first, last);
}

void OutlineModel::ChildrenInserted(OutlineNode*, int, int) {
  if (!only_) endInsertRows();
}

void OutlineModel::ChildrenAboutToBeRemoved(OutlineNode* parent, int first, int last) {
  if (only_)
    DropRows();
  else
    beginRemoveRows(IndexOf(parent), first, last);
}

void OutlineModel::ChildrenRemoved(OutlineNode*, int, int) {
  if (only_)
    endResetModel();
  else
    endRemoveRows();
}

void OutlineModel::AboutToReset() {
  if (only_)
    DropRows();
  else
    beginResetModel();
}

void OutlineModel::Reset() {
  endResetModel();
}

// The rows found keep the order they were found in.
void OutlineModel::ChildrenAboutToBeReordered(OutlineNode* parent) {
  if (only_) return;
  const QModelIndex parentIndex = IndexOf(parent);
  // Emitted before the held indexes are collected, because views may make persistent indexes in
  // answer to it.
  emit layoutAboutToBeChanged({QPersistentModelIndex(parentIndex)},
                              QAbstractItemModel::VerticalSortHint);
  reordering_.clear();
  for (const QModelIndex& held : persistentIndexList()) {
    // Children of this parent alone change rows; deeper indexes keep their own row and find their
    // parent through the node.
    if (NodeOf(held) && NodeOf(held)->Parent() == parent) reordering_.append(held);
  }
}

// A held index keeps its node, which now stands at another row.
void OutlineModel::ChildrenReordered(OutlineNode* parent) {
  if (only_) return;
  // The old index still points to its node, so IndexOf can read the new row from it: a node moved
  // from row 0 to row 2 gets an index with row 2 and the same pointer.
  for (const QModelIndex& held : reordering_) changePersistentIndex(held, IndexOf(NodeOf(held)));
  reordering_.clear();
  emit layoutChanged({QPersistentModelIndex(IndexOf(parent))},
                     QAbstractItemModel::VerticalSortHint);
}

void OutlineModel::NodeChanged(OutlineNode* node) {
  const QModelIndex changed = IndexOf(node);
  // A node that is not among the rows found has no index and needs no signal.
  if (changed.isValid()) emit dataChanged(changed, changed);
}

// Rows found are all shown expanded; the view shows the tree's own state once finding ends.
void OutlineModel::ExpansionChanged(OutlineNode* node) {
  if (only_) return;
  emit expansionChanged(IndexOf(node), node->Expanded());
}

}  // namespace veltrane::ui
