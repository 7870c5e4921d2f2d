/*
 * Maps the parser's declaration kinds to the protocol's smaller set of numbers, where several
 * kinds share one. The kind alone does not tell a method from a plain routine, so the caller
 * passes that in, and the second function here can work it out from the symbol's qualifier and
 * parent.
 */
#include "lsp/SymbolKinds.h"

namespace veltrane::lsp {

int ProtocolKindOf(symbols::SymbolKind kind, bool member) {
  using symbols::SymbolKind;
  // SymbolKind means the symbols enum here; without the using declaration it would be the
  // protocol's enum of the same name.
  switch (kind) {
    case SymbolKind::kUnit:
    case SymbolKind::kProgram:
    case SymbolKind::kLibrary:
    case SymbolKind::kPackage:
      return kSymbolModule;
    case SymbolKind::kClass:
    case SymbolKind::kObject:
    case SymbolKind::kHelper:
      return kSymbolClass;
    case SymbolKind::kRecord:
      return kSymbolStruct;
    case SymbolKind::kInterface:
      return kSymbolInterface;
    case SymbolKind::kEnum:
      return kSymbolEnum;
    case SymbolKind::kEnumMember:
      return kSymbolEnumMember;
    case SymbolKind::kConst:
    case SymbolKind::kResourceString:
      return kSymbolConstant;
    case SymbolKind::kVar:
    case SymbolKind::kThreadVar:
    case SymbolKind::kParameter:
      return kSymbolVariable;
    case SymbolKind::kField:
      return kSymbolField;
    case SymbolKind::kProperty:
      return kSymbolProperty;
    case SymbolKind::kConstructor:
      return kSymbolConstructor;
    case SymbolKind::kDestructor:
      // The protocol has no destructor kind, so it is a method whatever member says.
      return kSymbolMethod;
    case SymbolKind::kOperator:
      return kSymbolOperator;
    case SymbolKind::kProcedure:
    case SymbolKind::kFunction:
      // member matters for these two kinds only.
      return member ? kSymbolMethod : kSymbolFunction;
    // The protocol has no kind for an alias, a pointer, a set or a procedural type; like other
    // servers, they show as type parameters.
    case SymbolKind::kSet:
    case SymbolKind::kPointer:
    case SymbolKind::kProcedural:
    case SymbolKind::kType:
    case SymbolKind::kGenericParameter:
    case SymbolKind::kCount:
      break;
  }
  return kSymbolTypeParameter;
}

bool IsMember(const symbols::FileSymbols& file, const symbols::Symbol& symbol) {
  // A qualifier is enough by itself, so the parent is not looked at.
  if (!symbol.qualifier.empty()) return true;
  // A negative parent means there is none and must be ruled out before it is used as an index. A
  // routine nested in another routine has a parent that is not class-like, so without a qualifier
  // it is no member.
  return symbol.parent >= 0 &&
         symbols::IsClassLike(file.symbols[static_cast<std::size_t>(symbol.parent)].kind);
}

}  // namespace veltrane::lsp
