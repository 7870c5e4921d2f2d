#include "symbols/IndexedUnit.h"

#include <algorithm>
#include <unordered_map>

#include "symbols/SymbolText.h"

namespace veltrane::symbols {

namespace {

// Appends text, cut to what a record's length holds without splitting a UTF-8 character.
UnitText Append(std::string_view text, std::string& texts) {
  std::size_t length = std::min<std::size_t>(text.size(), 0xffff);
  if (length < text.size()) {
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xc0) == 0x80) --length;
  }
  UnitText ref{static_cast<std::uint32_t>(texts.size()), static_cast<std::uint16_t>(length)};
  texts.append(text.substr(0, length));
  return ref;
}

}  // namespace

bool IsFoundDeclaration(const FileSymbols& file, const Symbol& symbol) {
  if (symbol.kind == SymbolKind::kParameter || symbol.kind == SymbolKind::kGenericParameter)
    return false;
  for (std::int32_t p = symbol.parent; p >= 0; p = file.symbols[p].parent)
    if (IsRoutine(file.symbols[p].kind)) return false;
  return true;
}

IndexedUnit MakeIndexedUnit(const FileSymbols& file, IndexedSource source,
                            std::vector<std::pair<std::string, FileStamp>> read) {
  IndexedUnit unit;
  unit.source = std::move(source);
  unit.read = std::move(read);
  unit.files.reserve(file.files.size());
  for (const SourceFile& source : file.files) unit.files.push_back(source.path);
  Containers containers(file);
  // Members of one type share their container's text.
  std::unordered_map<std::string_view, UnitText> containerTexts;
  for (std::size_t k = 0; k < file.symbols.size(); ++k) {
    const Symbol& symbol = file.symbols[k];
    const std::string_view name = file.Name(symbol);
    if (name.empty() || !IsFoundDeclaration(file, symbol)) continue;
    IndexedDeclaration declaration;
    const std::string_view heading = file.Text(symbol.heading);
    declaration.heading = Append(heading, unit.texts);
    // The name usually stands in the heading: it then takes no text of its own.
    const std::size_t at = heading.find(name);
    if (!name.empty() && at != std::string_view::npos && at + name.size() <= 0xffff) {
      declaration.name = {declaration.heading.offset + static_cast<std::uint32_t>(at),
                          static_cast<std::uint16_t>(name.size())};
    } else {
      declaration.name = Append(name, unit.texts);
    }
    const std::string& container = containers.Of(k);
    if (!container.empty()) {
      auto [it, added] = containerTexts.try_emplace(container);
      if (added) it->second = Append(container, unit.texts);
      declaration.container = it->second;
    }
    const TextPosition position = file.files[symbol.file].lines.Position(symbol.nameOffset);
    declaration.line = position.line;
    declaration.column =
        static_cast<std::uint16_t>(std::min<std::uint32_t>(position.column, 0xffff));
    declaration.file = symbol.file;
    declaration.kind = symbol.kind;
    declaration.section = symbol.section;
    unit.declarations.push_back(declaration);
  }
  unit.declarations.shrink_to_fit();
  unit.texts.shrink_to_fit();
  return unit;
}

}  // namespace veltrane::symbols
