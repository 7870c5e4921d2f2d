#pragma once
// textDocument/references and textDocument/documentHighlight: every name that denotes the same
// declaration as the name at a position (a routine's declaration and body count as one).
//
// References look through every unit, program and package file the index holds (and their
// includes) that writes the name or includes a file that may: the resolver resolves those on
// all cores, those that cannot see the declaration left out, so that units which reach it
// through other units' uses, or through a class of another unit, are not missed.

#include <cstdint>
#include <string>

#include "lsp/Cancellation.h"
#include "lsp/IndexUnitSource.h"
#include "symbols/ScopeResolver.h"

namespace veltrane::lsp {

// Appends the Location array; null when the position names nothing found.
void AppendReferences(symbols::ScopeResolver& resolver, IndexUnitSource& units,
                      const std::string& path, std::uint32_t offset, bool includeDeclaration,
                      const Cancellation& cancel, std::string& out);

// Appends the DocumentHighlight array of the document's own names; null as above.
void AppendHighlights(symbols::ScopeResolver& resolver, symbols::UnitSource& units,
                      const std::string& path, std::uint32_t offset, const Cancellation& cancel,
                      std::string& out);

}  // namespace veltrane::lsp
