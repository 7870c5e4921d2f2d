#include "ui/KeyCodes.h"

namespace veltrane::ui {

namespace {

// X keycodes of the main keyboard's digit row, "1" to "9" then "0" (evdev codes 2 to 11, plus 8).
constexpr quint32 kFirstDigitRowScanCode = 10;
constexpr quint32 kLastDigitRowScanCode = 19;

int DigitKey(int digit, bool keypad) {
  return (keypad ? VK_NUMPAD0 : VK_0) + digit;
}

}  // namespace

int VirtualKey(const QKeyEvent& event) {
  const int key = event.key();
  const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return DigitKey(key - Qt::Key_0, keypad);
  // The digit row keeps its codes under Shift and on layouts that need Shift for digits.
  const quint32 scan = event.nativeScanCode();
  if (!keypad && scan >= kFirstDigitRowScanCode && scan <= kLastDigitRowScanCode)
    return DigitKey(static_cast<int>((scan - kFirstDigitRowScanCode + 1) % 10), false);
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return VK_A + (key - Qt::Key_A);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Delete:
      return VK_DELETE;
    default:
      return 0;
  }
}

TShiftState ShiftState(Qt::KeyboardModifiers modifiers) {
  TShiftState shift = 0;
  if (modifiers.testFlag(Qt::ShiftModifier)) shift |= ssShift;
  if (modifiers.testFlag(Qt::AltModifier)) shift |= ssAlt;
  if (modifiers.testFlag(Qt::ControlModifier)) shift |= ssCtrl;
  return shift;
}

char TypedChar(const QKeyEvent& event) {
  // Ctrl with a letter types its control character on the platform, whatever text Qt gives.
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  if (modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier)) {
    const int key = event.key();
    return key >= Qt::Key_A && key <= Qt::Key_Z ? static_cast<char>(key - Qt::Key_A + 1) : 0;
  }
  const QString text = event.text();
  if (text.size() != 1 || text[0].unicode() > 0x7F || text[0].unicode() == 0) return 0;
  return static_cast<char>(text[0].unicode());
}

}  // namespace veltrane::ui
