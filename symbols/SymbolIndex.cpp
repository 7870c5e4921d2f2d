#include "symbols/SymbolIndex.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>
#include <new>
#include <set>
#include <system_error>
#include <thread>

#include "platform/Parallel.h"
#include "symbols/IndexIncludes.h"
#include "symbols/IndexSnapshot.h"
#include "symbols/IndexSources.h"
#include "symbols/IndexTexts.h"
#include "symbols/ScanDeclarations.h"
#include "symbols/SnapshotEditor.h"

namespace veltrane::symbols {

namespace {

// How many units a build's thread gathers before it makes them a shard and shows it: each
// thread makes several, few enough in all that a query's look at each stays cheap.
std::size_t ShardUnits(std::size_t units, unsigned threads) {
  return std::clamp<std::size_t>(units / (4 * std::size_t{threads}) + 1, 16, 512);
}

// What the allocator keeps of freed memory, handed back to the system.
void ReleaseFreeMemory() {
#if defined(__GLIBC__)
  ::malloc_trim(0);
#endif
}

struct Scanned {
  std::shared_ptr<const IndexedUnit> unit;
  std::shared_ptr<const FileSymbols> symbols;
};

// Scans one unit, a large text in its turn; "PATH: why" into problem when it cannot be read.
// Nothing when stop is set while it waits for its turn.
Scanned Scan(const IndexedSource& source, const IncludeCatalog& catalog, IndexTexts& texts,
             bool keepSymbols, LargeTextTurns& turns, const std::atomic<bool>* stop,
             std::string& problem) {
  try {
    Result<StampedText> text = texts.Read(source.path);
    if (!text) {
      problem = text.error().message;
      return {};
    }
    const LargeTextTurns::Turn turn =
        turns.Take(text->text->size(), [stop] { return stop && stop->load(); });
    if (stop && stop->load()) return {};
    // A full scan, for SymbolsOf, takes no shortcuts.
    IndexIncludes includes(catalog, texts,
                           keepSymbols ? IncludeShortcuts{} : IncludeShortcuts{true, true});
    auto symbols =
        std::make_shared<const FileSymbols>(ScanDeclarations(*text->text, source.path, &includes));
    std::vector<std::pair<std::string, FileStamp>> read;
    read.reserve(includes.read().size() + 1);
    read.emplace_back(source.path, text->stamp);
    for (auto& include : includes.read()) read.push_back(std::move(include));
    Scanned scanned;
    IndexedUnit unit = MakeIndexedUnit(*symbols, source, std::move(read));
    unit.usedCatalog = includes.usedCatalog();
    scanned.unit = std::make_shared<const IndexedUnit>(std::move(unit));
    if (keepSymbols) scanned.symbols = std::move(symbols);
    return scanned;
  } catch (const std::bad_alloc&) {
    problem = source.path + ": out of memory while indexing it";
    return {};
  }
}

// Whether each file the unit read still has the text it read: the disk's stamps are asked only
// when withDisk.
bool ReadsAsBefore(const IndexedUnit& unit, const Buffers& buffers, bool withDisk) {
  for (const auto& [path, stamp] : unit.read) {
    const auto buffer = buffers.find(path);
    if (buffer != buffers.end()) {
      if (stamp.buffer != buffer->second.generation) return false;
    } else if (stamp.buffer != 0 || (withDisk && StampOf(path) != stamp)) {
      return false;
    }
  }
  return true;
}

std::shared_ptr<const std::unordered_map<std::string, std::uint32_t>> SlotsOf(
    const std::vector<IndexedSource>& sources) {
  auto slots = std::make_shared<std::unordered_map<std::string, std::uint32_t>>();
  slots->reserve(sources.size());
  for (std::uint32_t k = 0; k < sources.size(); ++k) slots->emplace(sources[k].path, k);
  return slots;
}

}  // namespace

struct SymbolIndex::State {
  explicit State(LargeTextTurns* given) : turns(given ? *given : ownTurns) {}

  LargeTextTurns ownTurns;
  LargeTextTurns& turns;  // shared with the owner's other large texts, else the index's own

  // Guards the fields below it; held only to read or replace them, never while scanning.
  mutable std::mutex mutex;
  std::condition_variable idle;
  IndexRoots roots;
  std::shared_ptr<const Buffers> buffers = std::make_shared<const Buffers>();
  std::uint64_t generation = 0;
  std::shared_ptr<const IndexSnapshot> snapshot = std::make_shared<const IndexSnapshot>();
  bool started = false;
  bool running = false;

  // One writer at a time makes the next snapshot: the build's threads and the editor's buffers.
  std::mutex writing;
  std::atomic<bool> cancel{false};
  std::atomic<std::size_t> done{0};
  std::atomic<std::size_t> total{0};
  std::thread worker;

  // The full scans that SymbolsOf gave last, for the units they were made for.
  mutable std::mutex cacheMutex;
  mutable std::list<std::pair<std::weak_ptr<const IndexedUnit>, std::shared_ptr<const FileSymbols>>>
      cache;

  std::shared_ptr<const IndexSnapshot> Current() const {
    std::lock_guard lock(mutex);
    return snapshot;
  }
  std::shared_ptr<const Buffers> CurrentBuffers() const {
    std::lock_guard lock(mutex);
    return buffers;
  }
  void Publish(std::shared_ptr<const IndexSnapshot> next) {
    std::lock_guard lock(mutex);
    snapshot = std::move(next);
  }

  void Stop() {
    if (!worker.joinable()) return;
    cancel = true;
    worker.join();
    cancel = false;
  }

  void Start(bool fromScratch) {
    Stop();
    IndexRoots roots;
    {
      std::lock_guard lock(mutex);
      started = true;
      running = true;
      roots = this->roots;
    }
    try {
      worker = std::thread([this, roots, fromScratch] { Run(roots, fromScratch); });
    } catch (const std::system_error&) {
      Run(roots, fromScratch);  // no thread to be had: the caller waits for the index instead
    }
  }

  // A build that fails for want of memory keeps what it had indexed, says so and ends.
  void Run(const IndexRoots& roots, bool fromScratch) {
    try {
      Work(roots, fromScratch);
      // The build's own texts and scans are freed by now, in every thread's part of the heap:
      // handed back, so that the host's memory holds the index and little more.
      ReleaseFreeMemory();
    } catch (const std::exception& e) {
      std::lock_guard write(writing);
      SnapshotEditor editor(*Current());
      editor.next().problems.push_back(std::string("the index could not be made: ") + e.what());
      Publish(editor.Finish());
    }
    std::lock_guard lock(mutex);
    running = false;
    idle.notify_all();
  }

  void Work(const IndexRoots& roots, bool fromScratch) {
    done = 0;
    total = 0;
    IndexSources sources = ListIndexSources(roots);
    auto catalog = std::make_shared<const IncludeCatalog>(sources.includes, sources.units);
    const std::shared_ptr<const Buffers> buffersAtStart = CurrentBuffers();

    // The new sources' slots, with what the previous state holds of them unchanged.
    IndexSnapshot base;
    base.slots = SlotsOf(sources.units);
    base.units.resize(sources.units.size());
    base.places.resize(sources.units.size());
    base.catalog = catalog;
    base.problems = sources.problems;
    std::vector<std::uint32_t> toScan;
    if (fromScratch) {
      for (std::uint32_t k = 0; k < sources.units.size(); ++k) toScan.push_back(k);
      Publish(std::make_shared<const IndexSnapshot>(base));
    } else {
      base = Reuse(*Current(), std::move(base), sources.units, *buffersAtStart, toScan);
    }

    // What a refresh keeps counts as done.
    done = sources.units.size() - toScan.size();
    total = sources.units.size();

    // A build shows each shard as soon as it is made; a refresh shows them all at its end.
    std::mutex pendingMutex;
    SnapshotEditor pending(base);
    const unsigned threads = CoreCount();
    const std::size_t perShard = ShardUnits(toScan.size(), threads);
    IndexTexts texts(buffersAtStart);
    // Each thread takes the next unit as it becomes free, so that a few units with large
    // includes (the run-time library's, one per target) do not hold up the rest.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    const auto take = [&] {
      std::vector<std::shared_ptr<const IndexedUnit>> units;
      std::vector<std::string> problems;
      const auto add = [&] {
        if (units.empty() && problems.empty()) return;
        // Sorting a shard's names takes no lock.
        auto names = units.empty() ? nullptr : std::make_shared<const NameShard>(std::move(units));
        units.clear();
        if (fromScratch) {
          std::lock_guard write(writing);
          SnapshotEditor editor(*Current());
          if (names) editor.AddShard(std::move(names), true);
          auto& all = editor.next().problems;
          all.insert(all.end(), problems.begin(), problems.end());
          Publish(editor.Finish());
        } else {
          std::lock_guard lock(pendingMutex);
          if (names) pending.AddShard(std::move(names));
          auto& all = pending.next().problems;
          all.insert(all.end(), problems.begin(), problems.end());
        }
        problems.clear();
      };
      for (std::size_t k = next++; k < toScan.size() && !cancel && !failed; k = next++) {
        std::string problem;
        Scanned scanned =
            Scan(sources.units[toScan[k]], *catalog, texts, false, turns, &cancel, problem);
        ++done;
        if (scanned.unit) units.push_back(std::move(scanned.unit));
        if (!problem.empty()) problems.push_back(std::move(problem));
        if (units.size() >= perShard) add();
      }
      if (!cancel && !failed) add();
    };
    // A thread that runs out of memory stops the others; what is published stays.
    ParallelFor(threads, threads, [&](std::size_t) {
      try {
        take();
      } catch (const std::bad_alloc&) {
        failed = true;
      }
    });
    if (failed) throw std::bad_alloc();

    {
      std::lock_guard write(writing);
      if (!cancel) {
        SnapshotEditor editor(fromScratch ? *Current() : *pending.Finish());
        DropIncludedOnTheirOwn(editor);
        // Buffers set while this ran win over what it read.
        RescanForBuffers(editor);
        editor.Compact();
        std::sort(editor.next().problems.begin(), editor.next().problems.end());
        Publish(editor.Finish());
      }
    }
  }

  // The previous state's units whose files are unchanged, in base's slots and in their shards;
  // the slots of the others into toScan.
  static IndexSnapshot Reuse(const IndexSnapshot& previous, IndexSnapshot base,
                             const std::vector<IndexedSource>& sources, const Buffers& buffers,
                             std::vector<std::uint32_t>& toScan) {
    std::vector<std::uint8_t> kept(sources.size(), 0);
    const bool otherFiles = !previous.catalog->SameFiles(*base.catalog);
    ParallelFor(sources.size(), CoreCount(), [&](std::size_t k) {
      const IndexedUnit* unit = previous.UnitAt(sources[k].path);
      kept[k] = unit && unit->source == sources[k] && !(otherFiles && unit->usedCatalog) &&
                ReadsAsBefore(*unit, buffers, true);
    });
    // The previous shards, each unit live where it is kept.
    base.shards = previous.shards;
    for (IndexSnapshot::Shard& shard : base.shards)
      shard.live = std::make_shared<const std::vector<std::uint8_t>>(shard.live->size(), 0);
    std::vector<std::shared_ptr<std::vector<std::uint8_t>>> live;
    for (const IndexSnapshot::Shard& shard : base.shards)
      live.push_back(std::const_pointer_cast<std::vector<std::uint8_t>>(shard.live));
    for (std::uint32_t k = 0; k < sources.size(); ++k) {
      if (!kept[k]) {
        toScan.push_back(k);
        continue;
      }
      const std::uint32_t slot = previous.slots->at(sources[k].path);
      base.units[k] = previous.units[slot];
      base.places[k] = previous.places[slot];
      (*live[base.places[k].shard])[base.places[k].unit] = 1;
    }
    return base;
  }

  // An .inc file that a root names on its own is a unit only when no unit includes it.
  static void DropIncludedOnTheirOwn(SnapshotEditor& editor) {
    IndexSnapshot& next = editor.next();
    if (std::none_of(next.units.begin(), next.units.end(),
                     [](const auto& unit) { return unit && unit->source.includeOnItsOwn; }))
      return;
    std::set<std::string_view> included;
    for (const auto& unit : next.units)
      if (unit)
        for (std::size_t k = 1; k < unit->files.size(); ++k) included.insert(unit->files[k]);
    for (std::uint32_t slot = 0; slot < next.units.size(); ++slot) {
      const auto& unit = next.units[slot];
      if (unit && unit->source.includeOnItsOwn && included.count(unit->source.path))
        editor.Remove(slot);
    }
  }

  // With writing held: the units that read a buffer other than today's, or the disk where a
  // buffer is now, scanned again from today's buffers.
  void RescanForBuffers(SnapshotEditor& editor) {
    const std::shared_ptr<const Buffers> now = CurrentBuffers();
    IndexSnapshot& next = editor.next();
    std::vector<std::shared_ptr<const IndexedUnit>> rescanned;
    IndexTexts texts(now);
    for (const auto& unit : next.units) {
      if (!unit || ReadsAsBefore(*unit, *now, false)) continue;
      std::string problem;
      if (Scanned scanned =
              Scan(unit->source, *next.catalog, texts, false, turns, &cancel, problem);
          scanned.unit)
        rescanned.push_back(std::move(scanned.unit));
    }
    editor.AddShard(std::move(rescanned));
  }

  // Rescans, from the buffers as they are now, each indexed unit that read path.
  void RescanReaders(const std::string& path) {
    std::lock_guard write(writing);
    SnapshotEditor editor(*Current());
    std::vector<std::shared_ptr<const IndexedUnit>> rescanned;
    IndexTexts texts(CurrentBuffers());
    for (const auto& unit : editor.next().units) {
      if (!unit || std::none_of(unit->read.begin(), unit->read.end(),
                                [&](const auto& read) { return read.first == path; }))
        continue;
      std::string problem;
      if (Scanned scanned =
              Scan(unit->source, *editor.next().catalog, texts, false, turns, nullptr, problem);
          scanned.unit)
        rescanned.push_back(std::move(scanned.unit));
    }
    if (rescanned.empty()) return;
    editor.AddShard(std::move(rescanned));
    editor.Compact();
    Publish(editor.Finish());
  }

  void SetBufferText(const std::string& path, std::shared_ptr<const std::string> text) {
    {
      std::lock_guard lock(mutex);
      if (!text && !buffers->count(path)) return;
      auto next = std::make_shared<Buffers>(*buffers);
      if (text) {
        (*next)[path] = {std::move(text), ++generation};
      } else {
        next->erase(path);
      }
      buffers = std::move(next);
    }
    RescanReaders(path);
  }

  std::shared_ptr<const FileSymbols> SymbolsOf(const std::string& path) const {
    const std::shared_ptr<const IndexSnapshot> current = Current();
    const auto slot = current->slots->find(path);
    if (slot == current->slots->end() || !current->units[slot->second]) return nullptr;
    const std::shared_ptr<const IndexedUnit>& unit = current->units[slot->second];
    {
      std::lock_guard lock(cacheMutex);
      for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (it->first.lock() != unit) continue;
        cache.splice(cache.begin(), cache, it);
        return it->second;
      }
    }
    // The index keeps no full scans: the unit is scanned again, as it was indexed.
    IndexTexts texts(CurrentBuffers());
    std::string problem;
    Scanned scanned = Scan(unit->source, *current->catalog, texts, true, turns, nullptr, problem);
    if (!scanned.symbols) return nullptr;
    constexpr std::size_t kCached = 16;
    std::lock_guard lock(cacheMutex);
    cache.emplace_front(unit, scanned.symbols);
    if (cache.size() > kCached) cache.pop_back();
    return scanned.symbols;
  }
};

SymbolIndex::SymbolIndex(LargeTextTurns* turns) : state_(std::make_unique<State>(turns)) {}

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
  bool started;
  {
    std::lock_guard lock(state_->mutex);
    started = state_->started;
  }
  state_->Start(!started);
}

void SymbolIndex::SetBuffer(const std::string& path, std::string text) {
  SetBuffer(path, std::make_shared<const std::string>(std::move(text)));
}

void SymbolIndex::SetBuffer(const std::string& path, std::shared_ptr<const std::string> text) {
  if (!text) return;
  state_->SetBufferText(IndexPath(path), std::move(text));
}

void SymbolIndex::ForgetBuffer(const std::string& path) {
  state_->SetBufferText(IndexPath(path), nullptr);
}

std::vector<std::string> SymbolIndex::UnitFiles(std::string_view unitName) const {
  return UnitFilesOf(*state_->Current(), unitName);
}

std::vector<DeclarationHit> SymbolIndex::Find(std::string_view query, std::size_t limit) const {
  return FindIn(*state_->Current(), query, limit);
}

std::shared_ptr<const FileSymbols> SymbolIndex::SymbolsOf(const std::string& path) const {
  return state_->SymbolsOf(IndexPath(path));
}

std::vector<std::string> SymbolIndex::Problems() const {
  return state_->Current()->problems;
}

}  // namespace veltrane::symbols
