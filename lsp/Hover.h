#pragma once
// textDocument/hover: the declaration that a name denotes, as Markdown: its heading as written
// in a Pascal block, a line with its kind, container and unit, and the comment above it.

#include <cstdint>
#include <string>
#include <string_view>

#include "symbols/ScopeResolver.h"

namespace veltrane::lsp {

// A heading as a Markdown block of Pascal code.
std::string PascalBlock(std::string_view heading);

// The Markdown of a declaration.
std::string HoverMarkdown(const symbols::HoverInfo& info);

// Appends the Hover result, or null when the position names nothing found.
void AppendHover(symbols::ScopeResolver& resolver, const std::string& path, std::uint32_t offset,
                 std::string& out);

}  // namespace veltrane::lsp
