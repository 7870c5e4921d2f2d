/*
 * Turns keys, typed letters and double-clicks into selection moves and expansions over the outline
 * tree. A handler sees the input first, and a key that is 0 afterwards gets no built-in action.
 * Moves walk the shown rows with NextVisible and PrevVisible and end in SelectAndShow, while
 * Expand and Collapse ask their events before changing Items. The selection is a bare pointer to a
 * node of Items, so a removal observer keeps it from outliving that node.
 */
#include "navigator/TreeView.h"

#include "platform/AsciiText.h"

namespace veltrane {

namespace {

constexpr int kRowHeight = 16;

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The keys that move the selection or expand and collapse.
bool IsNavigationKey(int key) {
  switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_BACK:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
      return true;
    default:
      return false;
  }
}

}  // namespace

TTreeView::TTreeView(std::string name) : TControl(std::move(name)) {
  Items.SetRemovalObserver(
      [this](OutlineNode* parent, int first, int last) { ForgetRemoved(parent, first, last); });
}

TTreeView::~TTreeView() {
  // The observer captures this, and Items is destroyed after this body, so it is detached first to
  // keep the tree's teardown from calling back into the control.
  Items.SetRemovalObserver(nullptr);
}

void TTreeView::ForgetRemoved(OutlineNode* parent, int first, int last) {
  // Climbs from the selection to its ancestor directly below parent (a root when parent is null).
  // Removing children 2 to 4 clears the selection if that ancestor has index 3, however deep the
  // selected node lies. Parent and Index are read here, so the nodes must still be linked.
  for (OutlineNode* node = selected_; node; node = node->Parent()) {
    if (node->Parent() == parent) {
      if (node->Index() >= first && node->Index() <= last) selected_ = nullptr;
      return;
    }
  }
}

void TTreeView::SetSelected(OutlineNode* node) {
  selected_ = node;
  if (node && OnGetSelectedIndex) OnGetSelectedIndex(this, node);
}

void TTreeView::MakeVisible(OutlineNode* node) {
  if (!node) return;
  // Goes from the nearest ancestor outwards; a refused expansion does not stop the climb or the
  // scrolling after it.
  for (OutlineNode* p = node->Parent(); p; p = p->Parent()) {
    if (!p->Expanded()) Expand(p);
  }
  if (OnScrollIntoView) OnScrollIntoView(node);
}

void TTreeView::Expand(OutlineNode* node) {
  // Children are tested before the event, so a node filled on demand needs a placeholder child to
  // be asked about.
  if (!node || node->Expanded() || !node->HasChildren()) return;
  bool allow = true;
  if (OnExpanding) OnExpanding(this, node, allow);
  if (allow) Items.Expand(node);
}

void TTreeView::Collapse(OutlineNode* node) {
  if (!node || !node->Expanded()) return;
  bool allow = true;
  if (OnCollapsing) OnCollapsing(this, node, allow);
  if (allow) Items.Collapse(node);
}

void TTreeView::Toggle(OutlineNode* node) {
  if (!node) return;
  if (node->Expanded())
    Collapse(node);
  else
    Expand(node);
}

OutlineNode* TTreeView::LastVisible() const {
  OutlineNode* node = Items.RootCount() ? Items.Root(Items.RootCount() - 1) : nullptr;
  while (node && node->Expanded() && node->HasChildren()) node = node->GetLastChild();
  return node;
}

OutlineNode* TTreeView::NextVisible(const OutlineNode* node) {
  if (!node) return nullptr;
  if (node->Expanded() && node->HasChildren()) return node->GetFirstChild();
  // After the last row of a subtree comes the next sibling of the nearest ancestor that has one.
  for (const OutlineNode* n = node; n; n = n->Parent()) {
    if (OutlineNode* next = n->GetNextSibling()) return next;
  }
  return nullptr;
}

OutlineNode* TTreeView::PrevVisible(const OutlineNode* node) {
  if (!node) return nullptr;
  OutlineNode* prev = node->GetPrevSibling();
  if (!prev) return node->Parent();
  while (prev->Expanded() && prev->HasChildren()) prev = prev->GetLastChild();
  return prev;
}

bool TTreeView::IsVisible(const OutlineNode& node) {
  for (const OutlineNode* parent = node.Parent(); parent; parent = parent->Parent()) {
    if (!parent->Expanded()) return false;
  }
  return true;
}

int TTreeView::PageRows() const {
  // A page is one row less than fits: a Height of 160 gives 10 rows and a page of 9, and the
  // smallest page is 1.
  const int rows = Height / kRowHeight;
  return rows > 1 ? rows - 1 : 1;
}

void TTreeView::SelectAndShow(OutlineNode* node) {
  // Null means there is no row that way, as above the first one, and the selection stays.
  if (!node) return;
  SetSelected(node);
  MakeVisible(node);
}

void TTreeView::KeyDown(int key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
  if (key != 0) DefaultKey(key);
}

void TTreeView::KeyPress(char key) {
  if (OnKeyPress) OnKeyPress(this, key);
  if (key != 0) IncrementalSearch(key);
}

void TTreeView::KeyUp(int key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TTreeView::DblClick() {
  if (OnDblClick) OnDblClick(this);
  // Reads the selection after the handler has run, so a node it selected is the one toggled.
  if (!OtherRowsShown) Toggle(selected_);
}

void TTreeView::DefaultKey(int key) {
  OutlineNode* node = selected_;
  // With nothing to move from, End lands on the last row and every other move on the first.
  if (!node) {
    if (IsNavigationKey(key)) SelectAndShow(key == VK_END ? LastVisible() : FirstVisible());
    return;
  }
  switch (key) {
    case VK_UP:
      SelectAndShow(PrevVisible(node));
      break;
    case VK_DOWN:
      SelectAndShow(NextVisible(node));
      break;
    case VK_HOME:
      SelectAndShow(FirstVisible());
      break;
    case VK_END:
      SelectAndShow(LastVisible());
      break;
    case VK_PRIOR:
    case VK_NEXT: {
      OutlineNode* target = node;
      // Stops at the edge of the tree, so a short last page still moves as far as it can.
      for (int k = 0; k < PageRows(); ++k) {
        OutlineNode* step = key == VK_PRIOR ? PrevVisible(target) : NextVisible(target);
        if (!step) break;
        target = step;
      }
      SelectAndShow(target);
      break;
    }
    case VK_RIGHT:
      if (!node->HasChildren()) break;
      if (!node->Expanded())
        Expand(node);
      else
        SelectAndShow(node->GetFirstChild());
      break;
    case VK_LEFT:
      // One Left collapses the node and the next goes to its parent; on a collapsed root nothing
      // changes.
      if (node->Expanded())
        Collapse(node);
      else
        SelectAndShow(node->Parent());
      break;
    case VK_BACK:
      SelectAndShow(node->Parent());
      break;
    default:
      break;
  }
}

// A typed letter moves to the next shown node whose caption begins with it, wrapping around.
void TTreeView::IncrementalSearch(char key) {
  if (!IsLetter(key)) return;
  const char wanted = LowerAscii(key);
  // Without a selection the search starts at the last row, so its first step wraps to the first.
  OutlineNode* start = selected_ ? selected_ : LastVisible();
  if (!start) return;
  OutlineNode* node = start;
  // Steps before it tests, so the starting row comes last and repeating a letter cycles through
  // the matches.
  do {
    node = NextVisible(node);
    if (!node) node = FirstVisible();
    if (!node->Caption().empty() && LowerAscii(node->Caption()[0]) == wanted) {
      SelectAndShow(node);
      return;
    }
  } while (node != start);
}

}  // namespace veltrane
