#pragma once
// Colours as the toolkit holds them: 24-bit values with red in the low byte, green in the middle
// byte and blue in the high byte, or references to a system colour that the toolkit resolves.

#include <cstdint>

namespace veltrane {

using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clBlue = 0xFF0000;

// System colour references: the flag bit and the system's index of the colour.
inline constexpr TColor clSystemColor = 0x80000000;
inline constexpr TColor clActiveCaption = clSystemColor | 2;
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clBtnFace = clSystemColor | 15;

constexpr bool IsSystemColor(TColor color) {
  return (color & clSystemColor) != 0;
}

// A system colour reference resolved by the current toolkit; other colours as they are.
TColor ColorToRGB(TColor color);

}  // namespace veltrane
