// Keys held with Ctrl or Alt in the editor: commands, menu shortcuts, or nothing; never text.
#include "platform/ShortCut.h"
#include "tests/host/HostFixture.h"

namespace veltrane::hosteditor {
namespace {

// A key as X delivers it: with its character even when Ctrl or Alt is held.
struct Key {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char* text;
};

void Press(QWidget* widget, const Key& key) {
  QTest::sendKeyEvent(QTest::Click, widget, key.key, QString::fromUtf8(key.text), key.modifiers);
}

class EditorKeysTest : public HostFixture {
 protected:
  SourceEditor* OpenFocused() {
    SourceEditor* editor = Open("K.pas", "unit K;\n");
    QApplication::setActiveWindow(window.get());
    editor->setFocus();
    editor->SetCursor({8, 1});
    return editor;
  }
};

TEST_F(EditorKeysTest, unboundCtrlAndAltKeysTypeNothing) {
  SourceEditor* editor = OpenFocused();
  ASSERT_TRUE(editor);
  constexpr auto ctrl = Qt::ControlModifier;
  constexpr auto alt = Qt::AltModifier;
  constexpr auto shift = Qt::ShiftModifier;
  const Key keys[] = {
      {"Ctrl+1", Qt::Key_1, ctrl, "1"},
      {"Ctrl+0", Qt::Key_0, ctrl, "0"},
      {"Alt+1", Qt::Key_1, alt, "1"},
      {"Ctrl+Shift+1", Qt::Key_Exclam, ctrl | shift, "!"},
      {"Ctrl+Shift+0", Qt::Key_ParenRight, ctrl | shift, ")"},
      {"Alt+Shift+1", Qt::Key_Exclam, alt | shift, "!"},
      {"Ctrl+Alt+1", Qt::Key_1, ctrl | alt, "1"},
      {"Ctrl+,", Qt::Key_Comma, ctrl, ","},
      {"Ctrl+.", Qt::Key_Period, ctrl, "."},
      {"Ctrl+;", Qt::Key_Semicolon, ctrl, ";"},
      {"Ctrl+=", Qt::Key_Equal, ctrl, "="},
      {"Ctrl+'", Qt::Key_Apostrophe, ctrl, "'"},
      {"Ctrl+Shift+,", Qt::Key_Less, ctrl | shift, "<"},
      {"Alt+-", Qt::Key_Minus, alt, "-"},
      {"Alt+/", Qt::Key_Slash, alt, "/"},
      {"Alt+[", Qt::Key_BracketLeft, alt, "["},
      {"Alt+`", Qt::Key_QuoteLeft, alt, "`"},
      {"Alt+Q", Qt::Key_Q, alt, "q"},
      {"Alt+Num5", Qt::Key_5, alt | Qt::KeypadModifier, "5"},
  };
  for (const Key& key : keys) {
    Press(editor, key);
    EXPECT_EQ(editor->Bytes(), "unit K;\n") << key.name;
  }
  EXPECT_FALSE(editor->isModified());

  // Without Ctrl or Alt the characters come as ever.
  const Key typed[] = {
      {"1", Qt::Key_1, Qt::NoModifier, "1"},
      {"Shift+1", Qt::Key_Exclam, shift, "!"},
      {"Num5", Qt::Key_5, Qt::KeypadModifier, "5"},
      {"AltGr+Q", Qt::Key_At, Qt::GroupSwitchModifier, "@"},
  };
  for (const Key& key : typed) Press(editor, key);
  EXPECT_EQ(editor->Bytes(), "unit K;1!5@\n");
}

TEST_F(EditorKeysTest, boundKeysStillRunTheirCommandsAndMenuItems) {
  SourceEditor* editor = OpenFocused();
  ASSERT_TRUE(editor);
  // The editor's own command on Ctrl+D duplicates the line; X gives the key a control character.
  Press(editor, {"Ctrl+D", Qt::Key_D, Qt::ControlModifier, "\x04"});
  EXPECT_EQ(editor->Bytes(), "unit K;\nunit K;\n");

  // A menu item on a key that would otherwise type: the item runs and nothing is typed.
  int clicks = 0;
  std::unique_ptr<TIMenuItemIntf> goTo = services->GetMainMenu()->FindMenuItem("SearchGoToItem");
  ASSERT_TRUE(goTo);
  ASSERT_TRUE(goTo->GetParent()->InsertItem(goTo->GetIndex() + 1, "&Veltrane", "Veltrane", "",
                                            scCtrl | '1', 0, 0, 6,
                                            [&](TIMenuItemIntf*) { ++clicks; }));
  Press(editor, {"Ctrl+1", Qt::Key_1, Qt::ControlModifier, "1"});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(editor->Bytes(), "unit K;\nunit K;\n");
}

}  // namespace
}  // namespace veltrane::hosteditor
