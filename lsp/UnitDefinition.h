#pragma once
// textDocument/definition on a unit named in a uses clause: which unit the position names, its
// file (the document's own directory first, then the files the declaration index holds of that
// name, the running system's first) and where the unit's name stands in it.

#include <cstddef>
#include <string>
#include <string_view>

#include "lsp/WorkspaceSymbols.h"
#include "parser/OutlineTree.h"
#include "platform/LineList.h"
#include "symbols/SymbolIndex.h"

namespace veltrane::lsp {

// The caption of the used-unit node that the word at byte column of line stands for, when the
// line lies in that node's uses clause; empty anywhere else.
std::string UsedUnitAt(const OutlineTree& tree, LineViews lines, std::size_t line,
                       std::size_t column);

// The file of a unit that a document in documentDirectory names, as an absolute path; empty when
// no such file exists. inFile, the file of the clause's "in 'file'" when it has one, counts from
// the document's directory and wins; then the unit's .pas and .pp files in that directory;
// then the index's.
std::string LocateUnit(const symbols::SymbolIndex& index, std::string_view unitName,
                       std::string_view inFile, const std::string& documentDirectory);

// The file of "in 'file'" that the document's uses clauses give the unit; empty for none.
std::string InFileOf(const symbols::FileSymbols& document, std::string_view unitName);

// Where the name of the unit (program, package) that file declares stands in its text; the
// start of the file when it cannot be read or declares none.
NameRange UnitNameRange(const std::string& file, const TextOf& textOf);

}  // namespace veltrane::lsp
