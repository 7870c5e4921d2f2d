#pragma once
// What Backspace does to a find text.

#include <string>

namespace veltrane {

// Drops the last whole UTF-8 character.
void PopCharacter(std::string& text);

}  // namespace veltrane
