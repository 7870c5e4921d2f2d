#pragma once
// What the index keeps of one scanned unit: only the declarations a search finds, each in a
// small record, with their names, headings and containers in one text of the unit. The scan's
// full output is not kept: for the Free Pascal and Lazarus sources it would not fit beside the
// rest in the memory an editor's add-in may take.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "symbols/FileStamp.h"
#include "symbols/IndexSources.h"
#include "symbols/Symbols.h"

namespace veltrane::symbols {

// 24 bytes: the Free Pascal and Lazarus sources have about three million of them.
struct IndexedDeclaration {
  std::uint32_t heading = 0;        // its offset in IndexedUnit::texts
  std::uint16_t headingLength = 0;  // a longer heading is cut at a character's start
  // The name's text: from heading + nameAt, where it usually stands in the heading, or after it.
  std::uint16_t nameAt = 0;
  std::uint16_t nameLength = 0;
  std::uint16_t container = 0;  // into IndexedUnit::containers; 0 for none
  std::uint32_t line = 0;       // of the name, from 0, in files[file]
  std::uint16_t column = 0;     // bytes, from 0; at most 65535
  std::uint16_t file = 0;       // into IndexedUnit::files
  SymbolKind kind = SymbolKind::kType;
  Section section = Section::kNone;
};
static_assert(sizeof(IndexedDeclaration) == 24);

struct IndexedUnit {
  IndexedSource source;
  std::vector<std::string> files;  // the unit's own path, then its includes, as the scan met them
  // The unit's own text first, then each include it read or looked for in vain: what a refresh
  // compares.
  std::vector<std::pair<std::string, FileStamp>> read;
  std::vector<IndexedDeclaration> declarations;  // in the order of the scan
  // The names of the declarations that hold others, each once: {offset, length} in texts; the
  // first is empty.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> containers;
  std::string texts;

  std::string_view Name(const IndexedDeclaration& d) const {
    return std::string_view(texts).substr(std::size_t{d.heading} + d.nameAt, d.nameLength);
  }
  std::string_view Heading(const IndexedDeclaration& d) const {
    return std::string_view(texts).substr(d.heading, d.headingLength);
  }
  std::string_view Container(const IndexedDeclaration& d) const {
    const auto [offset, length] = containers[d.container];
    return std::string_view(texts).substr(offset, length);
  }
};

// Parameters and what a routine declares inside it are left out: they would crowd out the
// declarations a search is for.
bool IsFoundDeclaration(const FileSymbols& file, const Symbol& symbol);

IndexedUnit MakeIndexedUnit(const FileSymbols& file, IndexedSource source,
                            std::vector<std::pair<std::string, FileStamp>> read);

}  // namespace veltrane::symbols
