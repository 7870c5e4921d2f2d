#include "lsp/DocumentSymbols.h"

#include <nlohmann/json.hpp>

#include "lsp/OutlineSymbols.h"

namespace veltrane::lsp {

namespace {

using nlohmann::json;

// Outlines are a few levels deep, so recursion stays shallow.
json SymbolsBelow(const OutlineNode* first, LineViews lines) {
  json symbols = json::array();
  for (const OutlineNode* node = first; node; node = node->GetNextSibling()) {
    if (IsPlaceholder(*node)) continue;
    const std::int32_t line = SymbolLine(*node);
    json range = LineRange(line, LineEndCharacter(lines, line));
    json symbol = {{"name", node->Caption()},
                   {"kind", SymbolKindOf(*node)},
                   {"range", range},
                   {"selectionRange", std::move(range)}};
    if (node->HasChildren()) {
      json children = SymbolsBelow(node->GetFirstChild(), lines);
      if (!children.empty()) symbol["children"] = std::move(children);
    }
    symbols.push_back(std::move(symbol));
  }
  return symbols;
}

}  // namespace

json LineRange(std::int32_t line, std::uint32_t endCharacter) {
  return {{"start", {{"line", line}, {"character", 0}}},
          {"end", {{"line", line}, {"character", endCharacter}}}};
}

json DocumentSymbols(const OutlineTree& tree, LineViews lines) {
  return SymbolsBelow(tree.GetFirstNode(), lines);
}

}  // namespace veltrane::lsp
