#pragma once
// Shortcut values and their text, as menus show them: "Ctrl+W", "Shift+F5", "Alt+Enter".

#include <cstdint>
#include <string>
#include <string_view>

namespace veltrane {

// The key's virtual-key code in the low byte, the modifiers in the high bits.
using TShortCut = std::uint16_t;

inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

// Modifier names ("Shift+", "Ctrl+", "Alt+", in any order) and one key name, read without
// regard to letter case and blanks around the whole text; a text that does not parse gives 0.
TShortCut TextToShortCut(std::string_view text);

// The normal form, modifiers in the order Shift, Ctrl, Alt ("Shift+Ctrl+W"); 0, and a value
// whose key has no name, give the empty text.
std::string ShortCutToText(TShortCut shortCut);

}  // namespace veltrane
