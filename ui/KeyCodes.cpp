/*
 * Translates keys both ways between Qt and the platform's virtual key codes, and derives shift
 * states and typed bytes for the key handlers. VirtualKey and QtKeyOf treat digits, letters and
 * function keys as offsets within contiguous ranges and share one table for other keys. The order
 * of tests in VirtualKey matters: a digit row key has to be caught by its scan code before its
 * symbol is looked up.
 */
#include "ui/KeyCodes.h"

namespace veltrane::ui {

namespace {

// X keycodes of the main keyboard's digit row, "1" to "9" then "0" (evdev codes 2 to 11, plus 8).
constexpr quint32 kFirstDigitRowScanCode = 10;
constexpr quint32 kLastDigitRowScanCode = 19;

int DigitKey(int digit, bool keypad) {
  return (keypad ? VK_NUMPAD0 : VK_0) + digit;
}

struct KeyPair {
  int qt;
  int vk;
};
// Searched from either side, so a code may stand only once on each side. Enter and Backtab are
// left to VirtualKey, since their virtual keys already belong to Return and Tab here.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},       {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Escape, VK_ESCAPE},  {Qt::Key_Space, VK_SPACE},   {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},  {Qt::Key_End, VK_END},       {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},      {Qt::Key_Up, VK_UP},         {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},      {Qt::Key_Delete, VK_DELETE},
};

}  // namespace

int VirtualKey(const QKeyEvent& event) {
  const int key = event.key();
  const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return DigitKey(key - Qt::Key_0, keypad);
  // The digit row keeps its codes under Shift and on layouts that need Shift for digits.
  const quint32 scan = event.nativeScanCode();
  // Scan code 10 gives 1, 18 gives 9 and 19 gives 10 % 10 = 0. An event made without a scan code
  // carries 0 and goes on to the tests below.
  if (!keypad && scan >= kFirstDigitRowScanCode && scan <= kLastDigitRowScanCode)
    return DigitKey(static_cast<int>((scan - kFirstDigitRowScanCode + 1) % 10), false);
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return VK_A + (key - Qt::Key_A);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
  for (const KeyPair& pair : kKeys) {
    if (pair.qt == key) return pair.vk;
  }
  // The keypad's Enter is the platform's Enter.
  return key == Qt::Key_Enter ? VK_RETURN : key == Qt::Key_Backtab ? VK_TAB : 0;
}

QtKey QtKeyOf(int vk, TShiftState shift) {
  Qt::KeyboardModifiers modifiers;
  if (shift & ssShift) modifiers |= Qt::ShiftModifier;
  if (shift & ssAlt) modifiers |= Qt::AltModifier;
  if (shift & ssCtrl) modifiers |= Qt::ControlModifier;
  if (vk >= VK_0 && vk <= VK_0 + 9) return {Qt::Key_0 + (vk - VK_0), modifiers};
  // The keypad flag is what lets VirtualKey turn the digit back into the keypad's code.
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
    return {Qt::Key_0 + (vk - VK_NUMPAD0), modifiers | Qt::KeypadModifier};
  if (vk >= VK_A && vk <= VK_A + 25) return {Qt::Key_A + (vk - VK_A), modifiers};
  if (vk >= VK_F1 && vk <= VK_F1 + 23) return {Qt::Key_F1 + (vk - VK_F1), modifiers};
  for (const KeyPair& pair : kKeys) {
    if (pair.vk == vk) return {pair.qt, modifiers};
  }
  return {Qt::Key_unknown, modifiers};
}

TShiftState ShiftState(Qt::KeyboardModifiers modifiers) {
  TShiftState shift = 0;
  if (modifiers.testFlag(Qt::ShiftModifier)) shift |= ssShift;
  if (modifiers.testFlag(Qt::AltModifier)) shift |= ssAlt;
  if (modifiers.testFlag(Qt::ControlModifier)) shift |= ssCtrl;
  return shift;
}

std::string TypedChars(const QKeyEvent& event) {
  // Ctrl with a letter types its control character on the platform, whatever text Qt gives.
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  // Ctrl with Alt is left out because AltGr can arrive as that pair and types ordinary characters.
  if (modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier)) {
    const int key = event.key();
    if (key < Qt::Key_A || key > Qt::Key_Z) return {};
    // Ctrl+C gives 2 + 1 = 3.
    return std::string(1, static_cast<char>(key - Qt::Key_A + 1));
  }
  const QString text = event.text();
  // Keys such as the arrows have no text.
  if (text.isEmpty() || text[0].unicode() == 0) return {};
  return text.toStdString();
}

}  // namespace veltrane::ui
