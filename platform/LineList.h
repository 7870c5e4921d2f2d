#pragma once
// Line lists: the text of one source as its lines, in file order, indexed from 0.

#include <string>
#include <string_view>
#include <vector>

namespace veltrane {

using LineList = std::vector<std::string>;

// Splits at CR LF, a lone CR or a lone LF; a break at the very end adds no empty line;
// the text ends at its first NUL.
LineList SplitLines(std::string_view text);

// Appends each line followed by CR LF.
std::string JoinLines(const LineList& lines);

}  // namespace veltrane
