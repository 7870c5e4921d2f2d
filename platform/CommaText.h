#pragma once
// The comma text of the toolkit's string lists.

#include <string>
#include <string_view>
#include <vector>

namespace veltrane {

// Items are separated by commas and by runs of blanks and control characters; an item in
// double quotes may hold both, a doubled quote standing for one. A NUL ends the text.
std::vector<std::string> ReadCommaText(std::string_view text);

// Joins items with commas; an item holding a blank, a comma, a double quote or a control
// character (or an empty item) is written in double quotes with its quotes doubled.
std::string WriteCommaText(const std::vector<std::string>& items);

}  // namespace veltrane
