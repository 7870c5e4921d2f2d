#pragma once
// The comment a declaration is documented with: the comments written just above it (or just
// before it on its line) with no blank line and no code between, their markers removed.

#include <cstdint>
#include <string>
#include <string_view>

namespace veltrane::symbols {

// start: the offset of the declaration's first token in text.
std::string CommentBefore(std::string_view text, std::uint32_t start);

}  // namespace veltrane::symbols
