#pragma once
// Qt's key events as the platform's key handlers receive them: virtual key codes, shift states
// and typed characters.

#include <QKeyEvent>

#include "platform/Keys.h"

namespace veltrane::ui {

// The virtual key code of the key, or 0 for a key the platform has no code for here.
int VirtualKey(const QKeyEvent& event);
TShiftState ShiftState(Qt::KeyboardModifiers modifiers);
// The character typed, or 0 for none or one outside ASCII; Ctrl+A to Ctrl+Z type 1 to 26.
char TypedChar(const QKeyEvent& event);

}  // namespace veltrane::ui
