/*
 * Turns the enum values in symbol records into the words that outputs print, and sorts symbol
 * kinds into groups. The tables are indexed by enumerator value and the groups are ranges of
 * SymbolKind, so both depend on the order of the enumerators. No function keeps state, and the
 * returned views are of string literals, which outlive any caller.
 */
#include "symbols/Symbols.h"

#include <iterator>

namespace veltrane::symbols {

namespace {

constexpr std::string_view kKindNames[] = {
#define VELTRANE_SYMBOL_KIND_NAME(name, text) text,
    VELTRANE_SYMBOL_KINDS(VELTRANE_SYMBOL_KIND_NAME)
#undef VELTRANE_SYMBOL_KIND_NAME
};
static_assert(std::size(kKindNames) == static_cast<std::size_t>(SymbolKind::kCount));

constexpr std::string_view kVisibilityNames[] = {
    "",       "default",   "private",  "strict private", "protected", "strict protected",
    "public", "published", "automated"};
// Written by hand in the order of Visibility: the check catches a missing or extra name, but not
// two that are swapped.
static_assert(std::size(kVisibilityNames) == static_cast<std::size_t>(Visibility::kAutomated) + 1);

}  // namespace

// kCount and anything beyond it give "?" rather than a read past the table.
std::string_view KindName(SymbolKind kind) {
  const auto k = static_cast<std::size_t>(kind);
  return k < std::size(kKindNames) ? kKindNames[k] : std::string_view("?");
}

bool IsModule(SymbolKind kind) {
  return kind >= SymbolKind::kUnit && kind <= SymbolKind::kPackage;
}

// A kind inserted between kClass and kHelper in VELTRANE_SYMBOL_KINDS becomes class-like, and a
// type for IsType too.
bool IsClassLike(SymbolKind kind) {
  return kind >= SymbolKind::kClass && kind <= SymbolKind::kHelper;
}

bool IsType(SymbolKind kind) {
  return kind >= SymbolKind::kClass && kind <= SymbolKind::kType;
}

bool IsRoutine(SymbolKind kind) {
  return kind >= SymbolKind::kProcedure && kind <= SymbolKind::kOperator;
}

std::string_view VisibilityName(Visibility visibility) {
  const auto k = static_cast<std::size_t>(visibility);
  return k < std::size(kVisibilityNames) ? kVisibilityNames[k] : std::string_view("?");
}

std::string_view SectionName(Section section) {
  switch (section) {
    case Section::kInterface:
      return "interface";
    case Section::kImplementation:
      return "implementation";
    case Section::kNone:
      break;
  }
  return "";
}

std::string_view PartName(PartKind kind) {
  switch (kind) {
    case PartKind::kInterface:
      return "interface";
    case PartKind::kImplementation:
      return "implementation";
    case PartKind::kInitialization:
      return "initialization";
    case PartKind::kFinalization:
      return "finalization";
  }
  return "";
}

}  // namespace veltrane::symbols
