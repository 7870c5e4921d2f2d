#include "ui/OutlineModel.h"

#include "ui/OutlineImages.h"
#include "ui/QtConvert.h"

namespace veltrane::ui {

OutlineModel::OutlineModel(OutlineTree& tree, const TImageList* images, QObject* parent)
    : QAbstractItemModel(parent), tree_(tree), images_(images) {
  tree_.SetListener(this);
}

OutlineModel::~OutlineModel() {
  tree_.SetListener(nullptr);
}

OutlineNode* OutlineModel::NodeOf(const QModelIndex& index) {
  return index.isValid() ? static_cast<OutlineNode*>(index.internalPointer()) : nullptr;
}

QModelIndex OutlineModel::IndexOf(const OutlineNode* node) const {
  if (!node) return {};
  return createIndex(node->Index(), 0, const_cast<OutlineNode*>(node));
}

QModelIndex OutlineModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  const OutlineNode* node = NodeOf(parent);
  const int count = node ? node->Count() : tree_.RootCount();
  if (row >= count) return {};
  return createIndex(row, 0, node ? node->Item(row) : tree_.Root(row));
}

QModelIndex OutlineModel::parent(const QModelIndex& child) const {
  const OutlineNode* node = NodeOf(child);
  return node ? IndexOf(node->Parent()) : QModelIndex();
}

int OutlineModel::rowCount(const QModelIndex& parent) const {
  if (parent.column() > 0) return 0;
  const OutlineNode* node = NodeOf(parent);
  return node ? node->Count() : tree_.RootCount();
}

int OutlineModel::columnCount(const QModelIndex&) const {
  return 1;
}

bool OutlineModel::hasChildren(const QModelIndex& parent) const {
  const OutlineNode* node = NodeOf(parent);
  return node ? node->HasChildren() : !tree_.IsEmpty();
}

QVariant OutlineModel::data(const QModelIndex& index, int role) const {
  const OutlineNode* node = NodeOf(index);
  if (!node) return {};
  switch (role) {
    case Qt::DisplayRole:
      return ToQString(node->Caption());
    case Qt::DecorationRole: {
      const QIcon icon = ImageListIcon(images_, node->ImageIndex());
      return icon.isNull() ? QVariant() : QVariant(icon);
    }
    default:
      return {};
  }
}

// Captions are read-only.
Qt::ItemFlags OutlineModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void OutlineModel::ChildrenAboutToBeInserted(OutlineNode* parent, int first, int last) {
  beginInsertRows(IndexOf(parent), first, last);
}

void OutlineModel::ChildrenInserted(OutlineNode*, int, int) {
  endInsertRows();
}

void OutlineModel::ChildrenAboutToBeRemoved(OutlineNode* parent, int first, int last) {
  beginRemoveRows(IndexOf(parent), first, last);
}

void OutlineModel::ChildrenRemoved(OutlineNode*, int, int) {
  endRemoveRows();
}

void OutlineModel::AboutToReset() {
  beginResetModel();
}

void OutlineModel::Reset() {
  endResetModel();
}

void OutlineModel::ChildrenAboutToBeReordered(OutlineNode* parent) {
  const QModelIndex parentIndex = IndexOf(parent);
  emit layoutAboutToBeChanged({QPersistentModelIndex(parentIndex)},
                              QAbstractItemModel::VerticalSortHint);
  reordering_.clear();
  for (const QModelIndex& held : persistentIndexList()) {
    if (NodeOf(held) && NodeOf(held)->Parent() == parent) reordering_.append(held);
  }
}

// A held index keeps its node, which now stands at another row.
void OutlineModel::ChildrenReordered(OutlineNode* parent) {
  for (const QModelIndex& held : reordering_) changePersistentIndex(held, IndexOf(NodeOf(held)));
  reordering_.clear();
  emit layoutChanged({QPersistentModelIndex(IndexOf(parent))},
                     QAbstractItemModel::VerticalSortHint);
}

void OutlineModel::NodeChanged(OutlineNode* node) {
  const QModelIndex changed = IndexOf(node);
  emit dataChanged(changed, changed);
}

void OutlineModel::ExpansionChanged(OutlineNode* node) {
  emit expansionChanged(IndexOf(node), node->Expanded());
}

}  // namespace veltrane::ui
