#include "lsp/UnitDefinition.h"

#include <unistd.h>

#include "parser/OutlineImages.h"
#include "parser/UsesClause.h"
#include "platform/AsciiText.h"
#include "platform/FileNames.h"
#include "platform/SoftAssert.h"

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

std::string Absolute(std::string path) {
  if (path.empty() || path.front() == '/') return path;
  char cwd[4096];
  return getcwd(cwd, sizeof cwd) ? JoinPath(cwd, path) : std::string();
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

std::string LocateUnit(UnitSearch& search, std::string_view unitName,
                       const ServerSettings& settings, const std::string& documentDirectory) {
  const UnitSearchPaths paths{[&settings] { return settings.libraryPath; }, settings.localLibraries,
                              settings.vclPath};
  std::string file = search.Find(unitName, paths, documentDirectory);
  // The name alone is what the search gives when it finds nothing; what it finds carries its
  // directory. The bare name would be looked up in the server's own directory.
  if (file.find('/') == std::string::npos) return {};
  return Absolute(std::move(file));
}

}  // namespace veltrane::lsp
