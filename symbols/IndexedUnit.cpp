/*
 * Packs a scanned file into the compact record the index keeps. Each symbol that passes the filter
 * becomes a fixed-size declaration, whose heading, name and container are offsets into one text
 * shared by the unit. Equal headings and containers are stored once where possible. The order of
 * the appends matters, because a name that its heading lacks is found by its distance from that
 * heading.
 */
#include "symbols/IndexedUnit.h"

#include <algorithm>
#include <unordered_map>

#include "symbols/SymbolText.h"

namespace veltrane::symbols {

namespace {

// The length of text cut to at most limit bytes without splitting a UTF-8 character.
std::size_t CutLength(std::string_view text, std::size_t limit) {
  // text[length] is the first byte cut off. While it is a UTF-8 continuation byte (10xxxxxx), the
  // cut would fall inside a character and moves back: a two-byte character at 65534 and 65535, cut
  // at 65535, is dropped whole.
  std::size_t length = std::min(text.size(), limit);
  if (length < text.size()) {
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xc0) == 0x80) --length;
  }
  return length;
}

}  // namespace

bool IsFoundDeclaration(const FileSymbols& file, const Symbol& symbol) {
  if (symbol.kind == SymbolKind::kParameter || symbol.kind == SymbolKind::kGenericParameter)
    return false;
  // Follows the parents up to the top, since a routine may be further up: a field of a record type
  // local to a procedure is left out, while a method of a class is kept.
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
  // Entry 0 is the empty container, which a declaration's default of 0 refers to.
  unit.containers.emplace_back(0, 0);
  // Members of one type share their container's text, and a routine's body the heading of its
  // declaration when they are written alike.
  std::unordered_map<std::string_view, std::uint16_t> containerIndex;
  std::unordered_map<std::string_view, std::uint32_t> headingAt;
  for (std::size_t k = 0; k < file.symbols.size(); ++k) {
    const Symbol& symbol = file.symbols[k];
    const std::string_view name = file.Name(symbol);
    if (name.empty() || !IsFoundDeclaration(file, symbol)) continue;
    IndexedDeclaration declaration;
    std::string_view heading = file.Text(symbol.heading);
    // Cut before the lookup, so that headings alike up to the cut share one text and the length
    // fits its 16 bits.
    heading = heading.substr(0, CutLength(heading, 0xffff));
    // The name usually stands in the heading: it then takes no text of its own.
    const std::size_t at = heading.find(name);
    // Any occurrence will do, as only its bytes are read back. In "procedure Run" the name "Run"
    // has nameAt 10; with the heading at offset 40 it is read from 50.
    const bool nameInHeading = at != std::string_view::npos;
    const auto [shared, added] = headingAt.try_emplace(heading, 0);
    // A heading without the name is appended again even when it is known: the name must follow
    // directly, and other text may already stand after the earlier copy.
    if (added || !nameInHeading) {
      shared->second = static_cast<std::uint32_t>(unit.texts.size());
      unit.texts.append(heading);
    }
    declaration.heading = shared->second;
    declaration.headingLength = static_cast<std::uint16_t>(heading.size());
    if (nameInHeading) {
      declaration.nameAt = static_cast<std::uint16_t>(at);
      declaration.nameLength = static_cast<std::uint16_t>(name.size());
    } else {
      // Right after the heading, which was appended just now.
      const std::size_t length = CutLength(name, 0xffff);
      declaration.nameAt = static_cast<std::uint16_t>(heading.size());
      declaration.nameLength = static_cast<std::uint16_t>(length);
      unit.texts.append(name.substr(0, length));
    }
    const std::string& container = containers.Of(k);
    // Indexes are 16 bits wide and entry 0 is taken, so the table stops growing at 65535 entries;
    // from then on declarations keep container 0.
    if (!container.empty() && unit.containers.size() < 0xffff) {
      auto [it, fresh] = containerIndex.try_emplace(container, 0);
      if (fresh) {
        it->second = static_cast<std::uint16_t>(unit.containers.size());
        unit.containers.emplace_back(static_cast<std::uint32_t>(unit.texts.size()),
                                     static_cast<std::uint32_t>(container.size()));
        unit.texts.append(container);
      }
      declaration.container = it->second;
    }
    const TextPosition position = file.files[symbol.file].lines.Position(symbol.nameOffset);
    declaration.line = position.line;
    // A column beyond 65535 is held at 65535 instead of wrapping round to a small one.
    declaration.column =
        static_cast<std::uint16_t>(std::min<std::uint32_t>(position.column, 0xffff));
    declaration.file = symbol.file;
    declaration.kind = symbol.kind;
    declaration.section = symbol.section;
    unit.declarations.push_back(declaration);
  }
  // The record is kept for as long as the index needs it, so the spare capacity left by growing is
  // given up.
  unit.declarations.shrink_to_fit();
  unit.texts.shrink_to_fit();
  return unit;
}

}  // namespace veltrane::symbols
