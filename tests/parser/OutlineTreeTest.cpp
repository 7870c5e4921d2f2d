// The outline tree's operations and the notifications a widget model relies on.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "parser/OutlineImages.h"
#include "parser/OutlineText.h"
#include "parser/OutlineTree.h"

namespace veltrane {
namespace {

std::string Text(const OutlineTree& tree) {
  std::string out;
  AppendOutlineText(tree, out);
  return out;
}

// A null node stands for the top level, which the listener receives as the parent of root nodes.
std::string Name(const OutlineNode* node) {
  return node ? node->Caption() : "root";
}

// Turns each notification into one line of text, so that a test can compare kind, order and range
// in a single vector. A question mark denotes the call made before the change, the same word
// without it the call made after.
class Recorder final : public OutlineTreeListener {
 public:
  std::vector<std::string> events;
  void ChildrenAboutToBeInserted(OutlineNode* p, int a, int b) override { Add("+?", p, a, b); }
  void ChildrenInserted(OutlineNode* p, int a, int b) override { Add("+", p, a, b); }
  void ChildrenAboutToBeRemoved(OutlineNode* p, int a, int b) override { Add("-?", p, a, b); }
  void ChildrenRemoved(OutlineNode* p, int a, int b) override { Add("-", p, a, b); }
  void ChildrenAboutToBeReordered(OutlineNode* p) override { events.push_back("sort? " + Name(p)); }
  void ChildrenReordered(OutlineNode* p) override { events.push_back("sort " + Name(p)); }
  void AboutToReset() override { events.push_back("reset?"); }
  void Reset() override { events.push_back("reset"); }
  void NodeChanged(OutlineNode* n) override { events.push_back("changed " + Name(n)); }
  void ExpansionChanged(OutlineNode* n) override {
    // Expanded() is read during the call, so the text is right only if the tree updates the node
    // before it notifies.
    events.push_back((n->Expanded() ? "expanded " : "collapsed ") + Name(n));
  }

 private:
  // Both ends of the range are inclusive: a second child added below a gives "+ a 1..1".
  void Add(const char* what, OutlineNode* p, int a, int b) {
    events.push_back(std::string(what) + " " + Name(p) + " " + std::to_string(a) + ".." +
                     std::to_string(b));
  }
};

TEST(OutlineTree, navigation_followsTheOrderOfAddition) {
  OutlineTree tree;
  OutlineNode* a = tree.AddChild(nullptr, "a", 5);
  OutlineNode* b = tree.AddChild(nullptr, "b");
  OutlineNode* a1 = tree.AddChild(a, "a1");
  OutlineNode* a2 = tree.AddChild(a, "a2");
  a2->SetImageIndex(16);
  EXPECT_EQ(tree.GetFirstNode(), a);
  EXPECT_EQ(a->GetNextSibling(), b);
  EXPECT_EQ(b->GetPrevSibling(), a);
  EXPECT_EQ(b->GetNextSibling(), nullptr);
  EXPECT_EQ(a->GetPrevSibling(), nullptr);
  EXPECT_EQ(a->GetFirstChild(), a1);
  EXPECT_EQ(a->GetLastChild(), a2);
  EXPECT_EQ(b->GetLastChild(), nullptr);
  EXPECT_EQ(a2->Parent(), a);
  EXPECT_EQ(a->Parent(), nullptr);
  // Levels count from zero at the roots, so a child of a root is at 1.
  EXPECT_EQ(a2->Level(), 1);
  EXPECT_EQ(a->Item(1), a2);
  // Only the image index was set; the selected index follows it.
  EXPECT_EQ(a2->SelectedIndex(), 16);
  // Each line holds caption, image index and Data, separated by tabs and indented by two blanks
  // per level.
  EXPECT_EQ(Text(tree), "a\t0\t5\n  a1\t0\t0\n  a2\t16\t0\nb\t0\t0\n");
}

TEST(OutlineTree, sortChildren_isStableAndFoldsAsciiCaseOnly) {
  OutlineTree tree;
  OutlineNode* parent = tree.AddChild(nullptr, "p");
  const char* captions[] = {
      "beta", "Alpha", "alpha", "_x", "Zeta", "ALPHA", "alpha", "ab", "\xC3\xA9t\xC3\xA9", "b"};
  // Data keeps the position at which each caption was added, so that equal captions can be told
  // apart after sorting.
  for (int k = 0; k < 10; ++k) tree.AddChild(parent, captions[k], k);
  // Hangs below beta, which moves from index 0 to 7, to show that a sorted node takes its children
  // along.
  OutlineNode* child = tree.AddChild(parent->Item(0), "c");
  tree.SortChildren(parent);
  std::string order;
  for (int k = 0; k < parent->Count(); ++k) {
    order += parent->Item(k)->Caption() + "/" + std::to_string(parent->Item(k)->Data()) + " ";
    EXPECT_EQ(parent->Item(k)->Index(), k);
  }
  // '_' (0x5F) sorts before letters once they are folded to lower case (0x61 and up).
  EXPECT_EQ(order,
            "_x/3 ab/7 ALPHA/5 Alpha/1 alpha/2 alpha/6 b/9 beta/0 Zeta/4 \xC3\xA9t\xC3\xA9/8 ");
  EXPECT_EQ(child->Parent()->Caption(), "beta");
}

TEST(OutlineTree, expandAndDelete_keepANodeWithoutChildrenCollapsed) {
  OutlineTree tree;
  OutlineNode* leaf = tree.AddChild(nullptr, "leaf");
  tree.Expand(leaf);
  EXPECT_FALSE(leaf->Expanded());

  OutlineNode* parent = tree.AddChild(nullptr, "parent");
  OutlineNode* token = tree.AddChild(parent, "token");
  tree.Expand(parent);
  EXPECT_TRUE(parent->Expanded());
  // Removing the last child also collapses the parent, so no node stays expanded with nothing
  // below it.
  tree.Delete(token);
  EXPECT_FALSE(parent->Expanded());
  EXPECT_FALSE(parent->HasChildren());

  tree.AddChild(parent, "x");
  tree.AddChild(parent, "y");
  tree.Expand(parent);
  tree.DeleteChildren(parent);
  EXPECT_FALSE(parent->Expanded());
  EXPECT_EQ(Text(tree), "leaf\t0\t0\nparent\t0\t0\n");

  tree.Clear();
  EXPECT_TRUE(tree.IsEmpty());
}

TEST(OutlineTree, deleteInTheMiddle_renumbersTheSiblings) {
  OutlineTree tree;
  for (const char* c : {"a", "b", "c"}) tree.AddChild(nullptr, c);
  // c moves from index 2 to 1, and its stored index and sibling links must follow.
  tree.Delete(tree.Root(1));
  EXPECT_EQ(tree.Root(1)->Caption(), "c");
  EXPECT_EQ(tree.Root(1)->Index(), 1);
  EXPECT_EQ(tree.Root(1)->GetPrevSibling(), tree.Root(0));
}

TEST(OutlineTree, listener_isToldOfEachChangeOutsideABatch) {
  OutlineTree tree;
  Recorder recorder;
  tree.SetListener(&recorder);
  OutlineNode* a = tree.AddChild(nullptr, "a");
  tree.AddChild(a, "z");
  tree.AddChild(a, "y");
  tree.Expand(a);
  tree.SortChildren(a);
  a->SetImageIndex(19);
  // Setting the same image again changes nothing, so only one "changed a" is expected.
  a->SetImageIndex(19);
  // Sorting put y first, so z remains and a stays expanded. The next call removes z, and only then
  // does "collapsed a" follow the removal.
  tree.Delete(a->Item(0));
  tree.DeleteChildren(a);
  // Clearing is announced as a reset, not as removals of the single nodes.
  tree.Clear();
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"+? root 0..0", "+ root 0..0", "+? a 0..0", "+ a 0..0",
                                      "+? a 1..1", "+ a 1..1", "expanded a", "sort? a", "sort a",
                                      "changed a", "-? a 0..0", "- a 0..0", "-? a 0..0", "- a 0..0",
                                      "collapsed a", "reset?", "reset"}));
}

TEST(OutlineTree, batch_isOneResetAroundAllItsChanges) {
  OutlineTree tree;
  Recorder recorder;
  tree.SetListener(&recorder);
  tree.BeginUpdate();
  tree.BeginUpdate();
  OutlineNode* a = tree.AddChild(nullptr, "a");
  tree.AddChild(a, "b");
  tree.Expand(a);
  // This closes only the inner batch, so the closing reset must still be outstanding.
  tree.EndUpdate();
  EXPECT_EQ(recorder.events, std::vector<std::string>{"reset?"});
  tree.EndUpdate();
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"reset?", "reset"}));

  recorder.events.clear();
  // An empty batch reports nothing, which means that "reset?" is sent at the first change and not
  // by BeginUpdate.
  tree.BeginUpdate();
  tree.EndUpdate();
  EXPECT_TRUE(recorder.events.empty());
}

// Indexes and nodes come from other layers: a wrong one is refused with one soft assert line,
// and both trees stay as they were.
TEST(OutlineTree, wrongIndexOrForeignNode_isRefusedWithASoftAssert) {
  OutlineTree tree;
  OutlineNode* a = tree.AddChild(nullptr, "a", 5);
  tree.AddChild(a, "a1");
  OutlineTree other;
  OutlineNode* stranger = other.AddChild(nullptr, "stranger");
  other.AddChild(stranger, "s2");
  // Added in reverse order, so a sort that was not refused would be visible.
  other.AddChild(stranger, "s1");
  const std::string before = Text(tree) + Text(other);

  // Each function makes one wrong call and returns true if it had no effect. They share the two
  // trees, so a call that slips through also spoils the text comparison at the end.
  const std::pair<const char*, std::function<bool()>> cases[] = {
      {"child index -1", [&] { return a->Item(-1) == nullptr; }},
      {"child index past the last", [&] { return a->Item(1) == nullptr; }},
      {"root index past the last", [&] { return tree.Root(1) == nullptr; }},
      {"image past the last",
       [&] {
         // Valid images end at kImageCount - 1, so this is the first one out of range.
         a->SetImageIndex(kImageCount);
         return a->ImageIndex() == kImageDefault;
       }},
      {"adding below another tree's node", [&] { return tree.AddChild(stranger, "x") == nullptr; }},
      {"sorting its children",
       [&] {
         tree.SortChildren(stranger);
         return stranger->Item(0)->Caption() == "s2";
       }},
      {"expanding it",
       [&] {
         tree.Expand(stranger);
         return !stranger->Expanded();
       }},
      {"deleting it",
       [&] {
         tree.Delete(stranger);
         return other.RootCount() == 1;
       }},
      {"deleting its children",
       [&] {
         tree.DeleteChildren(stranger);
         return stranger->Count() == 2;
       }},
      {"a collecting list holding none",
       [&] {
         std::string out;
         // Only the null entry is refused; the Data of a, 5, is still written.
         AppendCollectText({nullptr, a}, out);
         return out == "collect: 5\n";
       }},
  };
  for (const auto& [what, refused] : cases) {
    // Captured anew for each case, so that the line count below belongs to this one call.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(refused()) << what;
    const std::string log = testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(log.rfind("SOFT ASSERT: \"", 0), 0u) << what << ": " << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << what << ": " << log;
  }
  EXPECT_EQ(Text(tree) + Text(other), before);
}

TEST(OutlineText, escapesControlBytesAndTakesExtraWords) {
  OutlineTree tree;
  // Covers a backslash, a tab, the control bytes 0x01 and 0x1F, the byte 0x7F and a two-byte UTF-8
  // letter. The first four are escaped, while 0x7F and the letter pass through unchanged.
  OutlineNode* root = tree.AddChild(nullptr, "a\\b\tc\x01\x1f\x7f\xC3\xA9", -7);
  root->SetImageIndex(16);
  tree.AddChild(root, "token");
  tree.Expand(root);
  std::string out;
  // The callback may extend the line before it is ended, so the added word lands after the fixed
  // fields of token.
  AppendOutlineText(tree, out, [](const OutlineNode& node, std::string& line) {
    if (node.Caption() == "token") line += "\tselected";
  });
  EXPECT_EQ(out, "a\\\\b\\tc\\x01\\x1f\x7f\xC3\xA9\t16\t-7\texpanded\n  token\t0\t0\tselected\n");
}

}  // namespace
}  // namespace veltrane
