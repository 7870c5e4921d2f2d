#include "lsp/WorkspaceIndex.h"

#include <algorithm>
#include <array>

#include "lsp/FileUri.h"
#include "lsp/JsonText.h"
#include "lsp/OutlineSymbols.h"
#include "platform/Parallel.h"
#include "parser/FindMatch.h"

namespace veltrane::lsp {

namespace {

class Flattener final {
 public:
  Flattener(FileSymbols& file, LineViews lines)
      : file_(file), lines_(lines), firstAtLine_(lines.size() + 1, -1) {}

  // Room for every node, so that a large outline is not copied as its lists grow.
  void Reserve(const OutlineNode* first) {
    std::size_t count = 0;
    std::size_t bytes = 0;
    Count(first, count, bytes);
    file_.symbols.reserve(count);
    file_.names.reserve(bytes);
    nextAtLine_.reserve(count);
  }

  // Depth-first, each node before its children: tree order.
  void Add(const OutlineNode* first, std::int32_t container) {
    for (const OutlineNode* node = first; node; node = node->GetNextSibling()) {
      if (IsPlaceholder(*node)) continue;
      const std::int32_t line = SymbolLine(*node);
      std::int32_t self = Repeated(*node, line);
      if (self < 0) {
        self = static_cast<std::int32_t>(file_.symbols.size());
        IndexedSymbol symbol;
        symbol.name = static_cast<std::uint32_t>(file_.names.size());
        symbol.nameLength = static_cast<std::uint32_t>(node->Caption().size());
        symbol.container = container;
        symbol.line = line;
        symbol.endCharacter = LineEndCharacter(lines_, line);
        symbol.kind = SymbolKindOf(*node);
        file_.names += node->Caption();
        file_.symbols.push_back(symbol);
        std::int32_t& first = FirstAtLine(line);
        nextAtLine_.push_back(first);
        first = self;
      }
      if (node->HasChildren()) Add(node->GetFirstChild(), self);
    }
  }

 private:
  static void Count(const OutlineNode* first, std::size_t& count, std::size_t& bytes) {
    for (const OutlineNode* node = first; node; node = node->GetNextSibling()) {
      ++count;
      bytes += node->Caption().size();
      if (node->HasChildren()) Count(node->GetFirstChild(), count, bytes);
    }
  }

  // Lines past the text (none should be) share the last slot.
  std::int32_t& FirstAtLine(std::int32_t line) {
    const std::size_t slot = std::min(static_cast<std::size_t>(std::max(line, 0)), lines_.size());
    return firstAtLine_[slot];
  }

  // The symbol with the node's caption and line kept already, or -1.
  std::int32_t Repeated(const OutlineNode& node, std::int32_t line) {
    for (std::int32_t k = FirstAtLine(line); k >= 0; k = nextAtLine_[static_cast<std::size_t>(k)]) {
      if (file_.Name(file_.symbols[static_cast<std::size_t>(k)]) == node.Caption()) return k;
    }
    return -1;
  }

  FileSymbols& file_;
  LineViews lines_;
  // The symbols of each line as lists through nextAtLine_: a few bytes a line and a symbol,
  // where a hash map of them would take several times the symbols themselves.
  std::vector<std::int32_t> firstAtLine_;
  std::vector<std::int32_t> nextAtLine_;
};

// What one stretch of files found, by kind, each list in file and tree order and no longer
// than the whole result may be.
struct ChunkHits {
  std::array<std::vector<SymbolHit>, 3> byKind;  // prefix, substring, subsequence
};

std::size_t RankOf(MatchKind kind) {
  switch (kind) {
    case MatchKind::Prefix:
      return 0;
    case MatchKind::Substring:
      return 1;
    default:
      return 2;
  }
}

}  // namespace

std::shared_ptr<const FileSymbols> IndexOutline(std::string path, const OutlineTree& tree,
                                                LineViews lines) {
  auto file = std::make_shared<FileSymbols>();
  file->uri = PathToFileUri(path);
  file->path = std::move(path);
  Flattener flattener(*file, lines);
  flattener.Reserve(tree.GetFirstNode());
  flattener.Add(tree.GetFirstNode(), -1);
  return file;
}

void WorkspaceIndex::Put(std::shared_ptr<const FileSymbols> file) {
  std::lock_guard lock(mutex_);
  touched_.insert(file->path);
  files_.insert_or_assign(file->path, std::move(file));
}

void WorkspaceIndex::Remove(const std::string& path) {
  std::lock_guard lock(mutex_);
  // Recorded even when the path has no entry yet, or an indexing result read earlier could bring a
  // deleted file back.
  touched_.insert(path);
  files_.erase(path);
}

void WorkspaceIndex::PutIndexed(std::shared_ptr<const FileSymbols> file) {
  std::lock_guard lock(mutex_);
  // Whatever the server put or removed since the indexing read the file is newer.
  if (touched_.count(file->path)) return;
  files_.insert_or_assign(file->path, std::move(file));
}

IndexSnapshot WorkspaceIndex::Snapshot() const {
  std::lock_guard lock(mutex_);
  IndexSnapshot snapshot;
  snapshot.reserve(files_.size());
  for (const auto& [path, file] : files_) snapshot.push_back(file);
  return snapshot;
}

std::vector<SymbolHit> FindSymbols(const IndexSnapshot& snapshot, std::string_view query,
                                   std::size_t limit, unsigned workers,
                                   const Cancellation& cancel) {
  const std::string filter = LowerAsciiText(query);
  if (filter.empty() || limit == 0) return {};
  // More stretches than workers, so that a stretch of large files does not hold up the rest.
  const std::size_t chunkCount = std::min<std::size_t>(snapshot.size(), std::size_t{workers} * 8);
  std::vector<ChunkHits> chunks(chunkCount);
  ParallelFor(chunkCount, workers, [&](std::size_t c) {
    const std::size_t begin = snapshot.size() * c / chunkCount;
    const std::size_t end = snapshot.size() * (c + 1) / chunkCount;
    std::string folded;
    ChunkHits& hits = chunks[c];
    for (std::size_t f = begin; f < end && !cancel.Cancelled(); ++f) {
      const FileSymbols& file = *snapshot[f];
      for (const IndexedSymbol& symbol : file.symbols) {
        const std::string_view name = file.Name(symbol);
        if (IsNumberedCaption(name)) continue;
        const MatchKind kind = MatchKindOf(name, filter, folded);
        if (kind == MatchKind::None) continue;
        std::vector<SymbolHit>& list = hits.byKind[RankOf(kind)];
        if (list.size() < limit) list.push_back({&file, &symbol});
      }
    }
  });
  std::vector<SymbolHit> result;
  for (std::size_t rank = 0; rank < 3; ++rank) {
    for (const ChunkHits& chunk : chunks) {
      for (const SymbolHit& hit : chunk.byKind[rank]) {
        if (result.size() == limit) return result;
        result.push_back(hit);
      }
    }
  }
  return result;
}

void AppendSymbolInformation(const std::vector<SymbolHit>& hits, std::string& out) {
  out += '[';
  for (const SymbolHit& hit : hits) {
    // Only the first hit has the address of the vector's data, so a comma precedes all the others.
    if (&hit != hits.data()) out += ',';
    const IndexedSymbol& symbol = *hit.symbol;
    out.append("{\"name\":");
    AppendJsonString(hit.file->Name(symbol), out);
    out.append(",\"kind\":").append(std::to_string(symbol.kind));
    out.append(",\"location\":{\"uri\":");
    AppendJsonString(hit.file->uri, out);
    out.append(",\"range\":");
    AppendLineRange(symbol.line, symbol.endCharacter, out);
    out += '}';
    if (symbol.container >= 0) {
      out.append(",\"containerName\":");
      AppendJsonString(
          hit.file->Name(hit.file->symbols[static_cast<std::size_t>(symbol.container)]), out);
    }
    out += '}';
  }
  out += ']';
}

}  // namespace veltrane::lsp
