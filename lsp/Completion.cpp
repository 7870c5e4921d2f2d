/*
 * Turns the names the resolver finds at a position into the JSON of a CompletionList.
 * AppendCompletions takes the names in the resolver's order, looks each one up in its file's
 * symbols for kind, container and heading, and appends the finished text to the caller's string.
 * CompletionKindOf translates the symbol kinds into the protocol's numbers.
 */
#include "lsp/Completion.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "lsp/Hover.h"
#include "lsp/SymbolKinds.h"
#include "platform/AsciiText.h"
#include "symbols/SymbolText.h"

namespace veltrane::lsp {

namespace {

// The protocol's CompletionItemKind values.
enum : int {
  kMethod = 2,
  kFunction = 3,
  kConstructor = 4,
  kField = 5,
  kVariable = 6,
  kClass = 7,
  kInterface = 8,
  kModule = 9,
  kProperty = 10,
  kEnum = 13,
  kFile = 17,
  kEnumMember = 20,
  kConstant = 21,
  kStruct = 22,
  kOperator = 24,
  kTypeParameter = 25,
};

}  // namespace

int CompletionKindOf(symbols::SymbolKind kind, bool member) {
  using symbols::SymbolKind;
  switch (kind) {
    case SymbolKind::kUnit:
    case SymbolKind::kLibrary:
    case SymbolKind::kPackage:
      return kModule;
    case SymbolKind::kProgram:
      return kFile;
    case SymbolKind::kClass:
    case SymbolKind::kObject:
    case SymbolKind::kHelper:
      return kClass;
    case SymbolKind::kRecord:
      return kStruct;
    case SymbolKind::kInterface:
      return kInterface;
    case SymbolKind::kEnum:
      return kEnum;
    case SymbolKind::kEnumMember:
      return kEnumMember;
    case SymbolKind::kConst:
    case SymbolKind::kResourceString:
      return kConstant;
    case SymbolKind::kField:
      return kField;
    case SymbolKind::kProperty:
      return kProperty;
    case SymbolKind::kProcedure:
    case SymbolKind::kFunction:
    case SymbolKind::kDestructor:
      // Only these three kinds depend on member; a constructor maps to the same value either way.
      return member ? kMethod : kFunction;
    case SymbolKind::kConstructor:
      return kConstructor;
    case SymbolKind::kOperator:
      return kOperator;
    case SymbolKind::kGenericParameter:
      return kTypeParameter;
    case SymbolKind::kSet:
    case SymbolKind::kPointer:
    case SymbolKind::kProcedural:
    case SymbolKind::kType:
      // These types have no closer value in the list above, so they show as classes.
      return kClass;
    case SymbolKind::kVar:
    case SymbolKind::kThreadVar:
    case SymbolKind::kParameter:
    case SymbolKind::kCount:
      // These kinds leave the switch and end as variables, as would a value that no case names.
      break;
  }
  return kVariable;
}

void AppendCompletions(symbols::ScopeResolver& resolver, symbols::UnitSource& units,
                       const std::string& path, std::uint32_t offset, std::size_t limit,
                       std::string& out) {
  // One more than shown tells whether the list is complete.
  const std::vector<symbols::Completion> found = resolver.Completions(path, offset, limit + 1);
  nlohmann::json items = nlohmann::json::array();
  // Each pass adds one item, so the extra name is never written: with a limit of 200 and 201 names
  // found, 200 items go out and isIncomplete is true.
  for (std::size_t k = 0; k < found.size() && items.size() < limit; ++k) {
    const symbols::Completion& completion = found[k];
    nlohmann::json item = {{"label", completion.name}};
    // The rank as text that sorts as the number does.
    std::string sortText = std::to_string(k);
    // Pads to six digits: rank 7 becomes "000007" and rank 10 "000010", where unpadded "10" would
    // sort before "7". The min keeps the subtraction from wrapping below zero for longer numbers.
    sortText.insert(0, 6 - std::min<std::size_t>(6, sortText.size()), '0');
    item["sortText"] = sortText;
    // Straight from the file's declarations: a lookup of each unit offered is not needed.
    const auto file = units.SymbolsOf(completion.ref.path);
    // Without the file's symbols, or with an index past their end, the item still goes out with
    // its label and sortText alone.
    if (file && completion.ref.index < file->symbols.size()) {
      const symbols::Symbol& symbol = file->symbols[completion.ref.index];
      // A unit offered by its file's name goes by the name it declares: "SysUtils", not
      // "sysutils".
      if (symbols::IsModule(symbol.kind) && SameText(file->Name(symbol), completion.name))
        item["label"] = file->Name(symbol);
      item["kind"] = CompletionKindOf(symbol.kind, IsMember(*file, symbol));
      std::string detail = symbols::ContainerOf(*file, completion.ref.index);
      // A declaration with no container shows its module's name instead, provided the file's first
      // symbol is a module. A module itself gets no such fallback, as it would only repeat its
      // label.
      if (detail.empty() && !symbols::IsModule(symbol.kind) && !file->symbols.empty() &&
          symbols::IsModule(file->symbols.front().kind))
        detail = file->Name(file->symbols.front());
      if (!detail.empty()) item["detail"] = detail;
      const std::string_view heading = file->Text(symbol.heading);
      if (!heading.empty()) {
        item["documentation"] = {{"kind", "markdown"}, {"value", PascalBlock(heading)}};
      }
    }
    items.push_back(std::move(item));
  }
  const nlohmann::json list = {{"isIncomplete", found.size() > limit}, {"items", std::move(items)}};
  // Source text may hold bytes that are not valid UTF-8, on which dump throws by default; the
  // replace handler writes U+FFFD for them. The indent of -1 keeps the output on one line.
  out.append(list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace veltrane::lsp
