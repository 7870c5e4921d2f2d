/*
 * Drives the main menu of an in-memory host through the interfaces an add-in would use, and checks
 * the outcome from the host's side. Menu() turns the host's items into text lines, so a whole menu
 * is compared at once, with depth, order, shortcut and flags. Items are inserted, rebound or
 * destroyed through handles reached from GetMainMenu, then triggered with PressShortCut or
 * ClickMenuItem. A held handle counts as a live interface, so tests that expect a count of zero
 * keep theirs in an inner block or a single statement.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memhost/MemoryHost.h"

namespace veltrane {
namespace {

// The modifier bit and the letter share one integer: Menu() prints this one as 16384 + 87 = 16471.
constexpr int kCtrlW = 0x4000 | 'W';
constexpr int kCtrlQ = 0x4000 | 'Q';

// One line per item: indentation by depth, name, caption, shortcut, flags, handler.
std::vector<std::string> Menu(const MemoryHost& host) {
  std::vector<std::string> lines;
  for (const auto& item : host.MenuItems()) {
    lines.push_back(std::string(2 * item.depth, ' ') + item.name + " \"" + item.caption + "\" " +
                    std::to_string(item.shortCut) + " " + std::to_string(item.flags) +
                    (item.hasHandler ? " handler" : ""));
  }
  return lines;
}

TEST(MemoryHostMenu, kinds_offerTheSearchMenuWithOrWithoutGoTo) {
  MemoryHost host;
  EXPECT_EQ(Menu(host), (std::vector<std::string>{
                            "SearchMenu \"&Search\" 0 0",
                            "  SearchFindItem \"&Find...\" 0 0",
                            "  SearchGoToItem \"&Go to Line Number...\" 0 0",
                            "  SearchBrowseItem \"&Browse Symbol...\" 0 0",
                        }));
  // The kind can change on a living host. A name that is missing gives null, and so does the menu
  // itself for None, so a caller has to test both.
  host.SetMainMenu(MemoryHost::MenuKind::WithoutGoTo);
  EXPECT_EQ(host.Services()->GetMainMenu()->FindMenuItem("SearchGoToItem"), nullptr);
  EXPECT_NE(host.Services()->GetMainMenu()->FindMenuItem("SearchBrowseItem"), nullptr);
  host.SetMainMenu(MemoryHost::MenuKind::None);
  EXPECT_EQ(host.Services()->GetMainMenu(), nullptr);
  EXPECT_TRUE(Menu(host).empty());
  EXPECT_EQ(host.LiveInterfaces(), 0);
}

TEST(MemoryHostMenu, insertAfterGoTo_thenShortCutAndClickRunTheHandlerWithTheItem) {
  MemoryHost host;
  std::vector<int> senderIndexes;
  {
    // These handles must be gone before the shortcut is pressed below, because the handler expects
    // to see a single live interface, its own sender.
    const auto menu = host.Services()->GetMainMenu();
    const auto goTo = menu->FindMenuItem("SearchGoToItem");
    ASSERT_NE(goTo, nullptr);
    EXPECT_EQ(goTo->GetIndex(), 1);
    const auto parent = goTo->GetParent();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->GetParent(), nullptr) << "the menu bar is not an item";
    // "&Go to Line Number..." is at index 1, so the new item takes index 2 and pushes "&Browse
    // Symbol..." to 3.
    const auto inserted = parent->InsertItem(
        goTo->GetIndex() + 1, "&Veltrane", "TMyExpertItem", "Click to Activate Veltrane Window",
        kCtrlW, 0, 0, 6, [&](TIMenuItemIntf* sender) {
          senderIndexes.push_back(sender->GetIndex());
          EXPECT_EQ(host.LiveInterfaces(), 1) << "only the sender is out";
        });
    EXPECT_EQ(inserted->GetIndex(), 2);
  }
  EXPECT_EQ(host.LiveInterfaces(), 0);
  EXPECT_EQ(Menu(host),
            (std::vector<std::string>{
                "SearchMenu \"&Search\" 0 0",
                "  SearchFindItem \"&Find...\" 0 0",
                "  SearchGoToItem \"&Go to Line Number...\" 0 0",
                "  TMyExpertItem \"&Veltrane\" " + std::to_string(kCtrlW) + " 6 handler",
                "  SearchBrowseItem \"&Browse Symbol...\" 0 0",
            }));

  EXPECT_TRUE(host.PressShortCut(kCtrlW));
  EXPECT_TRUE(host.ClickMenuItem("TMyExpertItem"));
  EXPECT_FALSE(host.ClickMenuItem("SearchFindItem")) << "no handler";
  EXPECT_FALSE(host.PressShortCut(kCtrlQ));

  // Rebinding replaces the old shortcut: Ctrl+W finds nothing from here on. The chained handles
  // die with the statement, before the next key runs the handler.
  EXPECT_TRUE(host.Services()->GetMainMenu()->FindMenuItem("TMyExpertItem")->SetShortCut(kCtrlQ));
  EXPECT_FALSE(host.PressShortCut(kCtrlW));
  EXPECT_TRUE(host.PressShortCut(kCtrlQ));
  // Three entries for three successful triggers; the refused click and the unbound keys ran no
  // handler.
  EXPECT_EQ(senderIndexes, (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(host.LiveInterfaces(), 0);
}

// A name or shortcut that occurs twice finds the first item in menu order, depth first: below
// "&Find..." before a later item of the Search menu itself.
TEST(MemoryHostMenu, twoItemsAlike_theFirstDepthFirstIsFoundByNameAndShortCut) {
  MemoryHost host;
  std::string chosen;
  {
    const auto menu = host.Services()->GetMainMenu();
    const auto search = menu->FindMenuItem("SearchMenu");
    const auto find = menu->FindMenuItem("SearchFindItem");
    // Inserted first and clamped to index 3, so a search in order of insertion would wrongly find
    // this one.
    search->InsertItem(99, "Later", "Twin", "", kCtrlW, 0, 0, 0,
                       [&](TIMenuItemIntf*) { chosen += "later "; });
    find->InsertItem(0, "Nested", "Twin", "", kCtrlW, 0, 0, 0,
                     [&](TIMenuItemIntf*) { chosen += "nested "; });
    // Index 0 identifies the nested twin, since the later one sits at 3.
    EXPECT_EQ(menu->FindMenuItem("Twin")->GetIndex(), 0);
  }
  EXPECT_TRUE(host.PressShortCut(kCtrlW));
  EXPECT_TRUE(host.ClickMenuItem("Twin"));
  EXPECT_EQ(chosen, "nested nested ");
  EXPECT_EQ(host.LiveInterfaces(), 0);
}

TEST(MemoryHostMenu, insertIndex_isClampedToTheChildren) {
  MemoryHost host;
  const auto search = host.Services()->GetMainMenu()->FindMenuItem("SearchMenu");
  // Three children exist, so 99 becomes 3, an append. The next call sees four and turns -5 into 0.
  EXPECT_EQ(search->InsertItem(99, "Last", "LastItem", "", 0, 0, 0, 0, nullptr)->GetIndex(), 3);
  EXPECT_EQ(search->InsertItem(-5, "First", "FirstItem", "", 0, 0, 0, 0, nullptr)->GetIndex(), 0);
}

TEST(MemoryHostMenu, destroyMenuItem_removesItAndItsInterfacesFail) {
  MemoryHost host;
  const auto menu = host.Services()->GetMainMenu();
  const auto goTo = menu->FindMenuItem("SearchGoToItem");
  ASSERT_NE(goTo, nullptr);
  EXPECT_TRUE(goTo->DestroyMenuItem());
  EXPECT_EQ(menu->FindMenuItem("SearchGoToItem"), nullptr);
  // The handle outlives its item and stays callable: it answers -1, false or null instead of
  // touching what was removed.
  EXPECT_EQ(goTo->GetIndex(), -1);
  EXPECT_FALSE(goTo->DestroyMenuItem());
  EXPECT_FALSE(goTo->SetShortCut(kCtrlW));
  EXPECT_EQ(goTo->GetParent(), nullptr);
  EXPECT_EQ(goTo->InsertItem(0, "x", "X", "", 0, 0, 0, 0, nullptr), nullptr);
  EXPECT_EQ(host.MenuItems().size(), 3u);
}

TEST(MemoryHostMenu, handlerDestroyingItsOwnItem_runsToItsEnd) {
  MemoryHost host;
  int runs = 0;
  host.Services()
      ->GetMainMenu()
      ->FindMenuItem("SearchMenu")
      ->InsertItem(0, "Once", "OnceItem", "", kCtrlW, 0, 0, 6, [&runs](TIMenuItemIntf* sender) {
        // The handler is still running when its item goes. The increment after it reads a captured
        // reference, so the host must keep the handler alive until it returns.
        EXPECT_TRUE(sender->DestroyMenuItem());
        ++runs;
      });
  EXPECT_TRUE(host.PressShortCut(kCtrlW));
  EXPECT_FALSE(host.PressShortCut(kCtrlW));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(host.LiveInterfaces(), 0);
}

}  // namespace
}  // namespace veltrane
