#pragma once
// Line lists: the text of one source as its lines, in file order, indexed from 0.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane {

using LineList = std::vector<std::string>;
// Lines that point into a text held elsewhere.
using LineViews = std::span<const std::string_view>;

// Splits at CR LF, a lone CR or a lone LF; a break at the very end adds no empty line;
// the text ends at its first NUL.
LineList SplitLines(std::string_view text);
// The same, as views into text, replacing what lines held.
void SplitLines(std::string_view text, std::vector<std::string_view>& lines);

// Appends each line followed by CR LF.
std::string JoinLines(const LineList& lines);

}  // namespace veltrane
