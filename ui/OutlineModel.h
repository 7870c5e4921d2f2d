#pragma once
// The outline tree as a Qt item model: one column, an index's internal pointer is its
// OutlineNode. Nothing is made per node: the model answers from the tree and follows its
// listener, so a tree of any size opens at once.

#include <QAbstractItemModel>

#include "parser/OutlineTree.h"
#include "platform/Components.h"

namespace veltrane::ui {

class OutlineModel final : public QAbstractItemModel, private OutlineTreeListener {
  Q_OBJECT

 public:
  // images: the tree view's image list, or none for no icons.
  OutlineModel(OutlineTree& tree, const TImageList* images, QObject* parent = nullptr);
  ~OutlineModel() override;

  // The invalid index for none (the root level).
  QModelIndex IndexOf(const OutlineNode* node) const;
  static OutlineNode* NodeOf(const QModelIndex& index);
  OutlineTree& Tree() const { return tree_; }

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  // The tree expanded or collapsed the node; a view follows.
  void expansionChanged(const QModelIndex& index, bool expanded);

 private:
  void ChildrenAboutToBeInserted(OutlineNode* parent, int first, int last) override;
  void ChildrenInserted(OutlineNode* parent, int first, int last) override;
  void ChildrenAboutToBeRemoved(OutlineNode* parent, int first, int last) override;
  void ChildrenRemoved(OutlineNode* parent, int first, int last) override;
  void AboutToReset() override;
  void Reset() override;
  void ChildrenAboutToBeReordered(OutlineNode* parent) override;
  void ChildrenReordered(OutlineNode* parent) override;
  void NodeChanged(OutlineNode* node) override;
  void ExpansionChanged(OutlineNode* node) override;

  OutlineTree& tree_;
  const TImageList* images_;
  QModelIndexList reordering_;
};

}  // namespace veltrane::ui
