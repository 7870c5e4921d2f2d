// The scope resolver over the Free Pascal rtl and packages and the Lazarus sources, their files
// scanned once (as the index holds them) before the timing: definitions from contnrs.pp into
// SysUtils and Classes and from the LCL's forms.pp, hover, completion at a prefix in a method
// body, every name of a unit, the lookups' memory, and the references of methods and of a
// routine used across the trees.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Parallel.h"
#include "platform/TargetDirectories.h"
#include "symbols/ScopeResolver.h"
#include "symbols/SymbolText.h"
#include "testing/DiskUnits.h"
#include "testing/FpcCorpus.h"

namespace {

using namespace veltrane;
using symbols::DeclarationRef;

// Measures single queries and whole-corpus passes of one resolver over one set of units, both held
// in a world that the benchmarks share through TheWorld(). The first benchmark to ask for it pays
// for the scan, outside its timed loop. Each query benchmark first turns a piece of source text
// into an offset, or a unit and full name into a declaration, and then repeats the same query.
// What the last iteration found goes into the counters, so a query that stops finding its target
// shows there and not only as a faster time.
struct World {
  testing::DiskUnits units{{corpus::Path("rtl"), corpus::Path("packages"), corpus::kLazarusRoot}};
  // Built from units, so it has to stay declared after it: members are initialized in the order of
  // declaration.
  symbols::ScopeResolver resolver{units};
  std::vector<std::string> paths;  // the units of the running system's targets
  std::string contnrs = corpus::Path("packages/fcl-base/src/contnrs.pp");
  std::string forms = std::string(corpus::kLazarusRoot) + "/lcl/forms.pp";

  // Each file is judged against the root of its own source tree, Lazarus or Free Pascal, and those
  // in directories of other targets are left out of paths. The scan calls SymbolsOf from several
  // threads at once, each with a different path.
  World() {
    for (const std::string& path : units.Files()) {
      const bool lazarus = path.starts_with(corpus::kLazarusRoot);
      const std::string root = lazarus ? corpus::kLazarusRoot : corpus::kRoot;
      if (!IsOtherTargetDirectory(ExtractFilePath(path), root)) paths.push_back(path);
    }
    // Scanned before the timing, on all cores, as the index has them.
    ParallelFor(paths.size(), CoreCount(), [&](std::size_t k) { units.SymbolsOf(paths[k]); });
  }

  // The offset just behind the first place where what occurs, matched exactly, line breaks and
  // indentation included. With a match at 1000, "Result:=TComp" (13 characters) gives 1013, which
  // is inside the name if more letters follow. A file without text or without a match ends the
  // program, since no query could be timed.
  std::uint32_t After(const std::string& path, std::string_view what) {
    const auto text = units.TextOf(path);
    const auto at = text ? text->find(what) : std::string::npos;
    if (at == std::string::npos) {
      std::fprintf(stderr, "no \"%.*s\" in %s\n", static_cast<int>(what.size()), what.data(),
                   path.c_str());
      std::exit(1);
    }
    return static_cast<std::uint32_t>(at + what.size());
  }

  // A unit name can stand for several files; the first file, and in it the first symbol, with
  // exactly this full name wins, so later overloads are not considered. The index in the result is
  // the symbol's position in that file's list. A file without symbols is passed over by the loop's
  // condition.
  DeclarationRef Declared(std::string_view unit, std::string_view fullName) {
    const auto files = units.UnitFiles(unit);
    for (const std::string& path : files) {
      const auto symbols = units.SymbolsOf(path);
      for (std::size_t i = 0; symbols && i < symbols->symbols.size(); ++i) {
        if (symbols::FullNameOf(*symbols, i) == fullName)
          return DeclarationRef{path, static_cast<std::uint32_t>(i)};
      }
    }
    std::fprintf(stderr, "no %.*s\n", static_cast<int>(fullName.size()), fullName.data());
    std::exit(1);
  }
};

World& TheWorld() {
  // Made once, however often the library calls a benchmark again to settle its iteration count,
  // and not at all when the filter picks none of these benchmarks.
  static World world;
  return world;
}

void Definition(benchmark::State& state, const std::string& path, std::string_view before) {
  World& w = TheWorld();
  const std::uint32_t offset = w.After(path, before);
  std::size_t found = 0;
  for (auto _ : state) {
    found = w.resolver.Resolve(path, offset).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = static_cast<double>(found);
}

void BM_Definition_contnrsIntoSysUtils(benchmark::State& state) {
  // The line before the call is part of the text, to pick a call that follows an inherited
  // statement. The offset falls after "FreeAnd", in the middle of FreeAndNil, so the resolver has
  // to take in the whole name around it.
  Definition(state, TheWorld().contnrs, "inherited;\n  FreeAnd");
}

void BM_Definition_contnrsCastIntoClasses(benchmark::State& state) {
  Definition(state, TheWorld().contnrs, "Result:=TComp");
}

void BM_Definition_lazarusFormsAncestor(benchmark::State& state) {
  Definition(state, TheWorld().forms, "class(TScrollingWin");
}

void BM_Hover_contnrsFreeAndNil(benchmark::State& state) {
  World& w = TheWorld();
  const std::uint32_t offset = w.After(w.contnrs, "inherited;\n  FreeAnd");
  std::size_t length = 0;
  for (auto _ : state) {
    const auto found = w.resolver.Resolve(w.contnrs, offset);
    // SkipWithError does not leave the loop by itself; without the break, front() would be called
    // on an empty result.
    if (found.empty()) {
      state.SkipWithError("FreeAndNil not resolved");
      break;
    }
    const auto hover = w.resolver.Hover(found.front());
    length = hover ? hover->heading.size() + hover->comment.size() : 0;
    benchmark::DoNotOptimize(length);
  }
  state.counters["chars"] = static_cast<double>(length);
}

void BM_Completion_contnrsMethodBody(benchmark::State& state) {
  World& w = TheWorld();
  const std::uint32_t offset = w.After(w.contnrs, "FreeAndNil(FN");
  std::size_t found = 0;
  for (auto _ : state) {
    found = w.resolver.Completions(w.contnrs, offset).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = static_cast<double>(found);
}

void BM_Completion_contnrsEmptyPrefix(benchmark::State& state) {
  World& w = TheWorld();
  const std::uint32_t offset = w.After(w.contnrs, "inherited;\n  ");
  std::size_t found = 0;
  for (auto _ : state) {
    // Only indentation stands before the offset, so no prefix narrows the list; the limit of
    // 100000 is passed to keep the default one from cutting it short.
    found = w.resolver.Completions(w.contnrs, offset, 100000).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = static_cast<double>(found);
}

void ResolveNames(benchmark::State& state, const std::string& path) {
  World& w = TheWorld();
  std::size_t names = 0, resolved = 0;
  for (auto _ : state) {
    const auto all = w.resolver.ResolveNames(path);
    names = all.size();
    resolved = static_cast<std::size_t>(std::count_if(
        all.begin(), all.end(), [](const auto& n) { return !n.declarations.empty(); }));
    benchmark::DoNotOptimize(resolved);
  }
  state.counters["names"] = static_cast<double>(names);
  state.counters["resolved"] = static_cast<double>(resolved);
  // As a rate this would be names per second; inverted, it is seconds per name, which the console
  // prints with a prefix such as u. For 10,000 names, 5 iterations and 0.1 s, that is 0.1 / 50,000
  // = 2 us.
  state.counters["perName_us"] =
      benchmark::Counter(static_cast<double>(names) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ResolveNames_contnrs(benchmark::State& state) {
  ResolveNames(state, TheWorld().contnrs);
}

void BM_ResolveNames_lazarusForms(benchmark::State& state) {
  ResolveNames(state, TheWorld().forms);
}

// What the resolver's name lookups cost in memory: built for every file of the corpus at once
// (the resolver keeps 512 of them), beside the scanned declarations they are built over.
void BM_LookupMemory_allFiles(benchmark::State& state) {
  World& w = TheWorld();
  std::size_t bytes = 0, files = 0, symbols = 0;
  for (auto _ : state) {
    std::vector<std::shared_ptr<const symbols::SymbolLookup>> lookups;
    lookups.reserve(w.paths.size());
    // Taken after the reserve, so the vector's own storage stays out of the difference, which is
    // then what the lookups added to the heap.
    const std::size_t before = mallinfo2().uordblks;
    for (const std::string& path : w.paths) {
      if (auto file = w.units.SymbolsOf(path)) {
        // Counted before the next line moves file away.
        symbols += file->symbols.size();
        lookups.push_back(std::make_shared<const symbols::SymbolLookup>(std::move(file)));
      }
    }
    bytes = mallinfo2().uordblks - before;
    files = lookups.size();
  }
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["files"] = static_cast<double>(files);
  // symbols adds up over the iterations while bytes holds the last one alone, so this quotient
  // relies on the single iteration set at the registration.
  state.counters["bytesPerSymbol"] = static_cast<double>(bytes) / static_cast<double>(symbols);
}

void References(benchmark::State& state, std::string_view unit, std::string_view fullName) {
  World& w = TheWorld();
  const DeclarationRef ref = w.Declared(unit, fullName);
  std::size_t found = 0;
  for (auto _ : state) {
    found = w.resolver.Occurrences(w.paths, ref).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = static_cast<double>(found);
  // The number of files handed to the search, not of those with an occurrence.
  state.counters["files"] = static_cast<double>(w.paths.size());
}

void BM_References_TStringsIndexOfName(benchmark::State& state) {
  References(state, "Classes", "TStrings.IndexOfName");
}

void BM_References_FreeAndNil(benchmark::State& state) {
  References(state, "SysUtils", "FreeAndNil");
}

// A name one file writes: what reading every file costs when nearly all are passed over.
void BM_References_TCustomBucketListBucketFor(benchmark::State& state) {
  References(state, "contnrs", "TCustomBucketList.BucketFor");
}

void BM_References_TControlInvalidate(benchmark::State& state) {
  References(state, "Controls", "TControl.Invalidate");
}

}  // namespace

BENCHMARK(BM_Definition_contnrsIntoSysUtils)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Definition_contnrsCastIntoClasses)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Definition_lazarusFormsAncestor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Hover_contnrsFreeAndNil)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Completion_contnrsMethodBody)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Completion_contnrsEmptyPrefix)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResolveNames_contnrs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResolveNames_lazarusForms)->Unit(benchmark::kMillisecond);
// One iteration, as the result is a size and not a time; more would also skew bytesPerSymbol.
BENCHMARK(BM_LookupMemory_allFiles)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_References_TStringsIndexOfName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_References_FreeAndNil)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_References_TControlInvalidate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_References_TCustomBucketListBucketFor)->Unit(benchmark::kMillisecond);
