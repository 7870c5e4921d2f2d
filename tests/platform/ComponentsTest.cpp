/*
 * Drives the controls directly through setters, clicks and key presses, then reads back their
 * state and the events they fired. Each case builds its own controls, so nothing carries over
 * between them. Handlers append to local lists or counters, which shows how often an event fired
 * as well as in what order.
 */
#include "platform/Components.h"

#include <gtest/gtest.h>

#include <memory>

namespace veltrane {
namespace {

using Lines = std::vector<std::string>;

TEST(ComponentsTest, radioButtons_ofOneParentAreExclusiveAndClickOnlyWhenChecked) {
  TTabSheet page("TSUI");
  TTabSheet other("TSOther");
  TRadioButton a("A"), b("B"), c("C");
  a.SetParent(&page);
  b.SetParent(&page);
  c.SetParent(&other);
  Lines clicks;
  for (TRadioButton* rb : {&a, &b, &c})
    rb->OnClick = [&](TObject* sender) {
      clicks.push_back(static_cast<TRadioButton*>(sender)->Name);
    };
  // Checking by code fires OnClick just as a click does, so A is logged here. C sits on the other
  // page and leaves A checked. B then unchecks A, which adds no entry for A.
  a.SetChecked(true);
  c.Click();
  b.Click();
  b.Click();  // already checked: nothing happens
  EXPECT_EQ(clicks, (Lines{"A", "C", "B"}));
  EXPECT_FALSE(a.Checked());
  EXPECT_TRUE(b.Checked());
  EXPECT_TRUE(c.Checked());
  b.SetChecked(false);  // unchecking fires nothing
  EXPECT_EQ(clicks.size(), 3u);
}

TEST(ComponentsTest, checkBoxAndEdit_fireTheirEventsOnlyOnChange) {
  TCheckBox box("CBShowScope");
  TEdit edit("EDPath");
  int boxClicks = 0;
  Lines changes;
  box.OnClick = [&](TObject*) { ++boxClicks; };
  edit.OnChange = [&](TObject*) { changes.push_back(edit.Text()); };
  // The box starts unchecked, so this call changes nothing. The next one checks it and the click
  // unchecks it again, which makes two events.
  box.SetChecked(false);
  box.SetChecked(true);
  box.Click();
  edit.SetText("");
  edit.SetText("/src/");
  edit.SetText("/src/");
  edit.SetText("");
  EXPECT_EQ(boxClicks, 2);
  EXPECT_FALSE(box.Checked());
  EXPECT_EQ(changes, (Lines{"/src/", ""}));
  EXPECT_EQ(edit.Color, clWindow);
}

TEST(ComponentsTest, parentAndChildren_mayBeDestroyedInEitherOrder) {
  // Held by pointer so that the order of destruction can be chosen: one child goes before the
  // parent, the other outlives it. A child must leave its parent's list, and a parent must clear
  // the link in its remaining children, or either would keep a dangling pointer.
  auto parent = std::make_unique<TTabSheet>("Page");
  auto first = std::make_unique<TCheckBox>("First");
  auto second = std::make_unique<TCheckBox>("Second");
  first->SetParent(parent.get());
  second->SetParent(parent.get());
  first.reset();
  ASSERT_EQ(parent->Controls().size(), 1u);
  EXPECT_EQ(parent->Controls()[0]->Name, "Second");
  parent.reset();
  EXPECT_EQ(second->Parent(), nullptr);
}

TEST(ComponentsTest, listView_selectedIsTheRowAtItemIndex) {
  TListView list("LVLocalLibs");
  EXPECT_EQ(list.Selected(), nullptr);
  list.Items = {{"Mine", {"/lib"}}, {"Old", {"/old"}}};
  list.ItemIndex = 1;
  ASSERT_NE(list.Selected(), nullptr);
  EXPECT_EQ(list.Selected()->Caption, "Old");
  // One past the last of the two rows: a stale index has to give null, not a read beyond the rows.
  list.ItemIndex = 2;
  EXPECT_EQ(list.Selected(), nullptr);
}

TEST(ComponentsTest, listView_editsANameInPlaceUntilEndedCancelledOrTheRowGoes) {
  TListView list("LVLocalLibs");
  list.Items = {{"Mine", {"/lib"}}, {"Old", {"/old"}}};
  EXPECT_FALSE(list.EditCaption(2));
  EXPECT_TRUE(list.EditCaption(1));
  EXPECT_EQ(list.EditingIndex(), 1);
  list.EndEdit("New name");
  EXPECT_FALSE(list.IsEditing());
  EXPECT_EQ(list.Items[1].Caption, "New name");

  ASSERT_TRUE(list.EditCaption(0));
  list.CancelEdit();
  list.EndEdit("ignored");  // no edit is open
  EXPECT_EQ(list.Items[0].Caption, "Mine");

  ASSERT_TRUE(list.EditCaption(1));
  // The row is removed through Items, without ending the edit first. The open edit was on row 1
  // and only row 0 remains, so it has to count as closed.
  list.Items.pop_back();
  EXPECT_FALSE(list.IsEditing());
  EXPECT_EQ(list.EditingIndex(), -1);

  // Row 0 exists, so the refusal can come only from ReadOnly.
  list.ReadOnly = true;
  EXPECT_FALSE(list.EditCaption(0));
}

TEST(ComponentsTest, listView_upDownHomeAndEndMoveTheSelectedRowWithinTheRows) {
  struct Case {
    int rows;
    int from;  // -1: none selected
    int key;
    int to;
    // Whether the list used the key, which it reports by setting it to 0. A key can be taken
    // without moving the row: Up on row 0 stays there, and an empty list takes Down but keeps -1.
    bool taken;
  };
  const Case cases[] = {
      {3, 1, VK_UP, 0, true},    {3, 0, VK_UP, 0, true},     {3, 1, VK_DOWN, 2, true},
      {3, 2, VK_DOWN, 2, true},  {3, 2, VK_HOME, 0, true},   {3, 0, VK_END, 2, true},
      {3, -1, VK_END, 2, true},  {3, -1, VK_UP, 0, true},    {3, -1, VK_DOWN, 0, true},
      {3, -1, VK_HOME, 0, true}, {0, -1, VK_DOWN, -1, true}, {0, -1, VK_END, -1, true},
      {3, 1, VK_NEXT, 1, false}, {3, 1, 'A', 1, false},
  };
  for (const Case& c : cases) {
    TListView list("LVLocalLibs");
    list.Items.resize(static_cast<std::size_t>(c.rows));
    list.ItemIndex = c.from;
    // KeyDown may overwrite its argument, so it gets a copy and the table keeps the original for
    // the messages.
    int key = c.key;
    list.KeyDown(key, 0);
    EXPECT_EQ(list.ItemIndex, c.to) << "rows " << c.rows << " from " << c.from << " key " << c.key;
    EXPECT_EQ(key == 0, c.taken) << "rows " << c.rows << " from " << c.from << " key " << c.key;
  }
}

TEST(ComponentsTest, listView_keysGoToTheHandlerFirstAndToTheEditWhileEditing) {
  TListView list("LVLocalLibs");
  list.Items = {{"Mine", {"/lib"}}, {"Old", {"/old"}}};
  list.ItemIndex = 0;
  std::vector<int> seen;
  list.OnKeyDown = [&seen](TObject*, int& key, TShiftState) {
    seen.push_back(key);
    // Clearing the key marks it as handled. Otherwise End would move the selection from row 0 to
    // row 1.
    if (key == VK_END) key = 0;
  };
  int key = VK_END;
  list.KeyDown(key, 0);
  EXPECT_EQ(list.ItemIndex, 0);  // the handler took it

  ASSERT_TRUE(list.EditCaption(0));
  // With an edit open, the handler still sees Down, but the list neither moves the row nor clears
  // the key, leaving it for the edit.
  key = VK_DOWN;
  list.KeyDown(key, 0);
  EXPECT_EQ(key, VK_DOWN);
  EXPECT_EQ(list.ItemIndex, 0);
  EXPECT_EQ(seen, (std::vector<int>{VK_END, VK_DOWN}));
}

}  // namespace
}  // namespace veltrane
