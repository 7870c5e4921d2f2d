#pragma once
// The navigator's tree widget over the form's TTreeView: keys, characters, double-clicks,
// selections, expansions and collapses go to the form's handlers; what the handlers leave is
// QTreeView's own.

#include <QPersistentModelIndex>
#include <QTreeView>
#include <functional>

#include "navigator/TreeView.h"
#include "ui/HandlerRunner.h"
#include "ui/MatchDelegate.h"
#include "ui/OutlineModel.h"

namespace veltrane::ui {

class OutlineTreeView final : public QTreeView {
 public:
  OutlineTreeView(TTreeView& view, HandlerRunner& runner, QWidget* parent = nullptr);
  ~OutlineTreeView() override;

  OutlineModel& Model() const { return *model_; }

  // Shows the form's selected node as the current row.
  void ShowSelection();
  // Scrolls to the node; inside a batch of the tree, whose nodes may yet go, to the selected
  // node once the batch is shown.
  void ScrollToNode(OutlineNode* node);

  // Shows only the rows found, all expanded, with the selected one in view; ShowWholeTree
  // brings back the tree with its own expansion and scroll.
  void ShowOnly(std::size_t count, const std::function<OutlineNode*(std::size_t)>& nodeAt);
  void ShowWholeTree();
  // Which characters of a row to draw as matched.
  void SetRunsOf(MatchDelegate::RunsOf runsOf) { delegate_->SetRunsOf(std::move(runsOf)); }

  // Where the selection of the rows shown lives: the tree view's, unless these say otherwise
  // (rows shown that are nodes of another tree, with a selection of their own).
  struct RowSelection {
    std::function<OutlineNode*()> selected;
    std::function<void(OutlineNode*)> select;
  };
  void SetRowSelection(RowSelection selection) { rowSelection_ = std::move(selection); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  // Sets the view's state without telling the form, which asked for it.
  template <typename F>
  void Quietly(F&& change) {
    const bool was = following_;
    following_ = true;
    change();
    following_ = was;
  }
  void ViewExpansionChanged(const QModelIndex& index, bool expanded);
  void ExpandThroughForm(const QPersistentModelIndex& index, bool expanded);
  void FollowTreeExpansion(const QModelIndex& index, bool expanded);
  void ShowTreeExpansion(const QModelIndex& parent);
  void ExpandRowsFound(const QModelIndex& parent);
  void SaveScroll();
  void RestoreAfterReset();

  // Whether a change of the view is the form's own doing, which the form need not hear of.
  bool FormsDoing() const { return following_ || runner_.InHandler(); }
  OutlineNode* SelectedNode() const {
    return rowSelection_.selected ? rowSelection_.selected() : view_.Selected();
  }

  TTreeView& view_;
  HandlerRunner& runner_;
  OutlineModel* model_;
  MatchDelegate* delegate_;
  RowSelection rowSelection_;
  bool following_ = false;
  int savedScroll_ = 0;
  bool pendingScroll_ = false;
  // The whole tree's scroll while rows found are shown, and whether the form scrolled to a node
  // meanwhile, which the tree shows once it is back.
  int treeScroll_ = 0;
  bool pendingTreeScroll_ = false;
};

}  // namespace veltrane::ui
