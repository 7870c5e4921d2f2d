#pragma once
// textDocument/documentSymbol: an outline as hierarchical DocumentSymbols.

#include <string>

#include "parser/OutlineTree.h"
#include "platform/LineList.h"

namespace veltrane::lsp {

// Appends the JSON array, in the outline's own order and shape, placeholders left out. The name
// is the caption; range and selection range are the whole line of the node's SymbolLine.
void AppendDocumentSymbols(const OutlineTree& tree, LineViews lines, std::string& out);

}  // namespace veltrane::lsp
