// Finding in the navigator's Qt window: the tree shows the rows found, their matched characters
// bold in the highlight colour, and the whole tree again when finding ends.
#include <QAbstractItemModelTester>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <climits>

#include "testing/Files.h"
#include "testing/TempDir.h"
#include "tests/ui/UiFixture.h"
#include "ui/MatchDelegate.h"
#include "ui/NavigatorWindow.h"

namespace veltrane {
namespace {

using support::ShownNodes;
using support::ShownRows;

const char* const kUnit =
    "unit Shapes;\r\n"
    "interface\r\n"
    "uses Classes;\r\n"
    "type\r\n"
    "  TShape = class(TObject)\r\n"
    "  public\r\n"
    "    procedure Draw;\r\n"
    "    procedure Reshape(ARect: Integer);\r\n"
    "  end;\r\n"
    "procedure Größe(const Rect: Integer);\r\n"
    "procedure Paint(const S: string = 'Größe'; ARect: Integer);\r\n"
    "implementation\r\n"
    "procedure TShape.Draw;\r\nbegin\r\nend;\r\n"
    "procedure TShape.Reshape(ARect: Integer);\r\nbegin\r\nend;\r\n"
    "procedure Größe(const Rect: Integer);\r\nbegin\r\nend;\r\n"
    "procedure Paint(const S: string = 'Größe'; ARect: Integer);\r\nbegin\r\nend;\r\n"
    "end.\r\n";

// The form's rows found as the view would show them nested: two blanks per depth, " +" after a
// row whose next row is its child.
std::string FoundRows(const TVeltraneForm& form) {
  const auto& rows = form.FindRows();
  std::string out;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const int level = rows[k].node->Level();
    const bool open = k + 1 < rows.size() && rows[k + 1].node->Level() > level;
    out.append(static_cast<std::size_t>(level) * 2, ' ')
        .append(rows[k].node->Caption())
        .append(open ? " +\n" : "\n");
  }
  return out;
}

class NavigatorFindTest : public support::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    host.SetBuffer("/p/Shapes.pas", kUnit);
  }
  static ui::NavigatorWindow& Window(ui::FormWindow& window) {
    return dynamic_cast<ui::NavigatorWindow&>(window);
  }
  static QString TitleText(ui::NavigatorWindow& window) {
    return window.TitleBar().findChild<QLabel*>()->text();
  }
  std::string Selected() {
    const OutlineNode* node = Navigator().TreeView.Selected();
    return node ? node->Caption() : "none";
  }
  static bool RowInView(ui::OutlineTreeView& view) {
    return view.viewport()->rect().contains(view.visualRect(view.currentIndex()));
  }
};

TEST_F(NavigatorFindTest, typedTextShowsTheRowsFoundAndEscapeBringsBackTheTree) {
  RunNavigator([&](ui::FormWindow& shown) {
    ui::NavigatorWindow& window = Window(shown);
    ui::OutlineTreeView& view = window.Tree();
    TVeltraneForm& form = Navigator();
    const std::string tree = ShownNodes(form.TreeView.Items);
    QTest::keyClick(&view, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(TitleText(window), "Find: ");
    EXPECT_EQ(ShownRows(view), tree) << "an empty text shows the whole tree";
    QTest::keyClicks(&view, "sha");
    EXPECT_EQ(TitleText(window), "Find: sha");
    ASSERT_EQ(form.FindText(), "sha");
    ASSERT_FALSE(form.FindRows().empty());
    EXPECT_EQ(ShownRows(view), FoundRows(form));
    EXPECT_EQ(Selected(), "TShape = class(TObject)");
    EXPECT_EQ(ui::OutlineModel::NodeOf(view.currentIndex()), form.TreeView.Selected());

    // The form moves among the rows; Qt neither moves again nor collapses.
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(form.TreeView.Selected(), form.FindRows()[2].node);
    QTest::keyClick(&view, Qt::Key_Left);
    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_EQ(form.TreeView.Selected(), form.FindRows().back().node);
    EXPECT_EQ(ui::OutlineModel::NodeOf(view.currentIndex()), form.TreeView.Selected());
    EXPECT_EQ(ShownRows(view), FoundRows(form));

    // A text that matches nothing says so over the empty tree, clear of the tool panel.
    EXPECT_FALSE(window.NoMatchNote().isVisible());
    QTest::keyClicks(&view, "q");
    EXPECT_EQ(TitleText(window), "Find: shaq");
    EXPECT_EQ(ShownRows(view), "");
    EXPECT_TRUE(window.NoMatchNote().isVisible());
    EXPECT_EQ(window.NoMatchNote().text(), QString::fromUtf8("No match for \u201Cshaq\u201D"));
    const QRect note(window.NoMatchNote().mapTo(&window, QPoint(0, 0)),
                     window.NoMatchNote().size());
    EXPECT_FALSE(note.intersects(window.ToolPanel().geometry().translated(
        window.ToolPanel().parentWidget()->mapTo(&window, QPoint(0, 0)))));
    QTest::keyClick(&view, Qt::Key_Backspace);
    EXPECT_EQ(ShownRows(view), FoundRows(form));
    EXPECT_FALSE(window.NoMatchNote().isVisible());

    // A text longer than the title's room keeps its end, what was typed last, in view.
    QTest::keyClicks(&view, "pe and more letters typed xyz");
    EXPECT_TRUE(TitleText(window).startsWith(QChar(0x2026))) << TitleText(window).toStdString();
    EXPECT_TRUE(TitleText(window).endsWith("xyz")) << TitleText(window).toStdString();
    for (int k = 0; k < 29; ++k) QTest::keyClick(&view, Qt::Key_Backspace);

    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(TitleText(window), "Ctrl+F Find");
    EXPECT_EQ(ShownRows(view), ShownNodes(form.TreeView.Items));
    EXPECT_EQ(ui::OutlineModel::NodeOf(view.currentIndex()), form.TreeView.Selected());
    EXPECT_TRUE(RowInView(view));
  });
}

// The selected match deep in a long entry is in view once the tree is back.
TEST_F(NavigatorFindTest, endingFindingScrollsTheWholeTreeToTheSelectedNode) {
  host.SetBuffer("/p/Shapes.pas", support::UnitText(1500));
  RunNavigator([&](ui::FormWindow& shown) {
    ui::OutlineTreeView& view = Window(shown).Tree();
    QTest::keyClick(&view, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(&view, "p1200");
    ASSERT_EQ(Selected(), "P1200;");
    EXPECT_TRUE(RowInView(view));
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_EQ(ShownRows(view), ShownNodes(Navigator().TreeView.Items));
    EXPECT_GT(view.verticalScrollBar()->value(), 0);
    EXPECT_TRUE(RowInView(view));
  });
}

// Qt's model checker watches the rows found come, change, drop when the tree changes under them
// and give way to the tree again.
TEST_F(NavigatorFindTest, theModelStaysConsistentWhileFinding) {
  RunNavigator([&](ui::FormWindow& shown) {
    ui::NavigatorWindow& window = Window(shown);
    ui::OutlineTreeView& view = window.Tree();
    OutlineTree& tree = Navigator().TreeView.Items;
    const support::RecordedWarnings warnings;
    {
      QAbstractItemModelTester tester(&view.Model(),
                                      QAbstractItemModelTester::FailureReportingMode::Warning);
      QTest::keyClick(&view, Qt::Key_F, Qt::ControlModifier);
      QTest::keyClicks(&view, "sh");
      QTest::keyClick(&view, Qt::Key_Down);
      const OutlineNode* classes = tree.GetFirstNode();
      ASSERT_EQ(classes->Caption(), "1. Classes");
      window.Dispatch([&] { tree.Delete(classes->GetFirstChild()->GetLastChild()); });
      EXPECT_EQ(ShownRows(view), "");
      QTest::keyClicks(&view, "a");
      EXPECT_EQ(ShownRows(view), FoundRows(Navigator()));
      QTest::keyClick(&view, Qt::Key_Escape);
      EXPECT_EQ(ShownRows(view), ShownNodes(tree));
    }
    EXPECT_EQ(warnings.lines(), std::vector<std::string>{});
  });
}

// The rows found everywhere as the view would show them nested, as FoundRows does.
std::string EverywhereShown(const TVeltraneForm& form) {
  std::string out;
  for (const EverywhereRows::Row& row : form.EverywhereFound().Rows()) {
    out.append(static_cast<std::size_t>(row.node->Level()) * 2, ' ')
        .append(row.node->Caption())
        .append(row.line < 0 ? " +\n" : "\n");
  }
  return out;
}

// Ctrl+F twice: the units of the VCL source with their matching declarations, the selection
// the form's, a note when nothing matches, Ctrl+F back to the tree's finding as it was, and
// Enter landing in the unit of the selected declaration.
TEST_F(NavigatorFindTest, findingEverywhereShowsTheUnitsFoundAndEnterLandsInOne) {
  const support::TempDir dir;
  support::WriteFile(dir / "Draw.pas",
                     "unit Draw;\r\ninterface\r\ntype\r\n  TShapeList = record\r\n  end;\r\n"
                     "procedure DrawShape;\r\nimplementation\r\nend.\r\n");
  support::WriteFile(dir / "sub/Fill.pas",
                     "unit Fill;\r\ninterface\r\nconst\r\n  ShadeCount = 2;\r\n"
                     "implementation\r\nend.\r\n");
  Navigator();  // its settings first, then the VCL path
  vclPath = dir.path().string();
  RunNavigator([&](ui::FormWindow& shown) {
    ui::NavigatorWindow& window = Window(shown);
    ui::OutlineTreeView& view = window.Tree();
    TVeltraneForm& form = Navigator();
    const support::RecordedWarnings warnings;
    QAbstractItemModelTester tester(&view.Model(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    form.WaitForIndex();
    QTest::keyClick(&view, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(&view, "sha");
    const std::string treeRows = ShownRows(view);
    const OutlineNode* treeSelected = form.TreeView.Selected();
    QTest::keyClick(&view, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(TitleText(window), "Find everywhere: sha");
    EXPECT_EQ(ShownRows(view),
              "sub/Fill.pas +\n  ShadeCount = 2\n"
              "Draw.pas +\n  procedure DrawShape\n  TShapeList = record\n");
    EXPECT_EQ(ShownRows(view), EverywhereShown(form));
    EXPECT_EQ(ui::OutlineModel::NodeOf(view.currentIndex()), form.EverywhereSelected());
    ASSERT_TRUE(form.EverywhereSelected());
    EXPECT_EQ(form.EverywhereSelected()->Caption(), "ShadeCount = 2");
    QTest::keyClick(&view, Qt::Key_End);
    ASSERT_TRUE(form.EverywhereSelected());
    EXPECT_EQ(form.EverywhereSelected()->Caption(), "TShapeList = record");
    EXPECT_EQ(ui::OutlineModel::NodeOf(view.currentIndex()), form.EverywhereSelected());

    QTest::keyClicks(&view, "q");
    EXPECT_EQ(ShownRows(view), "");
    EXPECT_TRUE(window.NoMatchNote().isVisible());
    EXPECT_EQ(window.NoMatchNote().text(), QString::fromUtf8("No match for \u201Cshaq\u201D"));
    QTest::keyClick(&view, Qt::Key_Backspace);
    EXPECT_FALSE(window.NoMatchNote().isVisible());

    QTest::keyClick(&view, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(TitleText(window), "Find: sha");
    EXPECT_EQ(ShownRows(view), treeRows);
    EXPECT_EQ(form.TreeView.Selected(), treeSelected);
    EXPECT_EQ(ui::OutlineModel::NodeOf(view.currentIndex()), treeSelected);

    QTest::keyClick(&view, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_Down);
    ASSERT_TRUE(form.EverywhereSelected());
    ASSERT_EQ(form.EverywhereSelected()->Caption(), "procedure DrawShape");
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(warnings.lines(), std::vector<std::string>{});
  });
  const std::optional<TEditPos> cursor = host.Cursor(dir / "Draw.pas");
  ASSERT_TRUE(cursor);
  EXPECT_EQ(cursor->Line, 6);
}

TEST(QStringRunsTest, byteOffsetsBecomeQStringPositions) {
  struct Case {
    const char* caption;
    MatchRun bytes;
    MatchRun units;
  };
  const Case cases[] = {
      {"TShape", {1, 3}, {1, 3}},
      {"Größe(const Rect", {12, 4}, {10, 4}},      // two 2-byte characters before
      {"\xF0\x9D\x94\xB8x rect", {6, 4}, {4, 4}},  // one character beyond the basic plane
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui::QStringRuns(c.caption, {c.bytes}), std::vector<MatchRun>{c.units}) << c.caption;
  }
}

// Pixels near the colour, and how far left and right they reach in a rectangle.
struct Ink {
  int count = 0;
  int left = INT_MAX;
  int right = -1;
};

Ink InkOf(const QImage& image, const QRect& area, QColor colour) {
  Ink ink;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor got = image.pixelColor(x, y);
      const int distance = std::abs(got.red() - colour.red()) +
                           std::abs(got.green() - colour.green()) +
                           std::abs(got.blue() - colour.blue());
      if (distance > 90) continue;
      ++ink.count;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
    }
  }
  return ink;
}

// "Rect" in a caption after two non-ASCII characters: only those four are in the highlight
// colour, and bolder than the same characters drawn plain.
TEST_F(NavigatorFindTest, matchedCharactersAreDrawnBoldInTheHighlightColour) {
  RunNavigator([&](ui::FormWindow& shown) {
    ui::OutlineTreeView& view = Window(shown).Tree();
    QTest::keyClick(&view, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(&view, "rect");
    const OutlineNode* paint = nullptr;
    for (const auto& row : Navigator().FindRows())
      if (row.node->Caption().starts_with("Paint(")) paint = row.node;
    ASSERT_TRUE(paint);
    ASSERT_NE(Navigator().TreeView.Selected(), paint);
    const QRect item = view.visualRect(view.Model().IndexOf(paint));
    ASSERT_TRUE(view.viewport()->rect().contains(item));
    // Right of the image, which has blue of its own.
    const QRect row = item.adjusted(view.iconSize().width() + 2, 0, 0, 0);
    const QImage shot = view.viewport()->grab().toImage();
    const QColor highlight = view.palette().color(QPalette::Active, QPalette::Highlight);
    const QColor text = view.palette().color(QPalette::Active, QPalette::Text);
    const Ink matched = InkOf(shot, row, highlight);

    // The same four characters drawn plain and bold, in the highlight colour, on the base.
    QFont bold = view.font();
    bold.setBold(true);
    auto drawn = [&](const QFont& font) {
      QImage image(80, row.height(), QImage::Format_RGB32);
      image.fill(view.palette().color(QPalette::Base));
      QPainter painter(&image);
      painter.setFont(font);
      painter.setPen(highlight);
      painter.drawText(image.rect().adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("Rect"));
      painter.end();
      return InkOf(image, image.rect(), highlight);
    };
    const Ink plainRect = drawn(view.font());
    const Ink boldRect = drawn(bold);
    ASSERT_GT(boldRect.count, plainRect.count * 11 / 10) << "the font has no bolder face";
    EXPECT_NEAR(matched.count, boldRect.count, boldRect.count / 10);
    EXPECT_NEAR(matched.right - matched.left, boldRect.right - boldRect.left, 1);
    // The plain characters on both sides are in the text colour.
    const QRect before(row.left(), row.top(), matched.left - row.left(), row.height());
    const QRect after(matched.right + 1, row.top(), row.right() - matched.right, row.height());
    EXPECT_GT(InkOf(shot, before, text).count, 0);
    EXPECT_GT(InkOf(shot, after, text).count, 0);
  });
}

// What the window shows on the screen: its painted pixels, not a fresh rendering as grab() makes.
QImage OnScreen(QWidget& widget) {
  QWidget& window = *widget.window();
  const QRect area(widget.mapTo(&window, QPoint(0, 0)), widget.size());
  return window.screen()
      ->grabWindow(window.winId(), area.x(), area.y(), area.width(), area.height())
      .toImage();
}

// "rec" and "rect" find the same rows: the one more matched character is drawn as soon as it
// is typed, without waiting for something else to repaint the row.
TEST_F(NavigatorFindTest, aNewFilterIsDrawnAtOnceWhenTheRowsStayTheSame) {
  RunNavigator([&](ui::FormWindow& shown) {
    ui::OutlineTreeView& view = Window(shown).Tree();
    QTest::keyClick(&view, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(&view, "rec");
    Settle();
    const std::string rows = FoundRows(Navigator());
    const OutlineNode* paint = nullptr;
    for (const auto& row : Navigator().FindRows())
      if (row.node->Caption().starts_with("Paint(")) paint = row.node;
    ASSERT_TRUE(paint);
    ASSERT_NE(Navigator().TreeView.Selected(), paint);
    const QRect item = view.visualRect(view.Model().IndexOf(paint));
    const QRect row = item.adjusted(view.iconSize().width() + 2, 0, 0, 0);
    const QColor highlight = view.palette().color(QPalette::Active, QPalette::Highlight);
    const Ink before = InkOf(OnScreen(*view.viewport()), row, highlight);
    ASSERT_GT(before.count, 0);

    QTest::keyClicks(&view, "t");
    ASSERT_EQ(FoundRows(Navigator()), rows);
    Settle();
    const Ink after = InkOf(OnScreen(*view.viewport()), row, highlight);
    EXPECT_GT(after.right, before.right);
    EXPECT_GT(after.count, before.count);
  });
}

}  // namespace
}  // namespace veltrane
