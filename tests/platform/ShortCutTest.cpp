/*
 * Checks the conversion between hot key texts and key codes in both directions. Reading is lenient
 * about case, outer spaces and alternative key names, while writing gives one normal form; the
 * last test ties the two together over the 16-bit range.
 */
#include "platform/ShortCut.h"

#include <gtest/gtest.h>

namespace veltrane {
namespace {

TEST(ShortCutTest, textToShortCut_readsNamesWithoutRegardToCase) {
  // Zero means the text is no hot key, and one bad part voids all of it: "Ctrl+W+Alt" fails
  // because the key must come last. F1 is 112, so F12 is 123.
  const struct {
    const char* text;
    TShortCut value;
  } cases[] = {
      {"CTRL+W", scCtrl | 'W'},
      {"Ctrl+W", scCtrl | 'W'},
      {"ctrl+w", scCtrl | 'W'},
      {" Ctrl+W ", scCtrl | 'W'},
      {"W", 'W'},
      {"Shift+Ctrl+Alt+F12", scShift | scCtrl | scAlt | 123},
      {"alt+ctrl+7", scAlt | scCtrl | '7'},
      {"F1", 112},
      {"ctrl+f10", scCtrl | 121},
      {"Ctrl+Enter", scCtrl | 13},
      {"Ctrl+Return", scCtrl | 13},
      {"Esc", 27},
      {"Escape", 27},
      {"Shift+Del", scShift | 46},
      {"Delete", 46},
      {"Alt+BkSp", scAlt | 8},
      {"PgDn", 34},
      {"Space", 32},
      {"", 0},
      {"Ctrl+", 0},
      {"Ctrl", 0},
      {"Ctrl+WW", 0},
      {"Ctrl-W", 0},
      {"Hyper+W", 0},
      {"F13", 0},
      {"F0", 0},
      {"F01", 0},
      {"F1x", 0},
      {"Ctrl+W+Alt", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextToShortCut(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(ShortCutTest, shortCutToText_writesNormalForm) {
  const struct {
    TShortCut value;
    const char* text;
  } cases[] = {
      {scCtrl | 'W', "Ctrl+W"},
      {scAlt | scShift | scCtrl | 'A', "Shift+Ctrl+Alt+A"},
      {112 + 4, "F5"},
      {scCtrl | 13, "Ctrl+Enter"},
      {27, "Esc"},
      {scShift | 46, "Shift+Del"},
      {0, ""},
      {scCtrl, ""},        // modifiers without a key
      {scCtrl | 200, ""},  // a key without a name
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortCutToText(c.value), c.text) << c.value;
  }
}

TEST(ShortCutTest, everyNamedShortCut_readsBackFromItsText) {
  // The counter is wider than 16 bits so that it can pass 0xFFFF and end the loop.
  for (unsigned value = 1; value <= 0xFFFF; ++value) {
    const auto shortCut = static_cast<TShortCut>(value);
    const std::string text = ShortCutToText(shortCut);
    if (text.empty()) continue;
    // Bits outside the modifiers and the low key byte do not appear in the text, so the expected
    // value drops them.
    ASSERT_EQ(TextToShortCut(text), shortCut & (scShift | scCtrl | scAlt | 0xFF)) << text;
  }
}

}  // namespace
}  // namespace veltrane
