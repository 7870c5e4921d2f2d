#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Keys.h"
#include "testing/Files.h"
#include "testing/TempDir.h"
#include "tests/navigator/AddinFixture.h"

namespace veltrane {
namespace {

class FindEverywhereTest : public support::AddinFixture {
 protected:
  void SetUp() override {
    AddinFixture::SetUp();
    support::WriteFile(
        dir / "vcl/Gone.pas",
        "unit Gone;\r\ninterface\r\nprocedure GoneAway;\r\nimplementation\r\nend.\r\n");
    host.SetBuffer("U.pas", "unit U;\r\ninterface\r\ntype\r\n  TU = class\r\n  end;\r\n");
    Navigator();  // its settings first, then the VCL path
    vclPath = dir / "vcl";
  }
  static void Key(TVeltraneForm& form, int key, TShiftState shift = 0) {
    form.TreeView.KeyDown(key, shift);
  }
  static void Type(TVeltraneForm& form, const std::string& text) {
    for (const char c : text) form.TreeView.KeyPress(c);
  }

  support::TempDir dir;
};

// The index still knows a file that has gone from the disk since: Enter says so and the window
// stays as it was.
TEST_F(FindEverywhereTest, aDeclarationWhoseFileWentIsReportedAndTheRowsStay) {
  Invoke([&](TVeltraneForm& form) {
    form.WaitForIndex();
    Key(form, 'F', ssCtrl);
    Key(form, 'F', ssCtrl);
    Type(form, "goneaway");
    ASSERT_TRUE(form.FindingEverywhere());
    ASSERT_EQ(form.EverywhereFound().DeclarationCount(), 1u);
    ASSERT_EQ(form.EverywhereSelected()->Caption(), "procedure GoneAway");
    std::filesystem::remove(dir / "vcl/Gone.pas");
    toolkit.TakeLines();
    Key(form, VK_RETURN);
    EXPECT_EQ(toolkit.TakeLines(), std::vector<std::string>{"message: File not Found !"});
    EXPECT_EQ(form.ModalResult, mrNone);
    EXPECT_TRUE(form.FindingEverywhere());
    EXPECT_EQ(form.EverywhereSelected()->Caption(), "procedure GoneAway");
  });
  // The next show refreshes the index: the unit is gone from it.
  Invoke([&](TVeltraneForm& form) {
    form.WaitForIndex();
    Key(form, 'F', ssCtrl);
    Key(form, 'F', ssCtrl);
    Type(form, "goneaway");
    EXPECT_TRUE(form.EverywhereFound().Rows().empty());
    EXPECT_EQ(form.StaticText1.Caption, "Find everywhere: goneaway");
  });
}

// Hiding ends finding everywhere with finding; the next show starts from the tree, and a
// double-click on a row activates it rather than folding a node of the tree.
TEST_F(FindEverywhereTest, hidingEndsItAndADoubleClickActivatesTheRow) {
  Invoke([&](TVeltraneForm& form) {
    form.WaitForIndex();
    Key(form, 'F', ssCtrl);
    Key(form, 'F', ssCtrl);
    Type(form, "gone");
    ASSERT_EQ(form.EverywhereFound().Rows().size(), 3u);  // the unit, itself and GoneAway
    Key(form, VK_HOME);
    ASSERT_EQ(form.EverywhereSelected()->Caption(), "Gone.pas");
    const OutlineNode* treeSelected = form.TreeView.Selected();
    ASSERT_TRUE(treeSelected && treeSelected->HasChildren());
    const bool expanded = treeSelected->Expanded();
    form.TreeView.DblClick();
    EXPECT_NE(form.ModalResult, mrNone);
    EXPECT_EQ(treeSelected->Expanded(), expanded);
  });
  EXPECT_EQ(host.OpenFiles(), (std::vector<std::string>{"U.pas", dir / "vcl/Gone.pas"}));
  Invoke([&](TVeltraneForm& form) {
    EXPECT_FALSE(form.Finding());
    EXPECT_FALSE(form.FindingEverywhere());
    EXPECT_EQ(form.StaticText1.Caption, "Ctrl+F Find");
  });
}

// The keys that move in a tree move among the rows found, units and declarations alike, and
// stop at the ends; a page is the tree view's.
TEST_F(FindEverywhereTest, movingKeysStepAmongTheRowsAndStopAtTheEnds) {
  std::string text = "unit Many;\r\ninterface\r\nconst\r\n";
  for (int k = 0; k < 30; ++k) text += "  Many" + std::to_string(k) + " = 1;\r\n";
  support::WriteFile(dir / "vcl/Many.pas", text + "implementation\r\nend.\r\n");
  struct Case {
    int from;  // places among the rows
    int key;
    int to;
  };
  Invoke([&](TVeltraneForm& form) {
    form.TreeView.Height = 10 * 16;  // a page of nine rows
    const int page = form.TreeView.PageRows();
    form.WaitForIndex();
    Key(form, 'F', ssCtrl);
    Key(form, 'F', ssCtrl);
    Type(form, "many");
    const std::vector<EverywhereRows::Row>& rows = form.EverywhereFound().Rows();
    ASSERT_EQ(rows.size(), 32u);  // the unit's row, the unit itself and its 30 constants
    const int last = 31;
    const Case cases[] = {
        {1, VK_UP, 0},         {0, VK_UP, 0},         {0, VK_DOWN, 1},
        {last, VK_DOWN, last}, {5, VK_HOME, 0},       {5, VK_END, last},
        {0, VK_NEXT, page},    {last, VK_NEXT, last}, {last, VK_PRIOR, last - page},
        {3, VK_PRIOR, 0},
    };
    for (const Case& c : cases) {
      form.SelectEverywhereRow(rows[static_cast<std::size_t>(c.from)].node);
      Key(form, c.key);
      EXPECT_EQ(form.EverywhereSelected(), rows[static_cast<std::size_t>(c.to)].node)
          << "from " << c.from << " key " << c.key;
    }
  });
}

}  // namespace
}  // namespace veltrane
