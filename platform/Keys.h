#pragma once
// Virtual key codes and shift states as the platform defines them.

namespace veltrane {

using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1;
inline constexpr TShiftState ssAlt = 2;
inline constexpr TShiftState ssCtrl = 4;

inline constexpr int VK_BACK = 8;
inline constexpr int VK_TAB = 9;
inline constexpr int VK_RETURN = 13;
inline constexpr int VK_ESCAPE = 27;
inline constexpr int VK_SPACE = 32;
inline constexpr int VK_PRIOR = 33;  // PageUp
inline constexpr int VK_NEXT = 34;   // PageDown
inline constexpr int VK_END = 35;
inline constexpr int VK_HOME = 36;
inline constexpr int VK_LEFT = 37;
inline constexpr int VK_UP = 38;
inline constexpr int VK_RIGHT = 39;
inline constexpr int VK_DOWN = 40;
inline constexpr int VK_DELETE = 46;
inline constexpr int VK_0 = 48;        // then the digits to '9'
inline constexpr int VK_A = 65;        // then the letters to 'Z'
inline constexpr int VK_NUMPAD0 = 96;  // then the keypad digits to 105
inline constexpr int VK_F1 = 112;

}  // namespace veltrane
