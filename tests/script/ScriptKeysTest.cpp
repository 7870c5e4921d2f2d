/*
 * Checks how key names and plain text become key strokes, each with a key code, a shift state and
 * the characters it types. KeyByName reads one name with its modifiers, KeysOfText makes a stroke
 * of each character, and both are compared field by field with NamedCase rows.
 */
#include <gtest/gtest.h>

#include "script/KeyNames.h"

namespace veltrane::script {
namespace {

struct NamedCase {
  const char* name;
  int key;
  TShiftState shift;
  std::string chars;
};

TEST(ScriptKeysTest, keyByName_givesCodeShiftAndCharacters) {
  // Letter case in names does not matter. Ctrl with a letter types its control character, so F
  // (0x46) gives 0x06, while the Alt cases type nothing.
  const NamedCase cases[] = {
      {"Enter", VK_RETURN, 0, "\r"},
      {"escape", VK_ESCAPE, 0, "\x1b"},
      {"Space", VK_SPACE, 0, " "},
      {"Backspace", VK_BACK, 0, "\b"},
      {"Delete", VK_DELETE, 0, ""},
      {"a", 'A', 0, "a"},
      {"Shift+A", 'A', ssShift, "A"},
      {"Ctrl+F", 'F', ssCtrl, "\x06"},
      {"Alt+X", 'X', ssAlt, ""},
      {"Alt+Enter", VK_RETURN, ssAlt, ""},
      {"7", '7', 0, "7"},
      {"Ctrl+6", '6', ssCtrl, ""},
      {"Num2", VK_NUMPAD0 + 2, 0, "2"},
      {"F12", VK_F1 + 11, 0, ""},
      {"ctrl+SHIFT+PageDown", VK_NEXT, ssCtrl | ssShift, ""},
  };
  for (const NamedCase& c : cases) {
    const std::optional<KeyStroke> stroke = KeyByName(c.name);
    ASSERT_TRUE(stroke) << c.name;
    EXPECT_EQ(stroke->key, c.key) << c.name;
    EXPECT_EQ(stroke->shift, c.shift) << c.name;
    EXPECT_EQ(stroke->chars, c.chars) << c.name;
  }
}

TEST(ScriptKeysTest, keyByName_unknownNames_giveNone) {
  for (const char* name : {"", "Hyper+A", "F13", "F0", "Num", "Num10", "Shift+", "+", "ab"})
    EXPECT_FALSE(KeyByName(name)) << name;
}

TEST(ScriptKeysTest, keysOfText_oneKeyACharacter) {
  // Seven bytes give six strokes, because C2 A4 is one character. It and "-" have key code 0 and
  // carry only their text.
  const std::vector<KeyStroke> keys = KeysOfText("aB 1-\xC2\xA4");
  ASSERT_EQ(keys.size(), 6u);
  const NamedCase expected[] = {{"a", 'A', 0, "a"},      {"B", 'B', ssShift, "B"},
                                {" ", VK_SPACE, 0, " "}, {"1", '1', 0, "1"},
                                {"-", 0, 0, "-"},        {"currency", 0, 0, "\xC2\xA4"}};
  for (std::size_t k = 0; k < keys.size(); ++k) {
    EXPECT_EQ(keys[k].key, expected[k].key) << expected[k].name;
    EXPECT_EQ(keys[k].shift, expected[k].shift) << expected[k].name;
    EXPECT_EQ(keys[k].chars, expected[k].chars) << expected[k].name;
  }
}

}  // namespace
}  // namespace veltrane::script
