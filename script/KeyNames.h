#pragma once
// Keys as a scenario names them ("Enter", "Ctrl+6", "Num2", "Shift+A") and as the toolkit
// delivers them: a virtual key code, the shift state, and the characters its key presses give.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Keys.h"

namespace veltrane::script {

struct KeyStroke {
  int key = 0;  // virtual key code; 0 for a character that has no key of its own
  TShiftState shift = 0;
  // Empty when the key gives no character; one byte, or the bytes of one UTF-8 character.
  std::string chars;
};

// Modifiers "Shift+", "Ctrl+", "Alt+" in any order, then a key name, all without regard to case;
// none when the name is not known.
std::optional<KeyStroke> KeyByName(std::string_view name);

// One key a character, as typing the text gives them.
std::vector<KeyStroke> KeysOfText(std::string_view text);

}  // namespace veltrane::script
