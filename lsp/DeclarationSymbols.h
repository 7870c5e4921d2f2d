#pragma once
// textDocument/documentSymbol from a file's declarations: the tree as the text nests it. The
// unit, its parts (interface, implementation, initialization, finalization) and under them its
// uses clauses with a symbol per used unit, its types with their members, and its routines with
// their nested routines. Parameters and the locals of routines are left out, as outlines of other
// languages leave them out. Each symbol's range is its whole declaration and its selection range
// its name; what an include file declares shows at the include directive.

#include <cstddef>
#include <string>
#include <string_view>

#include "symbols/Symbols.h"

namespace veltrane::lsp {

// How characters of a position are counted: UTF-16 code units unless the client asked for bytes.
enum class ColumnUnit { kUtf16, kUtf8 };

// Appends the JSON array of DocumentSymbols of file, whose own text (file index 0) is text.
// Of a tree larger than limit, the symbols nearest the root are kept: every one of a level
// before any of the next, those of the last level kept in tree order. Returns how many symbols
// the whole tree has.
std::size_t AppendDeclarationSymbols(const symbols::FileSymbols& file, std::string_view text,
                                     std::size_t limit, ColumnUnit unit, std::string& out);

}  // namespace veltrane::lsp
