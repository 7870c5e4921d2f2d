// The scope resolver over the Free Pascal rtl and packages, their files scanned once (as the
// index holds them) before the timing: a definition from contnrs.pp into SysUtils and Classes,
// hover, completion at a prefix in a method body, and the references of a method and of a
// routine used across the packages.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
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

struct World {
  testing::DiskUnits units{{corpus::Path("rtl"), corpus::Path("packages")}};
  symbols::ScopeResolver resolver{units};
  std::vector<std::string> paths;  // the units of the running system's targets
  std::string contnrs = corpus::Path("packages/fcl-base/src/contnrs.pp");

  World() {
    for (const std::string& path : units.Files()) {
      if (!IsOtherTargetDirectory(ExtractFilePath(path), corpus::kRoot)) paths.push_back(path);
    }
    // Scanned before the timing, on all cores, as the index has them.
    ParallelFor(paths.size(), CoreCount(), [&](std::size_t k) { units.SymbolsOf(paths[k]); });
  }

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
  static World world;
  return world;
}

void BM_Definition_contnrsIntoSysUtils(benchmark::State& state) {
  World& w = TheWorld();
  const std::uint32_t offset = w.After(w.contnrs, "inherited;\n  FreeAnd");
  std::size_t found = 0;
  for (auto _ : state) {
    found = w.resolver.Resolve(w.contnrs, offset).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = static_cast<double>(found);
}

void BM_Definition_contnrsCastIntoClasses(benchmark::State& state) {
  World& w = TheWorld();
  const std::uint32_t offset = w.After(w.contnrs, "Result:=TComp");
  std::size_t found = 0;
  for (auto _ : state) {
    found = w.resolver.Resolve(w.contnrs, offset).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = static_cast<double>(found);
}

void BM_Hover_contnrsFreeAndNil(benchmark::State& state) {
  World& w = TheWorld();
  const std::uint32_t offset = w.After(w.contnrs, "inherited;\n  FreeAnd");
  std::size_t length = 0;
  for (auto _ : state) {
    const auto found = w.resolver.Resolve(w.contnrs, offset);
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
    found = w.resolver.Completions(w.contnrs, offset, 100000).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = static_cast<double>(found);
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
  state.counters["files"] = static_cast<double>(w.paths.size());
}

void BM_References_TStringsIndexOfName(benchmark::State& state) {
  References(state, "Classes", "TStrings.IndexOfName");
}

void BM_References_FreeAndNil(benchmark::State& state) {
  References(state, "SysUtils", "FreeAndNil");
}

}  // namespace

BENCHMARK(BM_Definition_contnrsIntoSysUtils)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Definition_contnrsCastIntoClasses)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Hover_contnrsFreeAndNil)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Completion_contnrsMethodBody)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Completion_contnrsEmptyPrefix)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_References_TStringsIndexOfName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_References_FreeAndNil)->Unit(benchmark::kMillisecond);
