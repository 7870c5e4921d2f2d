#include "lsp/UnitDefinition.h"

#include <algorithm>

#include "parser/OutlineImages.h"
#include "parser/UsesClause.h"
#include "platform/AsciiText.h"
#include "platform/FileNames.h"
#include "platform/SoftAssert.h"
#include "symbols/IndexSources.h"
#include "symbols/ScanDeclarations.h"

namespace veltrane::lsp {

namespace {

bool IsUnitNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '.';
}

// The dotted name around column; empty when column is on no name.
std::string_view WordAt(std::string_view line, std::size_t column) {
  if (column > line.size()) return {};
  std::size_t first = column;
  while (first > 0 && IsUnitNameChar(line[first - 1])) --first;
  std::size_t last = column;
  while (last < line.size() && IsUnitNameChar(line[last])) ++last;
  return line.substr(first, last - first);
}

bool IsUsesNode(const OutlineNode& node) {
  const OutlineNode* first = node.GetFirstChild();
  return node.Caption() == "uses" && first && first->ImageIndex() == kImageUnit;
}

// The unit's .pas file in the directory, else its .pp file, in any letter case.
std::string UnitFileIn(const std::string& directory, std::string_view unitName) {
  for (const char* extension : {".pas", ".pp"}) {
    if (auto found = FindExistingFile(JoinPath(directory, std::string(unitName) + extension)))
      return *found;
  }
  return {};
}

// A Windows file name of a uses clause, on this system.
std::string WithSlashes(std::string_view name) {
  std::string path(name);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace

std::string UsedUnitAt(const OutlineTree& tree, LineViews lines, std::size_t line,
                       std::size_t column) {
  if (line >= lines.size()) return {};
  const std::string_view word = WordAt(lines[line], column);
  if (word.empty()) return {};
  // The uses nodes sit below the Interface and Implementation entries.
  for (const OutlineNode* entry = tree.GetFirstNode(); entry; entry = entry->GetNextSibling()) {
    for (const OutlineNode* uses = entry->GetFirstChild(); uses; uses = uses->GetNextSibling()) {
      if (!IsUsesNode(*uses)) continue;
      const auto first = static_cast<std::size_t>(uses->Data());
      VELTRANE_ASSERT(first < lines.size(), continue);  // an outline of other lines
      if (line < first || line > LastLineOfClause(lines, first)) continue;
      for (const OutlineNode* unit = uses->GetFirstChild(); unit; unit = unit->GetNextSibling()) {
        if (SameText(unit->Caption(), word)) return unit->Caption();
      }
    }
  }
  return {};
}

std::string LocateUnit(const symbols::SymbolIndex& index, std::string_view unitName,
                       std::string_view inFile, const std::string& documentDirectory) {
  // A relative name would count from the server's own directory, which means nothing here.
  if (documentDirectory.starts_with('/')) {
    if (!inFile.empty()) {
      const std::string path = WithSlashes(inFile);
      const auto found =
          FindExistingFile(path.starts_with('/') ? path : JoinPath(documentDirectory, path));
      return found ? symbols::IndexPath(*found) : std::string();
    }
    if (std::string own = UnitFileIn(documentDirectory, unitName); !own.empty()) return own;
  }
  const std::vector<std::string> files = index.UnitFiles(unitName);
  return files.empty() ? std::string() : files.front();
}

std::string InFileOf(const symbols::FileSymbols& document, std::string_view unitName) {
  for (const symbols::UsedUnit& used : document.uses) {
    if (!used.inFile.empty() && SameText(document.Text(used.name), unitName))
      return std::string(document.Text(used.inFile));
  }
  return {};
}

NameRange UnitNameRange(const std::string& file, const TextOf& textOf) {
  const std::shared_ptr<const std::string> text = textOf(file);
  if (!text) return {};
  // The name is in the file itself, never in an include: no include is followed.
  const symbols::FileSymbols symbols = symbols::ScanDeclarations(*text, file);
  for (const symbols::Symbol& symbol : symbols.symbols) {
    if (!symbols::IsModule(symbol.kind) || symbol.file != 0) continue;
    const symbols::LineTable& lines = symbols.files[0].lines;
    const symbols::TextPosition at = lines.Position(symbol.nameOffset);
    return RangeOfName(*text, lines, at.line, at.column, symbols.Name(symbol));
  }
  return {};
}

}  // namespace veltrane::lsp
