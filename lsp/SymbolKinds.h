#pragma once
// The protocol's SymbolKind values that the server answers with, and which stands for each
// kind of declaration.

#include "symbols/Symbols.h"

namespace veltrane::lsp {

enum SymbolKind : int {
  kSymbolModule = 2,
  kSymbolNamespace = 3,
  kSymbolClass = 5,
  kSymbolMethod = 6,
  kSymbolProperty = 7,
  kSymbolField = 8,
  kSymbolConstructor = 9,
  kSymbolEnum = 10,
  kSymbolInterface = 11,
  kSymbolFunction = 12,
  kSymbolVariable = 13,
  kSymbolConstant = 14,
  kSymbolEnumMember = 22,
  kSymbolStruct = 23,
  kSymbolOperator = 25,
  kSymbolTypeParameter = 26,
};

// The kind of a declaration; member tells a method from a routine.
int ProtocolKindOf(symbols::SymbolKind kind, bool member);

// Whether the declaration is a member: it stands inside a type, or is a method's body.
bool IsMember(const symbols::FileSymbols& file, const symbols::Symbol& symbol);

}  // namespace veltrane::lsp
