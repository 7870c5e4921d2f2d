#pragma once
// textDocument/completion: the names in scope that match the prefix before the position, best
// first as the navigator's find ranks them; after "X." the members of X's type or unit; in a
// uses clause the units the index can see.

#include <cstddef>
#include <cstdint>
#include <string>

#include "symbols/ScopeResolver.h"

namespace veltrane::lsp {

inline constexpr std::size_t kMaxCompletions = 200;

// The protocol's CompletionItemKind of a declaration; member: it stands inside a type or is a
// method's body.
int CompletionKindOf(symbols::SymbolKind kind, bool member);

// Appends the CompletionList: incomplete when there were more than limit names.
void AppendCompletions(symbols::ScopeResolver& resolver, symbols::UnitSource& units,
                       const std::string& path, std::uint32_t offset, std::size_t limit,
                       std::string& out);

}  // namespace veltrane::lsp
