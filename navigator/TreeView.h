#pragma once
// The navigator's tree control: the outline tree plus what a view adds to it (the selected
// node, scrolling a node into view) and the tree control's own handling of keys, expansion and
// double-clicks that handlers leave alone. The Qt window shows the same object.

#include <functional>
#include <string>

#include "parser/OutlineTree.h"
#include "platform/Components.h"
#include "platform/Keys.h"

namespace veltrane {

class TTreeView final : public TControl {
 public:
  explicit TTreeView(std::string name);
  ~TTreeView() override;

  OutlineTree Items;

  int Indent = 19;
  bool ReadOnly = true;
  bool ShowBorder = false;
  TImageList* Images = nullptr;  // shared, not owned
  // The control shows rows that are not its tree's nodes (finding everywhere): a double-click
  // toggles no node of the tree.
  bool OtherRowsShown = false;

  using TTVExpandingEvent = std::function<void(TObject* Sender, OutlineNode* Node, bool& Allow)>;
  using TTVNodeEvent = std::function<void(TObject* Sender, OutlineNode* Node)>;
  using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
  TTVExpandingEvent OnExpanding;
  TTVExpandingEvent OnCollapsing;
  TTVNodeEvent OnGetSelectedIndex;
  TNotifyEvent OnDblClick;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  // The widget scrolls to the node.
  std::function<void(OutlineNode* node)> OnScrollIntoView;

  // None when no node is selected; a selected node that is removed leaves none selected.
  OutlineNode* Selected() const { return selected_; }
  void SetSelected(OutlineNode* node);

  // Expands the collapsed ancestors (through the expansion events) and scrolls to the node.
  void MakeVisible(OutlineNode* node);

  // As the tree control expands and collapses a node: the events may fill the node or refuse.
  // A node without children is neither expanded nor asked about.
  void Expand(OutlineNode* node);
  void Collapse(OutlineNode* node);
  void Toggle(OutlineNode* node);

  // Input as the toolkit delivers it: the handler first; what it leaves is the control's own.
  void KeyDown(int key, TShiftState shift);
  void KeyPress(char key);
  void KeyUp(int key, TShiftState shift);
  void DblClick();

  // The rows shown: roots, and the children of expanded shown nodes, in tree order.
  OutlineNode* FirstVisible() const { return Items.GetFirstNode(); }
  OutlineNode* LastVisible() const;
  static OutlineNode* NextVisible(const OutlineNode* node);
  static OutlineNode* PrevVisible(const OutlineNode* node);
  // Whether the node is one of those rows: every ancestor is expanded.
  static bool IsVisible(const OutlineNode& node);

  // How many rows a page holds, for PageUp and PageDown.
  int PageRows() const;

 private:
  void DefaultKey(int key);
  void IncrementalSearch(char key);
  void ForgetRemoved(OutlineNode* parent, int first, int last);
  void SelectAndShow(OutlineNode* node);

  OutlineNode* selected_ = nullptr;
};

}  // namespace veltrane
