#pragma once
// The outline tree as a Qt item model: one column, an index's internal pointer is its
// OutlineNode. Nothing is made per node: the model answers from the tree and follows its
// listener, so a tree of any size opens at once.
//
// While the navigator finds, the model shows only the rows found instead: each under its
// parent's row as in the tree, so the view indents and draws branches as for the whole tree.
// Such an index's internal id is its place among those rows.

#include <QAbstractItemModel>
#include <cstddef>
#include <functional>
#include <vector>

#include "parser/OutlineTree.h"
#include "platform/Components.h"

namespace veltrane::ui {

class OutlineModel final : public QAbstractItemModel, private OutlineTreeListener {
  Q_OBJECT

 public:
  // images: the tree view's image list, or none for no icons.
  OutlineModel(OutlineTree& tree, const TImageList* images, QObject* parent = nullptr);
  ~OutlineModel() override;

  // The invalid index for none (the root level), and for a node not shown.
  QModelIndex IndexOf(const OutlineNode* node) const;
  static OutlineNode* NodeOf(const QModelIndex& index);
  OutlineTree& Tree() const { return tree_; }

  // Shows only these nodes, in this order; every ancestor of one must be among them. False
  // when it shows those rows already.
  bool ShowOnly(std::size_t count, const std::function<OutlineNode*(std::size_t)>& nodeAt);
  // The whole tree again.
  void ShowWholeTree();
  bool ShowsOnly() const { return only_; }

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

  struct OnlyRow {
    OutlineNode* node;
    int parent;  // its parent's place among the rows, -1 at the root level
    int row;     // its row under that parent
  };
  OutlineNode* NodeAt(const QModelIndex& index) const;
  int ChildCount(int place) const;
  // Nodes go from the tree under rows found: the rows go too, until the navigator finds again.
  void DropRows();

  OutlineTree& tree_;
  const TImageList* images_;
  QModelIndexList reordering_;
  bool only_ = false;
  std::vector<OnlyRow> rows_;
  // The places of the children of the root level (slot 0) and of each row (slot place + 1):
  // children_[firstChild_[slot]] up to children_[firstChild_[slot + 1]].
  std::vector<int> firstChild_;
  std::vector<int> children_;
  mutable std::size_t lastFound_ = 0;
};

}  // namespace veltrane::ui
