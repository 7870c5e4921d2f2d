/*
 * Checks that the expanded nodes of a tree, and the path to its focused node, can be found again
 * after the tree is rebuilt. Trees are written as indented text in which a plus sign after a
 * caption marks an expanded node; saving turns them into lists of captions, and restoring looks
 * those captions up among new nodes. In a drill list an expanded node is followed by the expanded
 * nodes below it and then by "-", and a last "-" ends the root level.
 */
#include <gtest/gtest.h>

#include "navigator/DrillMemory.h"
#include "tests/navigator/TreeText.h"

namespace veltrane {
namespace {

using support::BuildTree;
using support::TreeText;

TStringList Drills(const std::string& tree) {
  TTreeView view("TreeView");
  BuildTree(view.Items, tree);
  TStringList list;
  SaveDrills(list, view.Items.GetFirstNode());
  return list;
}

TEST(SaveDrillsTest, writesTheExpandedNodesLevelByLevel) {
  struct Case {
    const char* tree;
    TStringList drills;
  };
  // In the third case the first "-" ends A1's level and the second ends A's, since the collapsed
  // A2 leaves no entry. B is left out likewise, C follows with its own "-", and the last one ends
  // the roots. A tree with nothing expanded still yields that last "-".
  const Case cases[] = {
      {"", {"-"}},
      {"A\n  A1\n", {"-"}},
      {"A +\n  A1 +\n    x\n  A2\n    y\nB\n  b\nC +\n  c\n", {"A", "A1", "-", "-", "C", "-", "-"}},
      // A collapsed node hides whatever is expanded below it.
      {"A\n  A1 +\n    x\n", {"-"}},
      {"R +\n  P +\n    Q +\n      z\n", {"R", "P", "Q", "-", "-", "-", "-"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Drills(c.tree), c.drills) << c.tree;
}

// Saves the drills of before, rebuilds the tree as after (all collapsed) and restores them.
std::string RestoredInto(const std::string& before, const std::string& after) {
  const TStringList drills = Drills(before);
  TTreeView view("TreeView");
  BuildTree(view.Items, after);
  RestoreDrills(drills, view);
  return TreeText(view.Items);
}

TEST(RestoreDrillsTest, restoresTheSavedNodesIntoARebuiltTree) {
  struct Case {
    const char* name;
    const char* before;
    const char* rebuilt;
    const char* expected;
  };
  // Only captions link the two trees. In the renamed case the list reads 1. Classes, TA = class,
  // Inner, -, -, TB = class, -, -, -; TA = class is not found, so its entries up to the second "-"
  // are passed over and TB = class is still looked up on the right level.
  const Case cases[] = {
      {"expandsTheSavedNodesOfARebuiltTree",
       "1. Classes +\n  TA = class +\n    Run;\n  TB = class +\n    Stop;\n  TC = class\n"
       "    Go;\n2. Interface\n  type\n",
       "1. Classes\n  TA = class\n    Run;\n  TB = class\n    Stop;\n  TC = class\n    Go;\n"
       "2. Interface\n  type\n",
       // every saved node open again, as before
       "1. Classes +\n  TA = class +\n    Run;\n  TB = class +\n    Stop;\n  TC = class\n"
       "    Go;\n2. Interface\n  type\n"},
      {"aRenamedNodeStaysCollapsedWithEverythingSavedBelowIt",
       "1. Classes +\n  TA = class +\n    Inner +\n      x\n  TB = class +\n    Stop;\n",
       "1. Classes\n  TRenamed = class\n    Inner\n      x\n  TB = class\n    Stop;\n",
       "1. Classes +\n  TRenamed = class\n    Inner\n      x\n  TB = class +\n    Stop;\n"},
      {"ofTwoSiblingsWithOneCaptionTheFirstIsExpanded", "X\n  a\nX +\n  b\n", "X\n  a\nX\n  b\n",
       "X +\n  a\nX\n  b\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RestoredInto(c.before, c.rebuilt), c.expected);
  }
}

TEST(RestoreDrillsTest, aCaptionThatIsAMinusSignEndsItsLevel) {
  // "-" is saved like any caption, and read back as the end of the root level.
  const TStringList drills = Drills("- +\n  a\nB +\n  b\n");
  EXPECT_EQ(drills, (TStringList{"-", "-", "B", "-", "-"}));
  TTreeView view("TreeView");
  BuildTree(view.Items, "-\n  a\nB\n  b\n");
  RestoreDrills(drills, view);
  EXPECT_EQ(TreeText(view.Items), "-\n  a\nB\n  b\n");
}

TEST(RestoreDrillsTest, expandingFillsNodesThroughTheTreeViewsEvent) {
  TTreeView view("TreeView");
  BuildTree(view.Items, "7. Components\n  token\n");
  // This handler has to run before the next caption is looked up, as Standard does not exist until
  // the placeholder is replaced. The check on the caption keeps it from refilling Standard when
  // that node expands in turn.
  view.OnExpanding = [&view](TObject*, OutlineNode* node, bool&) {
    if (node->Caption() != "7. Components") return;
    view.Items.DeleteChildren(node);
    OutlineNode* package = view.Items.AddChild(node, "Standard");
    view.Items.AddChild(package, "token");
  };
  RestoreDrills({"7. Components", "Standard", "-", "-", "-"}, view);
  EXPECT_EQ(TreeText(view.Items), "7. Components +\n  Standard +\n    token\n");
}

TEST(SkipDrillTest, movesToTheEndOfTheSkippedNodesLevel) {
  struct Case {
    TStringList list;
    std::size_t from, to;
  };
  // The position stops on the "-" that ends the skipped node's level, not past it. In the second
  // case A1 and A2 each have a "-" of their own, so A's is the one at index 5.
  const Case cases[] = {
      {{"A", "-", "B", "-", "-"}, 0, 1},
      {{"A", "A1", "-", "A2", "-", "-", "C", "-", "-"}, 0, 5},
      {{"A", "A1", "-", "-", "-"}, 1, 2},
      // A list cut short ends the walk at its end.
      {{"A", "A1", "-"}, 0, 3},
  };
  for (const Case& c : cases) {
    std::size_t position = c.from;
    SkipDrill(c.list, position);
    EXPECT_EQ(position, c.to) << "from " << c.from;
  }
}

TEST(FocusedPathTest, isSavedFromTheNodeUpAndFoundAgainLevelByLevel) {
  TTreeView view("TreeView");
  BuildTree(view.Items, "1. Classes\n2. Interface\n  TA = class\n    public\n    private\n");
  OutlineNode* focused = view.Items.Root(1)->Item(0)->Item(1);
  TStringList path;
  SaveFocusedPath(path, focused);
  EXPECT_EQ(path, (TStringList{"private", "TA = class", "2. Interface"}));

  TTreeView rebuilt("TreeView");
  BuildTree(rebuilt.Items, "1. Classes\n2. Interface\n  TA = class\n    public\n    private\n");
  // The path runs from the node upward, so the search starts at index 2 with the root's caption
  // and counts down to 0, the focused node.
  const int last = static_cast<int>(path.size()) - 1;
  EXPECT_EQ(FindSavedPath(path, last, rebuilt.Items.GetFirstNode()),
            rebuilt.Items.Root(1)->Item(0)->Item(1));

  // One level missing is none, never the deepest ancestor found.
  TTreeView renamed("TreeView");
  BuildTree(renamed.Items, "1. Classes\n2. Interface\n  TB = class\n    private\n");
  EXPECT_EQ(FindSavedPath(path, last, renamed.Items.GetFirstNode()), nullptr);
  EXPECT_EQ(FindSavedPath({}, -1, renamed.Items.GetFirstNode()), nullptr);
  SaveFocusedPath(path, nullptr);
  EXPECT_EQ(path.size(), 3u);
}

}  // namespace
}  // namespace veltrane
