// Jumps in the editor with its real widgets and keys: declarations found across files, back and
// forward again, a routine's declaration and body, bookmarks, completion, and the navigator's
// warp (an add-in's command) as a step of the same history.
#include <QLabel>
#include <QStatusBar>

#include "host/EditorJumps.h"
#include "platform/FileNames.h"
#include "platform/Registry.h"
#include "platform/ShortCut.h"
#include "tests/host/HostFixture.h"

namespace veltrane::hosteditor {
namespace {

const char kShapes[] = R"(unit Shapes;
interface
uses Geometry, Points;
type
  TShape = class
  public
    procedure Draw;
    function Area: Double;
  end;
implementation
procedure TShape.Draw;
begin
  MovePen(Origin);
end;
function TShape.Area: Double;
begin
  Result := 0;
end;
end.
)";

const char kGeometry[] = R"(unit Geometry;
interface
uses Points;
procedure MovePen(const P: TPoint);
implementation
procedure MovePen(const P: TPoint);
begin
end;
end.
)";

const char kPoints[] = R"(unit Points;
interface
type
  TPoint = record
    X, Y: Integer;
  end;
const
  Origin: TPoint = (X: 0; Y: 0);
implementation
end.
)";

class JumpsTest : public HostFixture {
 protected:
  void SetUp() override {
    // Registry stores of the test's own, empty: no library tree of the machine is indexed.
    SetRegistryStore(HKEY_CURRENT_USER, dir / "user.reg");
    SetRegistryStore(HKEY_LOCAL_MACHINE, dir / "machine.reg", false);
    HostFixture::SetUp();
    geometry = Open("Geometry.pas", kGeometry);
    points = Open("Points.pas", kPoints);
    shapes = Open("Shapes.pas", kShapes);
    ASSERT_TRUE(shapes && geometry && points);
    QApplication::setActiveWindow(window.get());
    Settle();
  }

  void TearDown() override {
    HostFixture::TearDown();
    ResetRegistryStores();
  }

  // The cursor on the word, its first occurrence from that line.
  void PutCursorOn(SourceEditor* editor, int line, const char* word) {
    ASSERT_TRUE(window->ShowEditor(editor));
    const QString text = editor->text(line - 1);
    const int column = static_cast<int>(text.indexOf(word));
    ASSERT_GE(column, 0) << word;
    editor->setCursorPosition(line - 1, column + 1);
  }

  // Where the user is: the current file's name and the cursor's line.
  std::pair<std::string, int> Here() const {
    const std::optional<JumpPlace> here = window->Jumps().Here();
    if (!here) return {"", 0};
    return {ExtractFileName(here->file), here->line};
  }

  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(window->CurrentEditor(), key, modifiers);
    Settle();
  }

  // The history's line in the status bar, shown only while there is somewhere to go.
  QString HistoryState() const {
    const auto* label = window->findChild<QLabel*>("JumpHistoryLabel");
    return label->isVisibleTo(window.get()) ? label->text() : "(hidden) " + label->text();
  }

  SourceEditor* shapes = nullptr;
  SourceEditor* geometry = nullptr;
  SourceEditor* points = nullptr;
};

using Place = std::pair<std::string, int>;

TEST_F(JumpsTest, declarationsAcrossThreeFilesAndBackAndForwardAgain) {
  PutCursorOn(shapes, 13, "MovePen");
  Key(Qt::Key_Up, Qt::AltModifier);
  EXPECT_EQ(Here(), Place("Geometry.pas", 4));
  PutCursorOn(geometry, 4, "TPoint");
  Key(Qt::Key_Up, Qt::AltModifier);
  EXPECT_EQ(Here(), Place("Points.pas", 4));
  EXPECT_EQ(HistoryState(), "Jumps: 2 back, 0 forward");

  Key(Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(Here(), Place("Geometry.pas", 4));
  Key(Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(Here(), Place("Shapes.pas", 13));
  EXPECT_EQ(HistoryState(), "Jumps: 0 back, 2 forward");
  Key(Qt::Key_Left, Qt::AltModifier);  // nothing further back
  EXPECT_EQ(Here(), Place("Shapes.pas", 13));
  Key(Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(Here(), Place("Geometry.pas", 4));
  Key(Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(Here(), Place("Points.pas", 4));
  EXPECT_EQ(shapes->Bytes(), kShapes);  // the keys typed nothing

  // A file closed meanwhile is opened again on the way back.
  CloseDiscarding(geometry);
  Key(Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(Here(), Place("Geometry.pas", 4));
}

TEST_F(JumpsTest, theMouseFindsAndGoesBack) {
  PutCursorOn(shapes, 13, "Origin");
  const QRect line = shapes->viewport()->rect();
  const long position = shapes->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  const int x = static_cast<int>(
      shapes->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position));
  const int y = static_cast<int>(
      shapes->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position));
  ASSERT_TRUE(line.contains(x + 2, y + 4));
  shapes->setCursorPosition(0, 0);
  QTest::mouseClick(shapes->viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(x + 2, y + 4));
  Settle();
  EXPECT_EQ(Here(), Place("Points.pas", 8));
  QTest::mouseClick(points->viewport(), Qt::BackButton, Qt::NoModifier, QPoint(10, 10));
  Settle();
  EXPECT_EQ(Here(), Place("Shapes.pas", 13));
  QTest::mouseClick(shapes->viewport(), Qt::ForwardButton, Qt::NoModifier, QPoint(10, 10));
  Settle();
  EXPECT_EQ(Here(), Place("Points.pas", 8));
}

TEST_F(JumpsTest, declarationAndBodyBothWays) {
  const struct {
    const char* what;
    SourceEditor* editor;
    int line;
    const char* word;
    Place to;
  } cases[] = {
      {"method body to its declaration", shapes, 17, "Result", {"Shapes.pas", 8}},
      {"method declaration to its body", shapes, 7, "Draw", {"Shapes.pas", 11}},
      {"routine's heading in the body", geometry, 6, "MovePen", {"Geometry.pas", 4}},
      {"routine's declaration to its body", geometry, 4, "const", {"Geometry.pas", 6}},
  };
  for (const auto& c : cases) {
    PutCursorOn(c.editor, c.line, c.word);
    Key(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Here(), c.to) << c.what;
  }
  // Down goes the same way, and the jump is a step of the history.
  PutCursorOn(shapes, 12, "begin");
  Key(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Here(), Place("Shapes.pas", 7));
  Key(Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(Here(), Place("Shapes.pas", 12));

  // Outside any routine there is nowhere to go, and the status bar says so.
  PutCursorOn(points, 5, "Integer");
  Key(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Here(), Place("Points.pas", 5));
  EXPECT_EQ(window->statusBar()->currentMessage(), "The cursor is in no routine");
}

TEST_F(JumpsTest, aNameFoundNowhereIsToldAndGoesNowhere) {
  shapes->ReplaceBytes(shapes->Bytes().find("  MovePen"), 0, "  Nowhere;\n");
  PutCursorOn(shapes, 13, "Nowhere");
  Key(Qt::Key_Up, Qt::AltModifier);
  EXPECT_EQ(Here(), Place("Shapes.pas", 13));
  EXPECT_EQ(window->statusBar()->currentMessage(), "No declaration found for \"Nowhere\"");
  EXPECT_EQ(HistoryState(), "(hidden) Jumps: 0 back, 0 forward");
}

TEST_F(JumpsTest, unsavedTextIsWhatDeclarationsAreFoundIn) {
  // A routine typed into Points and not saved is found from Shapes.
  points->ReplaceBytes(points->Bytes().find("implementation"), 0, "procedure Fresh;\n");
  shapes->ReplaceBytes(shapes->Bytes().find("  MovePen"), 0, "  Fresh;\n");
  PutCursorOn(shapes, 13, "Fresh");
  Key(Qt::Key_Up, Qt::AltModifier);
  EXPECT_EQ(Here(), Place("Points.pas", 9));

  // Read while closed, then opened, changed, saved and closed: the file as saved counts.
  CloseDiscarding(points);
  const std::string pointsPath = dir / "Points.pas";
  ASSERT_TRUE(window->Jumps().Index().SymbolsOf(pointsPath));
  const Result<SourceEditor*> reopened = window->OpenFile(dir / "Points.pas");
  ASSERT_TRUE(reopened);
  (*reopened)->ReplaceBytes((*reopened)->Bytes().find("implementation"), 0, "procedure Fresh;\n");
  ASSERT_TRUE(window->Save(*reopened));
  CloseDiscarding(*reopened);
  PutCursorOn(shapes, 13, "Fresh");
  Key(Qt::Key_Up, Qt::AltModifier);
  EXPECT_EQ(Here(), Place("Points.pas", 9));
}

TEST_F(JumpsTest, aBookmarkForEachDigit) {
  const Qt::Key digits[] = {Qt::Key_0, Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4,
                            Qt::Key_5, Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9};
  window->ShowEditor(shapes);
  for (int digit = 0; digit < 10; ++digit) {
    shapes->SetCursor({1, digit + 2});
    Key(digits[digit], Qt::ControlModifier | Qt::ShiftModifier);
  }
  for (int digit = 0; digit < 10; ++digit) {
    shapes->SetCursor({1, 1});
    Key(digits[digit], Qt::ControlModifier);
    EXPECT_EQ(Here(), Place("Shapes.pas", digit + 2)) << digit;
    EXPECT_EQ(shapes->markersAtLine(digit + 1), 1u << digit) << digit;
  }
  EXPECT_EQ(shapes->Bytes(), kShapes);

  // Setting it again where it is clears it; elsewhere moves it.
  shapes->SetCursor({1, 4});
  Key(Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(Bookmarks::LineOf(*shapes, 2));
  shapes->SetCursor({1, 8});
  Key(Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Bookmarks::LineOf(*shapes, 3), 8);
  EXPECT_EQ(shapes->markersAtLine(4), 0u);

  // Going to one is a jump; a bookmark this file does not have goes nowhere.
  shapes->SetCursor({1, 19});
  Key(Qt::Key_3, Qt::ControlModifier);
  EXPECT_EQ(Here(), Place("Shapes.pas", 8));
  Key(Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(Here(), Place("Shapes.pas", 19));
  Key(Qt::Key_2, Qt::ControlModifier);
  EXPECT_EQ(Here(), Place("Shapes.pas", 19));

  // Each file has its own, and they move with the text.
  window->ShowEditor(points);
  points->SetCursor({1, 3});
  Key(Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Bookmarks::LineOf(*points, 3), 3);
  EXPECT_EQ(Bookmarks::LineOf(*shapes, 3), 8);
  shapes->ReplaceBytes(0, 0, "{ one }\n{ two }\n");
  EXPECT_EQ(Bookmarks::LineOf(*shapes, 3), 10);

  // A file's bookmarks outlive its tab for the session.
  CloseDiscarding(shapes);
  const Result<SourceEditor*> again = window->OpenFile(dir / "Shapes.pas");
  ASSERT_TRUE(again);
  EXPECT_EQ(Bookmarks::LineOf(**again, 3), 10);  // where they were when it closed
  EXPECT_EQ(Bookmarks::LineOf(**again, 9), 13);
}

TEST_F(JumpsTest, ctrlSpaceCompletesFromTheNamesInScope) {
  shapes->ReplaceBytes(shapes->Bytes().find("  MovePen"), 0, "  Ori\n");
  PutCursorOn(shapes, 13, "Ori");
  shapes->setCursorPosition(12, 5);
  Key(Qt::Key_Space, Qt::ControlModifier);
  // A single name is put in at once.
  EXPECT_EQ(shapes->text(12), "  Origin\n");
  EXPECT_EQ(shapes->Cursor().Col, 9);

  // Several are offered best first: the prefix before the subsequence (TShape).
  ASSERT_NE(shapes->Bytes().find("  Origin"), std::string::npos);
  shapes->ReplaceBytes(shapes->Bytes().find("  Origin"), 0, "  TP\n");
  shapes->setCursorPosition(12, 4);
  Key(Qt::Key_Space, Qt::ControlModifier);
  ASSERT_TRUE(shapes->isListActive());
  Key(Qt::Key_Return, Qt::NoModifier);
  EXPECT_EQ(shapes->text(12), "  TPoint\n");
  EXPECT_FALSE(shapes->isListActive());

  // Where nothing completes, the status bar says so.
  shapes->ReplaceBytes(shapes->Bytes().find("  TPoint"), 0, "  Qzx\n");
  shapes->setCursorPosition(12, 5);
  Key(Qt::Key_Space, Qt::ControlModifier);
  EXPECT_FALSE(shapes->isListActive());
  EXPECT_EQ(shapes->text(12), "  Qzx\n");
  EXPECT_EQ(window->statusBar()->currentMessage(), "Nothing completes this");
}

TEST_F(JumpsTest, anAddinsWarpIsAJump) {
  std::unique_ptr<TIMenuItemIntf> goTo = services->GetMainMenu()->FindMenuItem("SearchGoToItem");
  ASSERT_TRUE(goTo);
  ASSERT_TRUE(goTo->GetParent()->InsertItem(
      goTo->GetIndex() + 1, "&Warp", "Warp", "", scCtrl | 'W', 0, 0, 6, [&](TIMenuItemIntf*) {
        // As the navigator warps: the file shown, then its view's cursor set.
        std::unique_ptr<TIModuleInterface> module =
            services->GetModuleInterface(dir / "Points.pas");
        ASSERT_TRUE(module && module->ShowSource());
        module->GetEditorInterface()->GetView(0)->SetPos(0, {3, 7});
      }));
  PutCursorOn(shapes, 11, "Draw");
  Key(Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(Here(), Place("Points.pas", 7));
  Key(Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(Here(), Place("Shapes.pas", 11));
}

}  // namespace
}  // namespace veltrane::hosteditor
