#pragma once
// The symbols of every Object Pascal file of the workspace, for workspace/symbol: filled in the
// background, updated as files change, and searched by the navigator's find rules.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/Cancellation.h"
#include "parser/OutlineTree.h"
#include "platform/LineList.h"

namespace veltrane::lsp {

struct IndexedSymbol {
  std::uint32_t name = 0;  // offset into FileSymbols::names
  std::uint32_t nameLength = 0;
  std::int32_t container = -1;  // index of the parent symbol; -1 at the root level
  std::int32_t line = 0;
  std::uint32_t endCharacter = 0;  // of the line, in UTF-16 code units
  int kind = 0;
};

// One file's outline flattened in tree order, placeholders left out.
struct FileSymbols {
  std::string path;
  std::string uri;
  std::string names;  // every caption, one after the other
  std::vector<IndexedSymbol> symbols;

  std::string_view Name(const IndexedSymbol& symbol) const {
    return std::string_view(names).substr(symbol.name, symbol.nameLength);
  }
};

// The outline's nodes as symbols. A node that repeats the caption and line of one before it (a
// class in the class tree and in its part) is kept once.
std::shared_ptr<const FileSymbols> IndexOutline(std::string path, const OutlineTree& tree,
                                                LineViews lines);

using IndexSnapshot = std::vector<std::shared_ptr<const FileSymbols>>;

class WorkspaceIndex final {
 public:
  // What the server learnt itself (an open buffer, a change on disk): it replaces what the
  // background indexing read, and that indexing leaves it alone from then on.
  void Put(std::shared_ptr<const FileSymbols> file);
  void Remove(const std::string& path);
  // What the background indexing read, unless the server has put or removed the file since.
  void PutIndexed(std::shared_ptr<const FileSymbols> file);

  // The files in path order, as they are now; later changes do not touch it.
  IndexSnapshot Snapshot() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const FileSymbols>, std::less<>> files_;
  std::set<std::string, std::less<>> touched_;
};

struct SymbolHit {
  const FileSymbols* file;
  const IndexedSymbol* symbol;
};

// Up to limit symbols whose names match query (not folded yet): prefixes first, then
// substrings, then subsequences, each in file and tree order. The numbered entries never match.
// The hits point into snapshot. A cancellation stops the search early, with what it found.
std::vector<SymbolHit> FindSymbols(const IndexSnapshot& snapshot, std::string_view query,
                                   std::size_t limit, unsigned workers, const Cancellation& cancel);

// Appends the hits as a JSON array of SymbolInformation, each with the caption of its parent as
// its container.
void AppendSymbolInformation(const std::vector<SymbolHit>& hits, std::string& out);

}  // namespace veltrane::lsp
