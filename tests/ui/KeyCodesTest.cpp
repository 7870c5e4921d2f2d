#include "ui/KeyCodes.h"

#include <gtest/gtest.h>

namespace veltrane {
namespace {

// The Qt key that a virtual key is sent as reads back as the same key, shift state and
// characters, as the windows' handlers receive them.
TEST(KeyCodesTest, aKeySentAsQtGivesTheVirtualKeyBack) {
  struct Case {
    int vk;
    TShiftState shift;
    const char* text;
    const char* typed;  // what the key presses carry
  };
  const Case cases[] = {
      {VK_RETURN, 0, "\r", "\r"},     {VK_DOWN, ssShift, "", ""},         {VK_BACK, 0, "\b", "\b"},
      {VK_A, ssShift, "A", "A"},      {VK_A + 5, ssCtrl, "\x06", "\x06"},  // Ctrl+letter types its
                                                                           // control character
      {VK_0 + 6, ssCtrl, "", ""},     {VK_NUMPAD0 + 2, 0, "2", "2"},      {VK_F1, 0, "", ""},
      {0, 0, "\xC3\xA9", "\xC3\xA9"},  // a character of no key of its own, whole
  };
  for (const Case& c : cases) {
    const ui::QtKey key = ui::QtKeyOf(c.vk, c.shift);
    const QKeyEvent event(QEvent::KeyPress, key.key, key.modifiers, QString::fromUtf8(c.text));
    EXPECT_EQ(ui::VirtualKey(event), c.vk) << c.vk;
    EXPECT_EQ(ui::ShiftState(event.modifiers()), c.shift) << c.vk;
    EXPECT_EQ(ui::TypedChars(event), c.typed) << c.vk;
  }
}

}  // namespace
}  // namespace veltrane
