#pragma once
// Qt's key events as the platform's key handlers receive them: virtual key codes, shift states
// and typed characters.

#include <QKeyEvent>
#include <string>

#include "platform/Keys.h"

namespace veltrane::ui {

// The virtual key code of the key, or 0 for a key the platform has no code for here.
int VirtualKey(const QKeyEvent& event);
TShiftState ShiftState(Qt::KeyboardModifiers modifiers);
// The bytes of the UTF-8 character typed, each one key press on the platform; empty for none.
// Ctrl+A to Ctrl+Z type 1 to 26.
std::string TypedChars(const QKeyEvent& event);

// The Qt key and modifiers that give the virtual key with that shift state; Qt::Key_unknown for
// a code that no Qt key gives.
struct QtKey {
  int key;
  Qt::KeyboardModifiers modifiers;
};
QtKey QtKeyOf(int vk, TShiftState shift);

}  // namespace veltrane::ui
