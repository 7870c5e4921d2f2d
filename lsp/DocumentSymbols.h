#pragma once
// textDocument/documentSymbol: an outline as hierarchical DocumentSymbols.

#include <nlohmann/json_fwd.hpp>

#include "parser/OutlineTree.h"
#include "platform/LineList.h"

namespace veltrane::lsp {

// In the outline's own order and shape, placeholders left out. The name is the caption; range
// and selection range are the whole line of the node's SymbolLine among lines.
nlohmann::json DocumentSymbols(const OutlineTree& tree, LineViews lines);

// {"start": {line, 0}, "end": {line, endCharacter}}.
nlohmann::json LineRange(std::int32_t line, std::uint32_t endCharacter);

}  // namespace veltrane::lsp
