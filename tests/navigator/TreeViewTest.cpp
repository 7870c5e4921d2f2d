/*
 * Drives a tree view without a window: each test builds its nodes from indented text, sends keys,
 * clicks or calls, and then checks the selection and the tree printed back as text. Printing
 * includes nodes below collapsed ones, so a lost node shows up as well as a wrong expansion state.
 * Handlers are attached after the tree is built, and they record what the view asks or reports.
 */
#include <gtest/gtest.h>

#include "navigator/TreeView.h"
#include "tests/navigator/TreeText.h"

namespace veltrane {
namespace {

using support::BuildTree;
using support::FindNode;
using support::TreeText;

// The nodes shown are, in order, 1. Classes, TAlpha, TBeta, Stop;, 2. Interface and 3.
// Implementation. Run; and type sit below collapsed nodes, so moves must step over them.
constexpr const char* kTree =
    "1. Classes +\n  TAlpha = class\n    Run;\n  TBeta = class +\n    Stop;\n"
    "2. Interface\n  type\n3. Implementation\n";

TEST(TreeViewTest, keysTheHandlersLeaveMoveAndToggleAsATreeControlDoes) {
  struct Case {
    const char* from;  // none: nothing selected
    int key;
    const char* to;
    const char* tree;  // none: unchanged
  };
  // With nothing selected, the keys listed select the first node, except End, which selects the
  // last. Right expands a collapsed node but steps to the first child of an expanded one; Left
  // collapses an expanded node but otherwise goes to the parent. Backspace goes to the parent
  // without collapsing anything.
  const Case cases[] = {
      {"TAlpha = class", VK_DOWN, "TBeta = class", nullptr},
      {"TBeta = class", VK_DOWN, "Stop;", nullptr},
      {"Stop;", VK_DOWN, "2. Interface", nullptr},
      {"3. Implementation", VK_DOWN, "3. Implementation", nullptr},
      {"2. Interface", VK_UP, "Stop;", nullptr},
      {"1. Classes", VK_UP, "1. Classes", nullptr},
      {"Stop;", VK_HOME, "1. Classes", nullptr},
      {"1. Classes", VK_END, "3. Implementation", nullptr},
      {nullptr, VK_DOWN, "1. Classes", nullptr},
      {nullptr, VK_END, "3. Implementation", nullptr},
      {nullptr, VK_UP, "1. Classes", nullptr},
      {nullptr, VK_HOME, "1. Classes", nullptr},
      {nullptr, VK_PRIOR, "1. Classes", nullptr},
      {nullptr, VK_NEXT, "1. Classes", nullptr},
      {nullptr, VK_RIGHT, "1. Classes", nullptr},
      {nullptr, VK_LEFT, "1. Classes", nullptr},
      {nullptr, VK_BACK, "1. Classes", nullptr},
      {"TBeta = class", VK_RIGHT, "Stop;", nullptr},
      {"TAlpha = class", VK_RIGHT, "TAlpha = class",
       "1. Classes +\n  TAlpha = class +\n    Run;\n  TBeta = class +\n    Stop;\n"
       "2. Interface\n  type\n3. Implementation\n"},
      {"Stop;", VK_RIGHT, "Stop;", nullptr},
      {"TBeta = class", VK_LEFT, "TBeta = class",
       "1. Classes +\n  TAlpha = class\n    Run;\n  TBeta = class\n    Stop;\n"
       "2. Interface\n  type\n3. Implementation\n"},
      {"Stop;", VK_LEFT, "TBeta = class", nullptr},
      {"Stop;", VK_BACK, "TBeta = class", nullptr},
      {"TBeta = class", VK_BACK, "1. Classes", nullptr},
      {"1. Classes", VK_BACK, "1. Classes", nullptr},
      {"1. Classes", VK_NEXT, "3. Implementation", nullptr},
      {"3. Implementation", VK_PRIOR, "1. Classes", nullptr},
  };
  for (const Case& c : cases) {
    // A fresh view for each case keeps one key's expansion or selection from leaking into the
    // next.
    TTreeView view("TreeView");
    view.Height = 400;  // a page longer than the tree
    BuildTree(view.Items, kTree);
    if (c.from) view.SetSelected(FindNode(view.Items, c.from));
    view.KeyDown(c.key, 0);
    // Stops here on a null selection, since the next check dereferences it.
    ASSERT_NE(view.Selected(), nullptr) << c.from << " key " << c.key;
    EXPECT_EQ(view.Selected()->Caption(), c.to) << (c.from ? c.from : "none") << " key " << c.key;
    EXPECT_EQ(TreeText(view.Items), c.tree ? c.tree : kTree) << c.from << " key " << c.key;
  }
}

TEST(TreeViewTest, aKeyTheHandlerConsumesDoesNothingMore) {
  TTreeView view("TreeView");
  BuildTree(view.Items, kTree);
  view.SetSelected(FindNode(view.Items, "1. Classes"));
  int seen = 0;
  // The key is passed by reference, and setting it to 0 tells the view to skip its own handling.
  // Otherwise Down would have moved to TAlpha.
  view.OnKeyDown = [&seen](TObject*, int& key, TShiftState) {
    seen = key;
    key = 0;
  };
  view.KeyDown(VK_DOWN, 0);
  EXPECT_EQ(seen, VK_DOWN);
  EXPECT_EQ(view.Selected()->Caption(), "1. Classes");
}

TEST(TreeViewTest, aLetterSelectsTheNextShownNodeBeginningWithItWrappingAround) {
  TTreeView view("TreeView");
  BuildTree(view.Items, kTree);
  view.SetSelected(FindNode(view.Items, "TAlpha = class"));
  // The search ignores case and starts after the selected node, so TAlpha itself is not found
  // again.
  view.KeyPress('t');
  EXPECT_EQ(view.Selected()->Caption(), "TBeta = class");
  // From TBeta the search passes the hidden type under 2. Interface, which would match if
  // collapsed nodes were searched.
  view.KeyPress('T');
  EXPECT_EQ(view.Selected()->Caption(), "TAlpha = class");  // wrapped, Run; is hidden
  view.KeyPress('s');
  EXPECT_EQ(view.Selected()->Caption(), "Stop;");
  view.KeyPress('q');  // no caption begins with it
  EXPECT_EQ(view.Selected()->Caption(), "Stop;");
  // 3. Implementation begins with this digit, so an unchanged selection proves that digits do not
  // search.
  view.KeyPress('3');  // not a letter
  EXPECT_EQ(view.Selected()->Caption(), "Stop;");
}

TEST(TreeViewTest, expandingAsksTheEventFirstAndCollapsingToo) {
  TTreeView view("TreeView");
  BuildTree(view.Items, "7. Components\n  token\nLeaf\n");
  std::vector<std::string> asked;
  // Replaces the placeholder child while the expansion is under way, so the view has to cope with
  // the node's children changing during the call. Leaving the flag alone lets the expansion go on.
  view.OnExpanding = [&](TObject*, OutlineNode* node, bool&) {
    asked.push_back("expanding " + node->Caption());
    view.Items.DeleteChildren(node);
    view.Items.AddChild(node, "Standard");
  };
  view.OnCollapsing = [&](TObject*, OutlineNode* node, bool& allow) {
    asked.push_back("collapsing " + node->Caption());
    // Refuses the collapse, which is why the root is still expanded in the final text.
    allow = false;
  };
  OutlineNode* root = view.Items.Root(0);
  view.Expand(root);
  view.Expand(view.Items.Root(1));  // no children: nothing to ask
  view.Collapse(root);
  EXPECT_EQ(asked,
            (std::vector<std::string>{"expanding 7. Components", "collapsing 7. Components"}));
  EXPECT_EQ(TreeText(view.Items), "7. Components +\n  Standard\nLeaf\n");
}

TEST(TreeViewTest, makeVisibleExpandsTheAncestors) {
  TTreeView view("TreeView");
  BuildTree(view.Items, "A\n  B\n    C\n");
  OutlineNode* shown = nullptr;
  view.OnScrollIntoView = [&shown](OutlineNode* node) { shown = node; };
  OutlineNode* c = FindNode(view.Items, "C");
  // Both ancestors start collapsed and must open; the node itself is then handed to the scroll
  // event.
  view.MakeVisible(c);
  EXPECT_EQ(TreeText(view.Items), "A +\n  B +\n    C\n");
  EXPECT_EQ(shown, c);
}

TEST(TreeViewTest, removingTheSelectedNodeOrAnAncestorLeavesNoneSelected) {
  TTreeView view("TreeView");
  BuildTree(view.Items, "A\n  B\n    C\nD\n");
  view.SetSelected(FindNode(view.Items, "D"));
  view.Items.DeleteChildren(FindNode(view.Items, "A"));
  // D lies outside the removed branch, so its selection must survive.
  EXPECT_EQ(view.Selected(), FindNode(view.Items, "D"));

  view.Items.AddChild(FindNode(view.Items, "A"), "B2");
  view.SetSelected(FindNode(view.Items, "B2"));
  // Removes the parent of the selected node inside an update block; the selection must be gone
  // once the block ends.
  view.Items.BeginUpdate();
  view.Items.Delete(FindNode(view.Items, "A"));
  view.Items.EndUpdate();
  EXPECT_EQ(view.Selected(), nullptr);

  view.SetSelected(FindNode(view.Items, "D"));
  view.Items.Clear();
  EXPECT_EQ(view.Selected(), nullptr);
}

TEST(TreeViewTest, aDoubleClickRunsTheHandlerAndTogglesTheSelectedNode) {
  TTreeView view("TreeView");
  BuildTree(view.Items, "A\n  B\n");
  int clicks = 0;
  view.OnDblClick = [&clicks](TObject*) { ++clicks; };
  view.SetSelected(view.Items.Root(0));
  // The call carries no position: the node toggled is the selected one, after the handler has run.
  view.DblClick();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(view.Items.Root(0)->Expanded());
  view.DblClick();
  EXPECT_FALSE(view.Items.Root(0)->Expanded());
}

}  // namespace
}  // namespace veltrane
