#include "symbols/SymbolIndex.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

#include "platform/AsciiText.h"
#include "platform/FileNames.h"
#include "symbols/IndexIncludes.h"
#include "symbols/IndexSources.h"
#include "symbols/IndexTexts.h"
#include "symbols/ScanDeclarations.h"
#include "symbols/SymbolText.h"

namespace veltrane::symbols {

namespace {

struct IndexedUnit {
  IndexedSource source;
  std::shared_ptr<const FileSymbols> symbols;
  // The unit's own text first, then each include it read.
  std::vector<std::pair<std::string, FileStamp>> read;
};

struct Snapshot {
  std::vector<std::shared_ptr<const IndexedUnit>> units;  // in the order of the sources
  std::vector<std::string> problems;
};

std::shared_ptr<const IndexedUnit> ScanUnit(const IndexedSource& source,
                                            const IncludeCatalog& catalog, IndexTexts& texts,
                                            std::vector<std::string>& problems) {
  Result<StampedText> text = texts.Read(source.path);
  if (!text) {
    problems.push_back(text.error().message);
    return nullptr;
  }
  IndexIncludes includes(catalog, texts);
  auto unit = std::make_shared<IndexedUnit>();
  unit->source = source;
  unit->symbols =
      std::make_shared<const FileSymbols>(ScanDeclarations(*text->text, source.path, &includes));
  unit->read.emplace_back(source.path, text->stamp);
  for (auto& read : includes.read()) unit->read.push_back(std::move(read));
  return unit;
}

// onlyBuffers: whether the buffers it read, or the files it read that have a buffer now, are
// as they were; the disk is not asked.
bool Unchanged(const IndexedUnit& unit, const Buffers& buffers, bool onlyBuffers = false) {
  for (const auto& [path, stamp] : unit.read) {
    if (onlyBuffers && stamp.buffer == 0 && !buffers.count(path)) continue;
    if (CurrentStamp(path, buffers) != stamp) return false;
  }
  return true;
}

// An .inc file that a root names on its own is a unit only when no unit includes it.
void DropIncludedOnTheirOwn(Snapshot& snapshot) {
  std::set<std::string_view> included;
  for (const auto& unit : snapshot.units)
    for (std::size_t k = 1; k < unit->read.size(); ++k) included.insert(unit->read[k].first);
  std::erase_if(snapshot.units, [&](const auto& unit) {
    return unit->source.includeOnItsOwn && included.count(unit->source.path);
  });
}

// Parameters and what a routine declares inside it would crowd out the declarations a search
// is for.
bool IsFound(const FileSymbols& file, const Symbol& symbol) {
  if (symbol.kind == SymbolKind::kParameter || symbol.kind == SymbolKind::kGenericParameter)
    return false;
  for (std::int32_t p = symbol.parent; p >= 0; p = file.symbols[p].parent)
    if (IsRoutine(file.symbols[p].kind)) return false;
  return true;
}

// Types, routines and units first; then what holds a value; fields last.
int KindRank(SymbolKind kind) {
  if (IsModule(kind) || IsType(kind) || IsRoutine(kind)) return 0;
  if (kind == SymbolKind::kField) return 2;
  return 1;
}

struct Candidate {
  MatchKind match;
  bool exact;
  int kindRank;
  bool implementation;
  bool otherTarget;
  std::uint32_t nameLength;
  const IndexedUnit* unit;
  std::uint32_t symbol;
};

// Best first.
bool Before(const Candidate& a, const Candidate& b) {
  if (a.match != b.match) return a.match > b.match;
  if (a.exact != b.exact) return a.exact;
  if (a.kindRank != b.kindRank) return a.kindRank < b.kindRank;
  if (a.implementation != b.implementation) return !a.implementation;
  if (a.otherTarget != b.otherTarget) return !a.otherTarget;
  if (a.nameLength != b.nameLength) return a.nameLength < b.nameLength;
  const std::string& pa = a.unit->source.path;
  const std::string& pb = b.unit->source.path;
  if (pa.size() != pb.size()) return pa.size() < pb.size();
  if (pa != pb) return pa < pb;
  return a.symbol < b.symbol;
}

}  // namespace

struct SymbolIndex::State {
  mutable std::mutex mutex;
  std::condition_variable idle;
  IndexRoots roots;
  std::shared_ptr<const Buffers> buffers = std::make_shared<Buffers>();
  std::uint64_t generation = 0;
  std::shared_ptr<const Snapshot> snapshot = std::make_shared<Snapshot>();
  std::shared_ptr<const IncludeCatalog> catalog = std::make_shared<IncludeCatalog>();
  bool started = false;
  bool running = false;
  std::atomic<bool> cancel{false};
  std::atomic<std::size_t> done{0};
  std::atomic<std::size_t> total{0};
  std::thread worker;

  std::shared_ptr<const Snapshot> Current() const {
    std::lock_guard lock(mutex);
    return snapshot;
  }

  // Stops the running build or refresh and waits for its thread.
  void Stop() {
    if (!worker.joinable()) return;
    cancel = true;
    worker.join();
    cancel = false;
  }

  void Start(bool fromScratch) {
    Stop();
    std::unique_lock lock(mutex);
    started = true;
    running = true;
    if (fromScratch) snapshot = std::make_shared<Snapshot>();
    worker = std::thread([this, roots = roots] { Work(roots); });
  }

  void Work(const IndexRoots& roots) {
    done = 0;
    total = 0;
    IndexSources sources = ListIndexSources(roots);
    total = sources.units.size();
    auto catalog = std::make_shared<const IncludeCatalog>(sources.includes);
    std::shared_ptr<const Buffers> buffersAtStart;
    std::shared_ptr<const Snapshot> previous;
    {
      std::lock_guard lock(mutex);
      buffersAtStart = buffers;
      previous = snapshot;
    }
    std::unordered_map<std::string_view, std::shared_ptr<const IndexedUnit>> known;
    for (const auto& unit : previous->units) known.emplace(unit->source.path, unit);

    IndexTexts texts(buffersAtStart);
    auto next = std::make_shared<Snapshot>();
    next->problems = std::move(sources.problems);
    for (const IndexedSource& source : sources.units) {
      if (cancel) break;
      ++done;
      if (const auto it = known.find(source.path);
          it != known.end() && Unchanged(*it->second, *buffersAtStart)) {
        auto unit = it->second;
        if (!(unit->source == source)) {
          auto moved = std::make_shared<IndexedUnit>(*unit);
          moved->source = source;
          unit = std::move(moved);
        }
        next->units.push_back(std::move(unit));
        continue;
      }
      if (auto unit = ScanUnit(source, *catalog, texts, next->problems))
        next->units.push_back(std::move(unit));
    }
    DropIncludedOnTheirOwn(*next);
    std::lock_guard lock(mutex);
    if (!cancel) {
      this->catalog = std::move(catalog);
      // Buffers set while this ran win over what it read.
      if (buffers != buffersAtStart) RescanForBuffers(*next);
      snapshot = std::move(next);
    }
    running = false;
    idle.notify_all();
  }

  // With the mutex held.
  void RescanForBuffers(Snapshot& next) {
    IndexTexts texts(buffers);
    for (auto& unit : next.units) {
      if (Unchanged(*unit, *buffers, true)) continue;
      std::vector<std::string> problems;
      if (auto rescanned = ScanUnit(unit->source, *catalog, texts, problems))
        unit = std::move(rescanned);
    }
  }

  // Rescans, from the buffers as they are now, each indexed unit that read path.
  void RescanReaders(const std::string& path) {
    std::unique_lock lock(mutex);
    std::shared_ptr<const Snapshot> current = snapshot;
    auto next = std::make_shared<Snapshot>(*current);
    IndexTexts texts(buffers);
    bool changed = false;
    for (auto& unit : next->units) {
      const bool reads = std::any_of(unit->read.begin(), unit->read.end(),
                                     [&](const auto& read) { return read.first == path; });
      if (!reads) continue;
      std::vector<std::string> problems;
      if (auto rescanned = ScanUnit(unit->source, *catalog, texts, problems)) {
        unit = std::move(rescanned);
        changed = true;
      }
    }
    if (changed) snapshot = std::move(next);
  }
};

SymbolIndex::SymbolIndex() : state_(std::make_unique<State>()) {}

SymbolIndex::~SymbolIndex() {
  state_->Stop();
}

void SymbolIndex::SetRoots(IndexRoots roots) {
  std::lock_guard lock(state_->mutex);
  state_->roots = std::move(roots);
}

void SymbolIndex::StartBuild() {
  state_->Start(true);
}

void SymbolIndex::WaitUntilBuilt() {
  std::unique_lock lock(state_->mutex);
  state_->idle.wait(lock, [&] { return !state_->running; });
}

bool SymbolIndex::Built() const {
  std::lock_guard lock(state_->mutex);
  return state_->started && !state_->running;
}

BuildProgress SymbolIndex::Progress() const {
  return {state_->done, state_->total};
}

void SymbolIndex::Refresh() {
  state_->Start(false);
}

void SymbolIndex::SetBuffer(const std::string& path, std::string text) {
  const std::string key = IndexPath(path);
  {
    std::lock_guard lock(state_->mutex);
    auto buffers = std::make_shared<Buffers>(*state_->buffers);
    (*buffers)[key] = {std::make_shared<const std::string>(std::move(text)), ++state_->generation};
    state_->buffers = std::move(buffers);
  }
  state_->RescanReaders(key);
}

void SymbolIndex::ForgetBuffer(const std::string& path) {
  const std::string key = IndexPath(path);
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->buffers->count(key)) return;
    auto buffers = std::make_shared<Buffers>(*state_->buffers);
    buffers->erase(key);
    state_->buffers = std::move(buffers);
  }
  state_->RescanReaders(key);
}

std::vector<std::string> SymbolIndex::UnitFiles(std::string_view unitName) const {
  const std::shared_ptr<const Snapshot> snapshot = state_->Current();
  std::vector<const IndexedUnit*> found;
  for (const auto& unit : snapshot->units) {
    const std::string name = ExtractFileName(unit->source.path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) continue;
    const std::string extension = LowerAsciiText(name.substr(dot));
    if ((extension == ".pas" || extension == ".pp") &&
        SameText(std::string_view(name).substr(0, dot), unitName))
      found.push_back(unit.get());
  }
  const auto rank = [](const IndexedUnit* unit) {
    const std::string name = LowerAsciiText(ExtractFileName(unit->source.path));
    return (unit->source.otherTarget ? 2 : 0) + (name.ends_with(".pp") ? 1 : 0);
  };
  std::stable_sort(found.begin(), found.end(),
                   [&](const IndexedUnit* a, const IndexedUnit* b) { return rank(a) < rank(b); });
  std::vector<std::string> paths;
  for (const IndexedUnit* unit : found) paths.push_back(unit->source.path);
  return paths;
}

std::vector<DeclarationHit> SymbolIndex::Find(std::string_view query, std::size_t limit) const {
  const std::shared_ptr<const Snapshot> snapshot = state_->Current();
  const std::string folded = LowerAsciiText(query);
  std::string scratch;
  std::vector<Candidate> candidates;
  for (const auto& unit : snapshot->units) {
    const FileSymbols& file = *unit->symbols;
    for (std::uint32_t k = 0; k < file.symbols.size(); ++k) {
      const Symbol& symbol = file.symbols[k];
      const std::string_view name = file.Name(symbol);
      const MatchKind match = MatchKindOf(name, folded, scratch);
      if (match == MatchKind::None || !IsFound(file, symbol)) continue;
      candidates.push_back({match, name.size() == folded.size(), KindRank(symbol.kind),
                            symbol.section == Section::kImplementation, unit->source.otherTarget,
                            static_cast<std::uint32_t>(name.size()), unit.get(), k});
    }
  }
  std::sort(candidates.begin(), candidates.end(), Before);
  std::vector<DeclarationHit> hits;
  // A declaration in an include that several units read is given for the best of them.
  std::set<std::pair<std::string_view, std::uint32_t>> given;
  for (const Candidate& candidate : candidates) {
    if (hits.size() >= limit) break;
    const FileSymbols& file = *candidate.unit->symbols;
    const Symbol& symbol = file.symbols[candidate.symbol];
    const SourceFile& source = file.files[symbol.file];
    if (!given.emplace(source.path, symbol.nameOffset).second) continue;
    const TextPosition at = source.lines.Position(symbol.nameOffset);
    DeclarationHit hit;
    hit.unitPath = candidate.unit->source.path;
    hit.file = source.path;
    hit.line = static_cast<int>(at.line);
    hit.column = static_cast<int>(at.column);
    hit.kind = symbol.kind;
    hit.name = std::string(file.Name(symbol));
    hit.heading = std::string(file.Text(symbol.heading));
    hit.container = ContainerOf(file, candidate.symbol);
    hit.match = candidate.match;
    hits.push_back(std::move(hit));
  }
  return hits;
}

std::shared_ptr<const FileSymbols> SymbolIndex::SymbolsOf(const std::string& path) const {
  const std::shared_ptr<const Snapshot> snapshot = state_->Current();
  const std::string key = IndexPath(path);
  for (const auto& unit : snapshot->units)
    if (unit->source.path == key) return unit->symbols;
  return nullptr;
}

std::vector<std::string> SymbolIndex::Problems() const {
  return state_->Current()->problems;
}

}  // namespace veltrane::symbols
