/*
 * Writes an outline as nested JSON by walking siblings in a loop and children by recursion,
 * appending to one string throughout.
 */
#include "lsp/DocumentSymbols.h"

#include "lsp/JsonText.h"
#include "lsp/OutlineSymbols.h"

namespace veltrane::lsp {

namespace {

// Outlines are a few levels deep, so recursion stays shallow.
void AppendSymbolsBelow(const OutlineNode* first, LineViews lines, std::string& out) {
  out += '[';
  // Tracks whether a symbol was written rather than whether this is the first node: a skipped
  // placeholder in front would otherwise leave a leading comma.
  bool any = false;
  for (const OutlineNode* node = first; node; node = node->GetNextSibling()) {
    if (IsPlaceholder(*node)) continue;
    if (any) out += ',';
    any = true;
    const std::int32_t line = SymbolLine(*node);
    const std::uint32_t endCharacter = LineEndCharacter(lines, line);
    out.append("{\"name\":");
    AppendJsonString(node->Caption(), out);
    out.append(",\"kind\":").append(std::to_string(SymbolKindOf(*node)));
    out.append(",\"range\":");
    AppendLineRange(line, endCharacter, out);
    out.append(",\"selectionRange\":");
    AppendLineRange(line, endCharacter, out);
    // A used unit's only child is its placeholder: no children to show.
    const OutlineNode* child = node->GetFirstChild();
    // A lone placeholder gives no "children" key at all, while a placeholder followed by siblings
    // still recurses and is skipped there.
    if (child && !(IsPlaceholder(*child) && !child->GetNextSibling())) {
      out.append(",\"children\":");
      AppendSymbolsBelow(child, lines, out);
    }
    out += '}';
  }
  out += ']';
}

}  // namespace

void AppendDocumentSymbols(const OutlineTree& tree, LineViews lines, std::string& out) {
  AppendSymbolsBelow(tree.GetFirstNode(), lines, out);
}

}  // namespace veltrane::lsp
