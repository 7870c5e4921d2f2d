/*
 * Maps outline nodes to the symbol kinds, lines and line ends that the language server protocol
 * wants.
 */
#include "lsp/OutlineSymbols.h"

#include "lsp/TextPositions.h"
#include "parser/FindMatch.h"
#include "parser/OutlineImages.h"

namespace veltrane::lsp {

int SymbolKindOf(const OutlineNode& node) {
  // Tested before the image, so a numbered caption makes a namespace whatever its image.
  if (IsNumberedCaption(node.Caption())) return kSymbolNamespace;
  switch (node.ImageIndex()) {
    case kImageClass:
      return kSymbolClass;
    case kImageRecord:
      return kSymbolStruct;
    case kImageProcedure:
    case kImageFunction:
      return kSymbolFunction;
    case kImageClassProcedure:
    case kImageClassFunction:
    case kImageDestructor:
      return kSymbolMethod;
    case kImageConstructor:
      return kSymbolConstructor;
    case kImageUnit:
      return kSymbolModule;
    default:
      // The uses nodes and section keywords (images of the two parts) and the scopes.
      return kSymbolNamespace;
  }
}

std::int32_t SymbolLine(const OutlineNode& node) {
  for (const OutlineNode* n = &node; n; n = n->Parent()) {
    if (n->Data() >= 0) return n->Data();
  }
  return 0;
}

std::uint32_t LineEndCharacter(LineViews lines, std::int32_t line) {
  // Counted in UTF-16 units, so an emoji is two; a line outside the text gives 0.
  if (line < 0 || static_cast<std::size_t>(line) >= lines.size()) return 0;
  return static_cast<std::uint32_t>(Utf16Length(lines[static_cast<std::size_t>(line)]));
}

}  // namespace veltrane::lsp
