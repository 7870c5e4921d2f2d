#pragma once
// textDocument/documentSymbol: an outline as hierarchical DocumentSymbols.

#include <cstddef>
#include <string>

#include "parser/OutlineTree.h"
#include "platform/LineList.h"

namespace veltrane::lsp {

// Appends the JSON array, in the outline's own order and shape, placeholders left out. The name
// is the caption; range and selection range are the whole line of the node's SymbolLine.
//
// Of an outline larger than limit, the symbols nearest the root are kept: every one of a level
// before any of the next, those of the last level kept in tree order. So the numbered entries
// always show, and each kept symbol's parent with it. Returns how many symbols the whole outline
// has.
std::size_t AppendDocumentSymbols(const OutlineTree& tree, LineViews lines, std::size_t limit,
                                  std::string& out);

}  // namespace veltrane::lsp
