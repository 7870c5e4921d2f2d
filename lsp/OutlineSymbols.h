#pragma once
// How a node of an outline shows as a symbol: whether it shows at all, its kind and its line.

#include <cstdint>
#include <string_view>

#include "lsp/SymbolKinds.h"
#include "parser/OutlineTree.h"
#include "parser/Placeholder.h"  // IsPlaceholder: the node that shows not at all
#include "platform/LineList.h"

namespace veltrane::lsp {

// By the node's image; the numbered entries are namespaces whatever their image.
int SymbolKindOf(const OutlineNode& node);

// The node's Data; a node without a line (a used unit) takes the nearest ancestor's, and 0 when
// none has one.
std::int32_t SymbolLine(const OutlineNode& node);

// The UTF-16 length of a line of lines; 0 beyond the last.
std::uint32_t LineEndCharacter(LineViews lines, std::int32_t line);

}  // namespace veltrane::lsp
