// The host's main menu as the add-in uses it, over the window's real menu bar.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/ShortCut.h"
#include "tests/host/HostFixture.h"

namespace veltrane::hosteditor {
namespace {

// Items are made, moved and destroyed through the add-in's interfaces, while the results are read
// from the window's real actions, found by their object names.
class HostMenuTest : public HostFixture {
 protected:
  // Each call hands out an interface object of its own; it is null when no item has the name.
  std::unique_ptr<TIMenuItemIntf> Find(const std::string& name) {
    return services->GetMainMenu()->FindMenuItem(name);
  }

  // The Search menu's lines of MenuText.
  std::string SearchMenu() const {
    const std::string all = MenuText(*window->menuBar());
    // A menu's title starts its line with "&", while its items are indented, so "\n&" finds the
    // next menu only. The + 1 keeps the last newline in the result. Were Search the last menu,
    // npos + 1 would be 0 and to - from would wrap to a huge count, so substr would give the rest.
    const std::size_t from = all.find("&Search\t");
    const std::size_t to = all.find("\n&", from) + 1;  // the next menu
    return all.substr(from, to - from);
  }

  // Inserts an item after SearchGoToItem as the add-in does.
  std::unique_ptr<TIMenuItemIntf> InsertAfterGoTo(const std::string& name, int shortCut,
                                                  TIMenuClickEvent onClick = {}) {
    std::unique_ptr<TIMenuItemIntf> goTo = Find("SearchGoToItem");
    return goTo->GetParent()->InsertItem(goTo->GetIndex() + 1, "&" + name, name, "hint of " + name,
                                         shortCut, 0, 0, 6, std::move(onClick));
  }

  // A shortcut is a modifier bit combined with the key's code; a function key is given by number,
  // as 112 for F1 below.
  static constexpr int kCtrlW = scCtrl | 'W';
};

TEST_F(HostMenuTest, insertItemPutsItAtItsIndexWithCaptionNameHintAndShortcut) {
  std::unique_ptr<TIMenuItemIntf> goTo = Find("SearchGoToItem");
  ASSERT_TRUE(goTo);
  // Indexes count from 0: Find is 0 and Go to Line Number is 1, so the new item lands at 2.
  EXPECT_EQ(goTo->GetIndex(), 1);
  std::unique_ptr<TIMenuItemIntf> search = goTo->GetParent();
  ASSERT_TRUE(search);
  EXPECT_EQ(search->GetIndex(), 2);   // File, Edit, Search
  EXPECT_FALSE(search->GetParent());  // the menu bar is not an item

  std::unique_ptr<TIMenuItemIntf> item = InsertAfterGoTo("Veltrane", kCtrlW);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->GetIndex(), 2);
  // An index out of range is taken as the nearest end: 99 puts the item last and -5 puts it first.
  search->InsertItem(99, "&Last", "LastItem", "", scShift | scAlt | 112, 0, 0, 6, {});
  search->InsertItem(-5, "&First", "FirstItem", "", 0, 0, 0, 6, {});
  EXPECT_EQ(SearchMenu(),
            "&Search\tSearchMenu\t\n"
            "  &First\tFirstItem\t\n"
            "  &Find...\tSearchFindItem\tCtrl+F\n"
            "  &Go to Line Number...\tSearchGoToItem\tAlt+G\n"
            "  &Veltrane\tVeltrane\tCtrl+W\n"
            "  &Browse Symbol...\tSearchBrowseItem\t\n"
            "  &Last\tLastItem\tAlt+Shift+F1\n");
  auto* action = window->menuBar()->findChild<QAction*>("Veltrane");
  ASSERT_TRUE(action);
  EXPECT_EQ(action->statusTip(), "hint of Veltrane");
  EXPECT_TRUE(action->isEnabled() && action->isVisible());
  // First now stands before it, so the item's index has moved from 2 to 3.
  EXPECT_EQ(Find("Veltrane")->GetIndex(), 3);
  EXPECT_FALSE(Find("NoSuchItem"));

  // Flags are the host's set: 0 is neither enabled nor visible.
  search->InsertItem(0, "Hidden", "HiddenItem", "", 0, 0, 0, 0, {});
  auto* hidden = window->menuBar()->findChild<QAction*>("HiddenItem");
  EXPECT_FALSE(hidden->isEnabled() || hidden->isVisible());
}

TEST_F(HostMenuTest, shortcutsFireFromTheEditorAndFollowSetShortCut) {
  SourceEditor* editor = Open("K.pas", "unit K;\n");
  ASSERT_TRUE(editor);
  // Qt fires a window's shortcuts only while that window is active, and the keys below are sent to
  // the editor itself, hence both the activation and the focus.
  QApplication::setActiveWindow(window.get());
  editor->setFocus();
  std::vector<int> clicks;
  // The handler records its sender's index, so a click shows not only that it ran but that it was
  // given the right item.
  std::unique_ptr<TIMenuItemIntf> item = InsertAfterGoTo(
      "Veltrane", kCtrlW, [&](TIMenuItemIntf* sender) { clicks.push_back(sender->GetIndex()); });
  QTest::keyClick(editor, Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(clicks, std::vector<int>{2});

  // A key the editor binds itself (Ctrl+L cuts the line) fires the item instead.
  ASSERT_TRUE(item->SetShortCut(scCtrl | 'L'));
  // Ctrl+W must no longer count: if the old key still fired, there would be three clicks instead
  // of two.
  QTest::keyClick(editor, Qt::Key_W, Qt::ControlModifier);
  QTest::keyClick(editor, Qt::Key_L, Qt::ControlModifier);
  EXPECT_EQ(clicks, (std::vector<int>{2, 2}));
  // Had the editor's own Ctrl+L run as well, the only line would be gone.
  EXPECT_EQ(editor->Bytes(), "unit K;\n");
  EXPECT_FALSE(editor->isModified());

  // So does it in a file opened after the item came.
  SourceEditor* later = Open("L.pas", "unit L;\n");
  later->setFocus();
  QTest::keyClick(later, Qt::Key_L, Qt::ControlModifier);
  EXPECT_EQ(clicks.size(), 3u);
  EXPECT_EQ(later->Bytes(), "unit L;\n");
}

TEST_F(HostMenuTest, destroyedItemsAreGoneWithTheirChildrenAndTheirInterfacesFail) {
  std::unique_ptr<TIMenuItemIntf> parent = InsertAfterGoTo("Parent", 0);
  std::unique_ptr<TIMenuItemIntf> child =
      parent->InsertItem(0, "&Child", "ChildItem", "", 0, 0, 0, 6, {});
  ASSERT_TRUE(child);
  // The parent comes back as another interface object, so the two are compared by index, not by
  // pointer.
  EXPECT_EQ(child->GetParent()->GetIndex(), parent->GetIndex());
  ASSERT_TRUE(Find("ChildItem"));

  ASSERT_TRUE(parent->DestroyMenuItem());
  EXPECT_FALSE(Find("Parent"));
  EXPECT_FALSE(Find("ChildItem"));
  // The interfaces outlive their items and have to answer every call with -1, null or false, the
  // child's too, though only the parent was destroyed.
  for (TIMenuItemIntf* gone : {parent.get(), child.get()}) {
    EXPECT_EQ(gone->GetIndex(), -1);
    EXPECT_FALSE(gone->GetParent());
    EXPECT_FALSE(gone->SetShortCut(kCtrlW));
    EXPECT_FALSE(gone->InsertItem(0, "x", "X", "", 0, 0, 0, 6, {}));
    EXPECT_FALSE(gone->DestroyMenuItem());
  }
  // Deferred deletions run here, so the check after it asks again once the item is really gone.
  Settle();
  EXPECT_EQ(parent->GetIndex(), -1);

  // An item whose handler destroys it.
  bool ran = false;
  // The returned interface is dropped at once, yet the item stays in the menu with its handler:
  // its life does not hang on the interface.
  InsertAfterGoTo("Once", 0, [&](TIMenuItemIntf* sender) {
    // The item goes while its own action is still being triggered; ran becomes true only if the
    // handler was called and the destruction succeeded.
    ran = sender->DestroyMenuItem();
    EXPECT_EQ(sender->GetIndex(), -1);
  });
  window->menuBar()->findChild<QAction*>("Once")->trigger();
  Settle();
  EXPECT_TRUE(ran);
  EXPECT_FALSE(Find("Once"));
  EXPECT_EQ(SearchMenu().find("Once"), std::string::npos);
}

TEST_F(HostMenuTest, theSearchMenuFindsGoesToALineAndBrowsesASymbol) {
  SourceEditor* editor = Open("S.pas",
                              "unit S;\ninterface\nprocedure Run;\nimplementation\n"
                              "procedure Run;\nbegin\n  Run;\nend;\nend.\n");
  ASSERT_TRUE(editor);
  auto choose = [&](const char* name) { window->menuBar()->findChild<QAction*>(name)->trigger(); };
  // The scripted answer must be in place before the action is triggered, as the prompt is answered
  // during it. The text's last newline opens an empty tenth line, hence "1 of 10".
  prompts.lineNumbers = {7};
  choose("SearchGoToItem");
  EXPECT_EQ(editor->Cursor(), (TEditPos{1, 7}));
  EXPECT_EQ(prompts.lines.back(), "line? 1 of 10");

  EXPECT_TRUE(window->FindText("RUN", false));  // backwards, whole words off, any case
  int line = 0;
  int index = 0;
  editor->getCursorPosition(&line, &index);
  EXPECT_EQ(line, 4);
  EXPECT_EQ(editor->selectedText(), "Run");
  EXPECT_FALSE(window->FindText("Walk", true));

  // The symbol's first mention is where the unit declares it; the word at the cursor is offered.
  prompts.symbols = {"run"};
  choose("SearchBrowseItem");
  EXPECT_EQ(prompts.lines.back(), "symbol? Run");
  editor->getCursorPosition(&line, &index);
  EXPECT_EQ(line, 2);
}

}  // namespace
}  // namespace veltrane::hosteditor
