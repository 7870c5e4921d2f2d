/*
 * Drives the navigator window with synthetic keys and mouse events and checks that the form behind
 * it and the Qt view in front of it stay in step. SetUp gives the host a project and one small
 * unit and points the two library settings at temporary directories. A test hands RunNavigator a
 * lambda that works on the window while it is shown; results that outlast the window, such as the
 * modal result or the editor's cursor, are checked after RunNavigator returns. The form's outline
 * tree is the reference: the view's rows are compared with it rather than with fixed lists.
 */
#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QToolButton>

#include "expert/AboutVeltrane.h"
#include "parser/OutlineImages.h"
#include "settings/FVeltraneOptions.h"
#include "testing/Files.h"
#include "tests/ui/UiFixture.h"
#include "ui/NavigatorWindow.h"
#include "ui/OutlineImages.h"

namespace veltrane {
namespace {

using support::ShownNodes;
using support::ShownRows;

// Every line gets a CRLF, the last one too, so the text ends with a line break.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text.append(line).append("\r\n");
  return text;
}

// The trailing numbers count from zero. Paint and Total occur twice, as declarations (12 and 13)
// and as bodies (23 and 27), so a warp can be told to have gone to the body. A line added above a
// body shifts the cursor lines the tests expect.
const std::string kShapes = Lines({
    "unit Shapes;",  // 0
    "",
    "interface",
    "",
    "uses Classes;",
    "",
    "type",
    "  TShape = class(TObject)",
    "  public",
    "    procedure Draw;",
    "  end;",  // 10
    "",
    "procedure Paint;",
    "function Total: Integer;",
    "",
    "implementation",
    "",
    "uses SysUtils;",
    "",
    "procedure TShape.Draw;",
    "begin",  // 20
    "end;",
    "",
    "procedure Paint;",
    "begin",
    "end;",
    "",
    "function Total: Integer;",
    "begin",
    "  Result := 0;",
    "end;",  // 30
    "",
    "end.",
});

class NavigatorWindowTest : public support::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    host.SetProjectName("/p/Shapes.dpr");
    host.AddProjectUnit("/p/Unit1.pas", "Form1");
    host.AddProjectUnit("/p/Geometry.pas");
    host.SetBuffer("/p/Shapes.pas", kShapes);
    Navigator();
    support::WriteFile(dir / "vcl/Forms.pas", "unit Forms;\r\nend.\r\n");
    support::WriteFile(dir / "lib/Tools.pas", "unit Tools;\r\nend.\r\n");
    // Both globals are assigned after Navigator() has created the form and its options, so nothing
    // that happens during that creation can overwrite them.
    vclPath = dir / "vcl";
    // One library entry: its name, the separator, then its directory.
    localLibPath = "Tools" + std::string(kLibrarySeparator) + (dir / "lib");
  }

  // The cast to a reference throws std::bad_cast when some other window is shown, so callers need
  // no null check.
  static ui::NavigatorWindow& Window(ui::FormWindow& window) {
    return dynamic_cast<ui::NavigatorWindow&>(window);
  }
  // Without a selection this gives "none", so a failed comparison prints a word instead of
  // dereferencing null.
  std::string Selected() {
    const OutlineNode* node = Navigator().TreeView.Selected();
    return node ? node->Caption() : "none";
  }
  // Looks at the top-level nodes alone and matches by prefix, because a caption can carry more:
  // "6. Project" finds "6. Project Shapes.dpr". Returns null when nothing matches, and the callers
  // use the result unchecked.
  OutlineNode* Root(std::string_view prefix) {
    const OutlineTree& tree = Navigator().TreeView.Items;
    for (OutlineNode* node = tree.GetFirstNode(); node; node = node->GetNextSibling())
      if (node->Caption().starts_with(prefix)) return node;
    return nullptr;
  }
  // The view's current row is the form's selected node, and it shows the tree as it is.
  void ExpectViewFollowsTree(ui::NavigatorWindow& window, const std::string& where) {
    ui::OutlineTreeView& view = window.Tree();
    // This compares node pointers, not captions, so another node with the same text does not pass.
    EXPECT_EQ(ui::OutlineModel::NodeOf(view.currentIndex()), Navigator().TreeView.Selected())
        << where;
    EXPECT_EQ(ShownRows(view), ShownNodes(Navigator().TreeView.Items)) << where;
  }
};

// Frameless, 528 wide and centred, height and top from the form; the title bar, its parts and
// the tool panel where the form puts them.
TEST_F(NavigatorWindowTest, layoutFollowsTheForm) {
  RunNavigator([&](ui::FormWindow& shown) {
    ui::NavigatorWindow& window = Window(shown);
    TVeltraneForm& form = Navigator();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.isModal());
    // On a 1920 by 1080 screen the left edge is (1920 - 528) / 2 = 696 and the height 2 * 1080 / 3
    // = 720. The divisions are whole-number ones, so the form has to round the same way.
    EXPECT_EQ(window.geometry(),
              QRect((screen.width() - 528) / 2, form.Top, 528, 2 * screen.height() / 3));
    EXPECT_EQ(window.TitleBar().geometry(), QRect(2, 2, 524, 18));
    const auto* text = window.TitleBar().findChild<QLabel*>();
    EXPECT_EQ(text->geometry(), QRect(2 + 393, 2, 111, 14));
    EXPECT_EQ(text->text(), "Ctrl+F Find");
    EXPECT_EQ(text->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_EQ(window.TitlePaintArea().geometry(), QRect(2, 2, 393, 14));
    // The tree starts right under the title bar, at 2 + 18 = 20, and leaves a border of 2 at the
    // bottom, which makes 22 less than the window's height.
    EXPECT_EQ(window.Tree().geometry(), QRect(2, 20, 524, window.height() - 22));
    EXPECT_EQ(window.Tree().indentation(), 19);
    EXPECT_EQ(window.Tree().editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(window.Tree().frameShape(), QFrame::NoFrame);
    const int scrollBar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The panel keeps clear of the tree's scroll bar, whose width comes from the style: with a bar
    // of 16 its left edge is 528 - 31 - 16 - 5 = 476.
    EXPECT_EQ(window.ToolPanel().geometry(), QRect(528 - 31 - scrollBar - 5, 22, 31, 228));
    EXPECT_EQ(window.ToolButtons().front()->geometry(), QRect(4, 4, 23, 22));
    // The buttons are stacked without gaps. The tenth starts at 4 + 9 * 22 = 202 and ends at 224,
    // which leaves the same 4 below it in the panel's 228 as above the first.
    EXPECT_EQ(window.ToolButtons().back()->geometry(), QRect(4, 4 + 9 * 22, 23, 22));
  });
}

// The cases share one open window, so their order counts: the first 3 selects and expands its
// root, and the second, with that root already selected, collapses it.
TEST_F(NavigatorWindowTest, keysReachTheHandlersAndTheViewShowsWhatTheyDid) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    quint32 scanCode;  // 0: as QTest sends it
    const char* selected;
    bool expanded;
  };
  const Case cases[] = {
      // A letter is the tree's own: Qt's search moves to the next row beginning with it.
      {Qt::Key_T, Qt::NoModifier, 0, "TShape = class(TObject)", true},
      {Qt::Key_3, Qt::NoModifier, 0, "3. Implementation", true},
      {Qt::Key_3, Qt::NoModifier, 0, "3. Implementation", false},
      {Qt::Key_5, Qt::KeypadModifier, 0, "5. Functions", true},
      {Qt::Key_4, Qt::ControlModifier, 0, "4. Procedures", true},
      // Shift with the digit row's "2" types "@"; the key is still the digit.
      {Qt::Key_At, Qt::ShiftModifier, 11, "2. Interface", true},
      // The browse root is filled from the directory as it expands.
      {Qt::Key_9, Qt::NoModifier, 0, "9. VCL Source", true},
  };
  RunNavigator([&](ui::FormWindow& shown) {
    ui::NavigatorWindow& window = Window(shown);
    ExpectViewFollowsTree(window, "at show");
    for (const Case& c : cases) {
      const std::string where = QKeySequence(c.key | c.modifiers).toString().toStdString();
      if (c.scanCode) {
        // QTest::keyClick has no argument for a native scan code, so these events are built by
        // hand and sent as a press and a release.
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.scanCode, 0, 0, "@");
        QKeyEvent release(QEvent::KeyRelease, c.key, c.modifiers, c.scanCode, 0, 0, "@");
        QApplication::sendEvent(&window.Tree(), &press);
        QApplication::sendEvent(&window.Tree(), &release);
      } else {
        QTest::keyClick(&window.Tree(), c.key, c.modifiers);
      }
      support::UiFixture::Settle();
      // A failed assertion leaves the lambda, not the test. It also guards the next line, which
      // dereferences the selected node.
      ASSERT_EQ(Selected(), c.selected) << where;
      EXPECT_EQ(Navigator().TreeView.Selected()->Expanded(), c.expanded) << where;
      ExpectViewFollowsTree(window, where);
    }
    // The last case left the browse root expanded, so its first child is the file SetUp wrote into
    // the directory of vclPath.
    EXPECT_EQ(Root("9. VCL Source")->GetFirstChild()->Caption(), "Forms.pas");
  });
}

TEST_F(NavigatorWindowTest, escapeAndTheCloseButtonCloseTheWindow) {
  struct Case {
    const char* how;
    std::function<void(ui::NavigatorWindow&)> close;
  };
  const Case cases[] = {
      {"Escape", [](ui::NavigatorWindow& w) { QTest::keyClick(&w.Tree(), Qt::Key_Escape); }},
      {"close button",
       [](ui::NavigatorWindow& w) {
         auto* button = w.TitleBar().findChild<ui::CloseButton*>();
         ASSERT_TRUE(button);
         EXPECT_EQ(button->geometry(), QRect(2, 1, 12, 12));
         QTest::mouseClick(button, Qt::LeftButton);
       }},
  };
  for (const Case& c : cases) {
    // Starts as true so that the test fails if the lambda never gets to the assignment. Visibility
    // is read inside the lambda, while the window is sure to exist.
    bool visibleAfter = true;
    const TModalResult result = RunNavigator([&](ui::FormWindow& window) {
      c.close(Window(window));
      visibleAfter = window.isVisible();
    });
    EXPECT_EQ(result, mrCancel) << c.how;
    EXPECT_FALSE(visibleAfter) << c.how;
    EXPECT_FALSE(Navigator().Modal) << c.how;
  }
}

// Enter is the form's: it warps and closes, and Qt never sees it as an activation.
TEST_F(NavigatorWindowTest, enterWarpsToTheSelectedRoutineAndStaysConsumed) {
  RunNavigator([&](ui::FormWindow& shown) {
    ui::NavigatorWindow& window = Window(shown);
    QSignalSpy activated(&window.Tree(), &QAbstractItemView::activated);
    QTest::keyClick(&window.Tree(), Qt::Key_5);  // "5. Functions", expanded
    // Down reaches the first routine because the 5 before it expanded the root; on a collapsed
    // root it would go on to the next one.
    QTest::keyClick(&window.Tree(), Qt::Key_Down);
    ASSERT_EQ(Selected(), "Total: Integer;");
    QTest::keyClick(&window.Tree(), Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(activated.count(), 0);
  });
  EXPECT_EQ(host.Cursor("/p/Shapes.pas")->Line, 28);
}

TEST_F(NavigatorWindowTest, mouseSelectsExpandsThroughTheFormAndDoubleClickActivates) {
  RunNavigator([&](ui::FormWindow& shown) {
    ui::NavigatorWindow& window = Window(shown);
    ui::OutlineTreeView& view = window.Tree();
    OutlineNode* project = Root("6. Project");
    const QModelIndex projectRow = view.Model().IndexOf(project);
    // The click on the branch indicator reuses this rectangle, so nothing between the two clicks
    // may add or remove rows above the project.
    const QRect row = view.visualRect(projectRow);

    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(Selected(), "6. Project Shapes.dpr");
    // The branch indicator, left of the row's text: the form fills the root first.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      QPoint(row.left() - view.indentation() / 2, row.center().y()));
    support::UiFixture::Settle();
    ASSERT_TRUE(project->Expanded());
    EXPECT_EQ(ShownRows(view), ShownNodes(Navigator().TreeView.Items));
    // Unit1.pas was added to the host first, so Geometry.pas in front shows that the children do
    // not simply follow the order of adding.
    EXPECT_EQ(project->GetFirstChild()->Caption(), "Geometry.pas");

    // Qt's own Left key collapses the row; the form hears of it.
    QTest::keyClick(&view, Qt::Key_Left);
    support::UiFixture::Settle();
    EXPECT_FALSE(project->Expanded());

    QTest::keyClick(&view, Qt::Key_4);  // "4. Procedures", expanded
    // Item counts from zero, so this is the second procedure. Its rectangle can be taken only now
    // that the 4 has expanded the root: Qt gives an empty one for a row under a collapsed parent.
    const QModelIndex paint = view.Model().IndexOf(Root("4. Procedures")->Item(1));
    const QPoint at = view.visualRect(paint).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(Selected(), "Paint;");
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(window.isVisible());
  });
  EXPECT_EQ(host.Cursor("/p/Shapes.pas")->Line, 24);
}

// F1 opens the About box over the navigator, which does not close for losing the activation to
// a box of its own.
TEST_F(NavigatorWindowTest, f1ShowsTheAboutBoxAndTheNavigatorStaysOpen) {
  RunNavigator([&](ui::FormWindow& shown) {
    ui::NavigatorWindow& window = Window(shown);
    QTest::keyClick(&window.Tree(), Qt::Key_3);
    bool aboutShown = false;
    // The handler has to be in place before F1 is sent, because the key click does not return
    // until the box has closed.
    OnNextModal([&](QWidget& about) {
      aboutShown = about.windowTitle() == "About..." && QTest::qWaitForWindowActive(&about);
      EXPECT_TRUE(window.isVisible());
      EXPECT_TRUE(Navigator().Modal);
      QTest::keyClick(&about, Qt::Key_Escape);
    });
    QTest::keyClick(&window.Tree(), Qt::Key_F1);
    EXPECT_TRUE(aboutShown);
    EXPECT_FALSE(AboutVeltraneBox);
    EXPECT_TRUE(window.isVisible());
    // The 3 had moved the selection to "3. Implementation", so the form has set it back to the
    // first root on the way back from the box.
    EXPECT_EQ(Selected(), "1. Classes");
    ExpectViewFollowsTree(window, "after the About box");
  });
}

// Each row shows its node's image, the selected row too, untinted.
TEST_F(NavigatorWindowTest, rowsShowTheImagesOfTheirNodes) {
  RunNavigator([&](ui::FormWindow& shown) {
    ui::OutlineTreeView& view = Window(shown).Tree();
    const QImage grabbed = view.viewport()->grab().toImage();
    for (const char* prefix : {"1. Classes", "4. Procedures", "6. Project", "7. Components"}) {
      const OutlineNode* node = Root(prefix);
      const QImage glyph = ui::OutlineIcon(node->ImageIndex()).pixmap(16).toImage();
      const QRect row = view.visualRect(view.Model().IndexOf(node));
      bool found = false;
      // The exact place of the image depends on the style, so a window of 16 by 16 is slid over
      // the row's left part until one position fits. For a row 18 high the offsets 0, 1 and 2 are
      // tried downwards.
      for (int x = std::max(0, row.left() - 4); x < row.left() + 24 && !found; ++x) {
        for (int y = row.top(); y + 16 <= row.bottom() + 1 && !found; ++y) {
          int mismatches = 0;
          for (int gy = 0; gy < 16; ++gy)
            for (int gx = 0; gx < 16; ++gx) {
              const QRgb want = glyph.pixel(gx, gy);
              // Pixels that are not fully opaque are blended with the row's background and cannot
              // be compared.
              if (qAlpha(want) < 255) continue;
              const QRgb got = grabbed.pixel(x + gx, y + gy);
              // The three channel differences are added up: 8 + 8 + 8 = 24 still passes as
              // rounding, 25 counts as a mismatch, and one mismatch rules the position out.
              if (std::abs(qRed(got) - qRed(want)) + std::abs(qGreen(got) - qGreen(want)) +
                      std::abs(qBlue(got) - qBlue(want)) >
                  24)
                ++mismatches;
            }
          found = mismatches == 0;
        }
      }
      EXPECT_TRUE(found) << prefix << " does not show image " << node->ImageIndex();
    }
  });
}

TEST_F(NavigatorWindowTest, toolButtonsShowTheirComponentsAndClickThroughTheForm) {
  // The buffer is emptied before the window is shown, so the form finds no outline to offer.
  host.SetBuffer("/p/Shapes.pas", "");
  RunNavigator([&](ui::FormWindow& shown) {
    ui::NavigatorWindow& window = Window(shown);
    TVeltraneForm& form = Navigator();
    ASSERT_EQ(window.ToolButtons().size(), 10u);
    EXPECT_EQ(window.ToolPanel().geometry(), QRect(form.PAToolButtons.Left, 22, 31, 228));
    for (TToolButton* button :
         {&form.TBAbout, &form.TBVCL, &form.TBLocals, &form.TBComps, &form.TBProject, &form.TBFuncs,
          &form.TBProcs, &form.TBImplem, &form.TBInterf, &form.TBClass}) {
      const QToolButton* widget = window.ToolButtonFor(*button);
      ASSERT_TRUE(widget) << button->Name;
      EXPECT_EQ(widget->toolTip().toStdString(), button->Hint) << button->Name;
      EXPECT_EQ(widget->isEnabled(), button->Enabled) << button->Name;
      // Equal cache keys mean that both icons share the same data, a stricter and cheaper test
      // than comparing pixels.
      EXPECT_EQ(widget->icon().cacheKey(), ui::OutlineIcon(button->ImageIndex).cacheKey())
          << button->Name;
    }
    // No outline: the outline's buttons are off.
    EXPECT_FALSE(window.ToolButtonFor(form.TBClass)->isEnabled());
    EXPECT_TRUE(window.ToolButtonFor(form.TBComps)->isEnabled());
    QTest::mouseClick(window.ToolButtonFor(form.TBLocals), Qt::LeftButton);
    support::UiFixture::Settle();
    EXPECT_EQ(Selected(), "8. Local Libraries");
    EXPECT_EQ(ShownRows(window.Tree()), ShownNodes(form.TreeView.Items));
  });
}

// Qt's model checker watches the model while the form fills, sorts, deletes and rebuilds.
TEST_F(NavigatorWindowTest, theModelStaysConsistentThroughTheFormsChanges) {
  RunNavigator([&](ui::FormWindow& shown) {
    ui::NavigatorWindow& window = Window(shown);
    TVeltraneForm& form = Navigator();
    OutlineTree& tree = form.TreeView.Items;
    const support::RecordedWarnings warnings;
    {
      // In Warning mode the checker logs what it finds instead of failing, so the recorder has to
      // exist before it. The inner scope ends the checker before the log is read.
      QAbstractItemModelTester tester(&window.Tree().Model(),
                                      QAbstractItemModelTester::FailureReportingMode::Warning);
      for (Qt::Key key : {Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9, Qt::Key_2}) {
        QTest::keyClick(&window.Tree(), key);
        support::UiFixture::Settle();
      }
      OutlineNode* project = Root("6. Project");
      // The tree is changed directly, but through the window's Dispatch, and the rows are compared
      // with no Settle in between: the view must have caught up by the time Dispatch returns.
      // Sorting comes first, so the node deleted is the first in sorted order.
      window.Dispatch([&] {
        tree.SortChildren(project);
        tree.Delete(project->GetFirstChild());
      });
      EXPECT_EQ(ShownRows(window.Tree()), ShownNodes(tree));
      compareOption = 0;
      window.Dispatch([&] { form.FormShow(&form); });
      EXPECT_EQ(ShownRows(window.Tree()), ShownNodes(tree));
    }
    // Comparing with an empty list, not a count, makes a failure print the warnings themselves.
    EXPECT_EQ(warnings.lines(), std::vector<std::string>{});
  });
}

}  // namespace
}  // namespace veltrane
