// Editing in the host: the find bar's replace and its Escape, Go to line on Ctrl+G, the keys that
// switch tabs, code folding from the folding ranges, the window's title.
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

#include "host/CodeFolding.h"
#include "host/FindBar.h"
#include "host/TabSwitching.h"
#include "host/WindowTitle.h"
#include "tests/host/HostFixture.h"

namespace veltrane::hosteditor {
namespace {

// Adds to the host fixture an editor that holds the keyboard focus and lookups of the window's
// parts, so that the tests can send real key events and see where the focus goes.
class EditingTest : public HostFixture {
 protected:
  // Qt gives the focus only within the active window, so the window is activated before the editor
  // asks for it. A null editor is passed on for the caller to assert.
  SourceEditor* OpenFocused(const std::string& name, const std::string& text) {
    SourceEditor* editor = Open(name, text);
    Activate(window.get());
    if (editor) editor->setFocus();
    return editor;
  }
  FindBar* Bar() const { return window->findChild<FindBar*>(); }
  // Finds a field by its Qt object name. A renamed field gives null here, and the tests use the
  // result unchecked.
  QLineEdit* Field(const char* name) const { return window->findChild<QLineEdit*>(name); }
  QTabWidget* Tabs() const { return window->findChild<QTabWidget*>(); }
};

TEST_F(EditingTest, ctrlRReplacesOneOccurrenceAtATimeAndAllAsOneUndo) {
  SourceEditor* editor = OpenFocused("R.pas", "A := a + Ab;\nB := A;\n");
  ASSERT_TRUE(editor);
  QTest::keyClick(editor, Qt::Key_R, Qt::ControlModifier);
  ASSERT_TRUE(Bar()->isVisible());
  EXPECT_TRUE(Bar()->Replacing());
  EXPECT_TRUE(Field("FindText")->hasFocus());
  QTest::keyClicks(Field("FindText"), "A");
  QTest::keyClicks(Field("ReplaceText"), "Total");
  Bar()->findChildren<QCheckBox*>().at(0)->setChecked(true);  // Match case

  // The first Replace only finds; each next one replaces what it found and finds on.
  EXPECT_EQ(window->Replace(false), 0);
  EXPECT_EQ(editor->selectedText(), "A");
  // Return in the replace field acts as one Replace. With the case matched the search passes over
  // the small "a", so the next hit is the capital in "Ab".
  QTest::keyClick(Field("ReplaceText"), Qt::Key_Return);
  EXPECT_EQ(editor->Bytes(), "Total := a + Ab;\nB := A;\n");
  EXPECT_EQ(editor->selectedText(), "A");  // the one of "Ab"

  // The two left are the A of "Ab" and the A of the second line; the "Total" already put in holds
  // no capital A. The undo below takes back these two together and leaves the earlier single
  // replacement standing.
  EXPECT_EQ(window->Replace(true), 2);
  EXPECT_EQ(editor->Bytes(), "Total := a + Totalb;\nB := Total;\n");
  editor->undo();
  EXPECT_EQ(editor->Bytes(), "Total := a + Ab;\nB := A;\n");
}

TEST_F(EditingTest, replaceAllFollowsTheFindOptions) {
  struct Case {
    const char* name;
    bool matchCase;
    bool wholeWords;
    const char* after;
    int count;
  };
  // The counts come from "A := a + Ab + A; { Ac }". Any case finds A, a, the A of Ab, A and the A
  // of Ac, which makes 5. Matching the case drops the small a, leaving 4; whole words drop Ab and
  // Ac, leaving 3; both together leave the two lone capitals.
  const Case cases[] = {
      {"any case, parts of words", false, false, "x := x + xb + x; { xc }", 5},
      {"case matched", true, false, "x := a + xb + x; { xc }", 4},
      {"whole words", false, true, "x := x + Ab + x; { Ac }", 3},
      {"whole words, case matched", true, true, "x := a + Ab + x; { Ac }", 2},
  };
  SourceEditor* editor = OpenFocused("O.pas", "");
  ASSERT_TRUE(editor);
  for (const Case& c : cases) {
    // Each case starts from the same text, since the case before has replaced parts of it.
    editor->ReplaceBytes(0, editor->Length(), "A := a + Ab + A; { Ac }");
    QTest::keyClick(editor, Qt::Key_R, Qt::ControlModifier);
    Field("FindText")->setText("A");
    Field("ReplaceText")->setText("x");
    // The boxes are told apart only by their order, match case first and whole words second. A box
    // added to the bar fails the size check instead of shifting the meaning of the indexes unseen.
    const QList<QCheckBox*> boxes = Bar()->findChildren<QCheckBox*>();
    ASSERT_EQ(boxes.size(), 2);
    boxes[0]->setChecked(c.matchCase);
    boxes[1]->setChecked(c.wholeWords);
    EXPECT_EQ(window->Replace(true), c.count) << c.name;
    EXPECT_EQ(editor->Bytes(), c.after) << c.name;
  }
  // A replacement holding what is found is not replaced again.
  editor->ReplaceBytes(0, editor->Length(), "ab ab");
  Field("FindText")->setText("ab");
  Field("ReplaceText")->setText("abab");
  EXPECT_EQ(window->Replace(true), 2);
  EXPECT_EQ(editor->Bytes(), "abab abab");
}

TEST_F(EditingTest, escapeClosesTheFindBarFromEitherFieldAndTheEditorHasTheFocusAgain) {
  SourceEditor* editor = OpenFocused("E.pas", "unit E;\n");
  ASSERT_TRUE(editor);
  for (const char* field : {"FindText", "ReplaceText"}) {
    // The Escape of the round before closed the bar, so each round opens it again.
    QTest::keyClick(editor, Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(Bar()->isVisible()) << field;
    Field(field)->setFocus();
    QTest::keyClick(Field(field), Qt::Key_Escape);
    EXPECT_FALSE(Bar()->isVisible()) << field;
    EXPECT_TRUE(editor->hasFocus()) << field;
  }
  // Ctrl+F opens the bar without its replace row.
  QTest::keyClick(editor, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(Bar()->isVisible());
  EXPECT_FALSE(Bar()->Replacing());
  EXPECT_FALSE(Field("ReplaceText")->isVisible());

  // Back in the editor, Escape closes the bar, unless a list of the editor's own is open: then
  // it closes that first.
  editor->setFocus();
  editor->showUserList(1, {"Alpha", "Beta"});
  ASSERT_TRUE(editor->isListActive());
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_FALSE(editor->isListActive());
  EXPECT_TRUE(Bar()->isVisible());
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_FALSE(Bar()->isVisible());
  // Neither Escape may type a character or take an entry from the list into the text.
  EXPECT_EQ(editor->Bytes(), "unit E;\n");
}

TEST_F(EditingTest, ctrlGAndAltGGoToALine) {
  SourceEditor* editor = OpenFocused("G.pas", "unit G;\ninterface\nimplementation\nend.\n");
  ASSERT_TRUE(editor);
  // The answers for the two line prompts, used in this order: Ctrl+G gets 3, Alt+G gets 2.
  prompts.lineNumbers = {3, 2};
  QTest::keyClick(editor, Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(editor->Cursor(), (TEditPos{1, 3}));
  QTest::keyClick(editor, Qt::Key_G, Qt::AltModifier);
  EXPECT_EQ(editor->Cursor(), (TEditPos{1, 2}));
  // Each question names the current line and the number of lines. The second says 3 because the
  // first jump moved the cursor there. Four line feeds make 5 lines, the last one empty.
  EXPECT_EQ(prompts.lines, (std::vector<std::string>{"line? 1 of 5", "line? 3 of 5"}));
  EXPECT_EQ(editor->Bytes(), "unit G;\ninterface\nimplementation\nend.\n");
}

TEST(TabSwitchingTest, stepsGoAroundTheEnds) {
  struct Case {
    int current, count, step, expected;
  };
  // With no tabs the answer is -1. With tabs but none current (-1), a step forward gives the first
  // and a step back the last. Plain modulo arithmetic would not do for the latter: (-1 - 1 + 3) %
  // 3 is 1, not 2.
  const Case cases[] = {{0, 3, 1, 1}, {2, 3, 1, 0},  {0, 3, -1, 2}, {1, 3, -1, 0},
                        {0, 1, 1, 0}, {0, 0, 1, -1}, {-1, 3, 1, 0}, {-1, 3, -1, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(SteppedTab(c.current, c.count, c.step), c.expected)
        << c.current << " of " << c.count << " by " << c.step;
}

TEST_F(EditingTest, ctrlTabAndCtrlPageKeysSwitchTabsFromTheEditorAndTheFindBar) {
  std::vector<SourceEditor*> editors;
  for (const char* name : {"A.pas", "B.pas", "C.pas"}) editors.push_back(OpenFocused(name, "x"));
  // Opening left the last file in front, so the first is shown again as the starting point. The
  // vector is in tab order, which lets one expected index check both the tab and the focused
  // editor.
  ASSERT_TRUE(window->ShowEditor(editors[0]));
  struct Key {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int expected;
  };
  constexpr auto ctrl = Qt::ControlModifier;
  // The keys build on one another: from tab 0 they lead to 1, 2, 0, 2 and 1. Reordering them
  // changes the expected values. Qt reports Tab with Shift held as Key_Backtab, hence that key in
  // the last entry.
  const Key keys[] = {
      {"Ctrl+Tab", Qt::Key_Tab, ctrl, 1},
      {"Ctrl+PgDn", Qt::Key_PageDown, ctrl, 2},
      {"Ctrl+Tab at the end", Qt::Key_Tab, ctrl, 0},
      {"Ctrl+PgUp at the start", Qt::Key_PageUp, ctrl, 2},
      {"Ctrl+Shift+Tab", Qt::Key_Backtab, ctrl | Qt::ShiftModifier, 1},
  };
  for (const Key& key : keys) {
    // Each key goes to the widget that has the focus at that moment, as a user's would, so the
    // focus must have followed the switch before.
    QTest::keyClick(QApplication::focusWidget(), key.key, key.modifiers);
    EXPECT_EQ(Tabs()->currentIndex(), key.expected) << key.name;
    EXPECT_EQ(QApplication::focusWidget(), editors[static_cast<std::size_t>(key.expected)])
        << key.name;
  }
  // Ctrl+Tab in an editor must not put a tab character into the text either.
  for (SourceEditor* editor : editors) EXPECT_EQ(editor->Bytes(), "x");

  // From the find bar's field too, where Ctrl+Tab would otherwise move the focus.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, ctrl);
  ASSERT_TRUE(Field("FindText")->hasFocus());
  // The key loop ended on tab 1, so one step forward gives 2.
  QTest::keyClick(Field("FindText"), Qt::Key_PageDown, ctrl);
  EXPECT_EQ(Tabs()->currentIndex(), 2);
}

TEST(FoldLevelsTest, rangesNestAndHeadersAreFlagged) {
  using lsp::FoldingRange;
  constexpr int base = QsciScintillaBase::SC_FOLDLEVELBASE;
  constexpr int header = QsciScintillaBase::SC_FOLDLEVELHEADERFLAG;
  // Lines 1..5 fold below line 0, lines 3..4 below line 2; a range past the end is cut there.
  EXPECT_EQ(FoldLevels({{0, 5}, {2, 4}}, 7),
            (std::vector<int>{base | header, base + 1, (base + 1) | header, base + 2, base + 2,
                              base + 1, base}));
  EXPECT_EQ(FoldLevels({{1, 9}}, 3), (std::vector<int>{base, base | header, base + 1}));
  // A range of one line, or one starting past the end, folds nothing.
  EXPECT_EQ(FoldLevels({{1, 1}, {5, 8}}, 3), (std::vector<int>{base, base, base}));
  EXPECT_TRUE(FoldLevels({{0, 2}}, 0).empty());
}

TEST_F(EditingTest, aRoutineFoldsFromItsHeadingAndTheFoldsFollowTheText) {
  const std::string text =
      "unit F;\n"               // 0
      "interface\n"             // 1
      "implementation\n"        // 2
      "procedure Run;\n"        // 3
      "var\n"                   // 4
      "  I: Integer;\n"         // 5
      "begin\n"                 // 6
      "  for I := 1 to 2 do\n"  // 7
      "  begin\n"               // 8
      "    Writeln(I);\n"       // 9
      "  end;\n"                // 10
      "end;\n"                  // 11
      "end.\n";                 // 12
  SourceEditor* editor = OpenFocused("F.pas", text);
  ASSERT_TRUE(editor);
  // Gives the raw level, where the depth and the header flag share one number. Scintilla counts
  // lines from 0, as the numbers beside the text above do.
  auto level = [editor](unsigned long line) {
    return editor->SendScintilla(QsciScintillaBase::SCI_GETFOLDLEVEL, line);
  };
  auto visible = [editor](unsigned long line) {
    return editor->SendScintilla(QsciScintillaBase::SCI_GETLINEVISIBLE, line) != 0;
  };
  // Styled by the lexer, the levels are still the ranges'.
  editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
  EXPECT_TRUE(level(3) & QsciScintillaBase::SC_FOLDLEVELHEADERFLAG);
  EXPECT_TRUE(level(8) & QsciScintillaBase::SC_FOLDLEVELHEADERFLAG);
  EXPECT_FALSE(level(4) & QsciScintillaBase::SC_FOLDLEVELHEADERFLAG);

  // A click into the fold margin folds the routine up to the line before its "end".
  editor->foldLine(3);
  for (unsigned long line = 4; line <= 10; ++line) EXPECT_FALSE(visible(line)) << line;
  EXPECT_TRUE(visible(11));
  // Folding the same heading a second time opens it again.
  editor->foldLine(3);
  EXPECT_TRUE(visible(9));

  // A new routine above gets its fold once the text has settled.
  const long at = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 3UL);
  editor->ReplaceBytes(at, at, "procedure Walk;\nbegin\n  Run;\nend;\n");
  // Walk's heading is line 3 and its begin block line 4; Run's heading moved to line 7.
  auto settled = [&] {
    return (level(3) & QsciScintillaBase::SC_FOLDLEVELHEADERFLAG) &&
           (level(4) & QsciScintillaBase::SC_FOLDLEVELNUMBERMASK) ==
               QsciScintillaBase::SC_FOLDLEVELBASE + 1 &&
           (level(7) & QsciScintillaBase::SC_FOLDLEVELHEADERFLAG);
  };
  // The edit itself must not refresh the levels. They change later, while qWaitFor runs the event
  // loop; it gives up and returns false if that takes too long.
  EXPECT_FALSE(settled()) << "before the text settles";
  EXPECT_TRUE(QTest::qWaitFor(settled));
  // Margin 2 is QScintilla's usual place for the fold marks; with a width of 0 they could not be
  // clicked.
  EXPECT_GT(editor->marginWidth(2), 0);
}

TEST(WindowTitleTest, theProjectThenTheFileEachNameOnce) {
  struct Case {
    const char* project;
    const char* file;
    const char* marks;
    const char* title;
  };
  // The program's name stands in only when there is no project. A file named like the project is
  // not repeated, but its marks still end the title, as in "Demo.dpr (read-only)".
  const Case cases[] = {
      {"", "", "", "veltrane-host"},
      {"", "Shapes.pas", "", "veltrane-host - Shapes.pas"},
      {"Demo.dpr", "", "", "Demo.dpr"},
      {"Demo.dpr", "Shapes.pas", "*", "Demo.dpr - Shapes.pas*"},
      {"Demo.dpr", "Demo.dpr", "", "Demo.dpr"},
      {"Demo.dpr", "Demo.dpr", " (read-only)", "Demo.dpr (read-only)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WindowTitle(c.project, c.file, c.marks).toStdString(), c.title) << c.title;
}

TEST_F(EditingTest, theWindowTitleNamesTheProjectAndTheCurrentFile) {
  support::WriteFile(dir / "Units.pas", "unit Units;\ninterface\nimplementation\nend.\n");
  support::WriteFile(dir / "P.dpr", "program P;\nuses Units;\nbegin\nend.\n");
  ASSERT_TRUE(window->OpenProject(dir / "P.dpr"));
  EXPECT_EQ(window->windowTitle(), "P.dpr");
  ASSERT_TRUE(window->OpenFile(dir / "Units.pas"));
  EXPECT_EQ(window->windowTitle(), "P.dpr - Units.pas");
  // An unsaved change marks the title at once: no events are processed between the edit and the
  // check.
  window->CurrentEditor()->ReplaceBytes(0, 0, " ");
  EXPECT_EQ(window->windowTitle(), "P.dpr - Units.pas*");
}

}  // namespace
}  // namespace veltrane::hosteditor
