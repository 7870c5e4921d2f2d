// Resolving the used units of a large unit with the Free Pascal sources as the VCL source tree:
// the directory walk and the index a show builds once, and the cost of each name after that,
// against the plain search on disk.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "browser/UnitFiles.h"
#include "idebuffer/UIDEBuffer.h"
#include "navigator/FVeltrane.h"
#include "parser/UVeltraneParser.h"
#include "settings/FVeltraneOptions.h"
#include "testing/AddinWorld.h"
#include "testing/Files.h"
#include "testing/FpcCorpus.h"

namespace {

using namespace veltrane;
using Clock = std::chrono::steady_clock;

constexpr const char* kPasResolver = "packages/fcl-passrc/src/pasresolver.pp";

void CollectUsedUnits(OutlineNode* node, std::vector<OutlineNode*>& units) {
  for (; node; node = node->GetNextSibling()) {
    if (node->Data() == -7) units.push_back(node);
    CollectUsedUnits(node->GetFirstChild(), units);
  }
}

// The navigator in a memory host, with the corpus as its VCL source; the used-unit nodes of
// pasresolver.pp as the parser makes them.
class World {
 public:
  World() {
    InitializeUIDEBuffer();
    form_ = std::make_unique<TVeltraneForm>();
    vclPath = corpus::kRoot;
    localLibPath.clear();
    ParseLines(SplitLines(support::ReadFile(corpus::Path(kPasResolver))), nullptr, outline_,
               DefaultParserSettings());
    CollectUsedUnits(outline_.GetFirstNode(), units_);
  }
  ~World() {
    form_.reset();
    FinalizeUIDEBuffer();
  }
  TVeltraneForm& Form() { return *form_; }
  const std::vector<OutlineNode*>& Units() const { return units_; }

 private:
  support::AddinWorld world_;
  std::unique_ptr<TVeltraneForm> form_;
  OutlineTree outline_;
  std::vector<OutlineNode*> units_;
};

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// A fresh show, then every used unit: the first FindUsesFile walks the VCL source tree and
// builds the index from what the walk read; the names after it are lookups.
void BM_FindUsesFile_fpc(benchmark::State& state) {
  World world;
  TVeltraneForm& form = world.Form();
  const std::vector<OutlineNode*>& units = world.Units();
  if (units.size() < 2) state.SkipWithError("too few used units");
  double build = 0, names = 0;
  std::size_t found = 0;
  for (auto _ : state) {
    state.PauseTiming();
    form.FormShow(nullptr);
    state.ResumeTiming();
    const Clock::time_point t0 = Clock::now();
    benchmark::DoNotOptimize(form.FindUsesFile(units.front()));
    const Clock::time_point t1 = Clock::now();
    found = 0;
    for (std::size_t k = 1; k < units.size(); ++k) {
      const std::string file = form.FindUsesFile(units[k]);
      found += file.find('/') != std::string::npos;
      benchmark::DoNotOptimize(file);
    }
    const Clock::time_point t2 = Clock::now();
    build += Milliseconds(t1 - t0);
    names += Milliseconds(t2 - t1) * 1000.0 / static_cast<double>(units.size() - 1);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["build_ms"] = build / n;
  state.counters["per_name_us"] = names / n;
  state.counters["names"] = static_cast<double>(units.size());
  state.counters["found"] = static_cast<double>(found);
  const std::string& vclDirs = form.FUnitSearch.VclDirs();
  state.counters["dirs"] = static_cast<double>(std::count(vclDirs.begin(), vclDirs.end(), ';') + 1);
}
BENCHMARK(BM_FindUsesFile_fpc)->Unit(benchmark::kMillisecond);

// The walk alone, the part of the build that the index does not do.
void BM_FindUsesFile_fpc_dirTreeOnly(benchmark::State& state) {
  for (auto _ : state) {
    DirectoryListings listings;
    benchmark::DoNotOptimize(GetDirTree(corpus::kRoot, &listings));
  }
}
BENCHMARK(BM_FindUsesFile_fpc_dirTreeOnly)->Unit(benchmark::kMillisecond);

// Every used unit again within the same show: the index's lookups alone.
void BM_FindUsesFile_fpc_sameShow(benchmark::State& state) {
  World world;
  TVeltraneForm& form = world.Form();
  const std::vector<OutlineNode*>& units = world.Units();
  form.FormShow(nullptr);
  benchmark::DoNotOptimize(form.FindUsesFile(units.front()));
  for (auto _ : state) {
    for (const OutlineNode* unit : units) benchmark::DoNotOptimize(form.FindUsesFile(unit));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(units.size()));
}
BENCHMARK(BM_FindUsesFile_fpc_sameShow)->Unit(benchmark::kMicrosecond);

// The same names searched on disk along the same list, one directory at a time.
void BM_FindUsesFile_fpc_onDisk(benchmark::State& state) {
  World world;
  TVeltraneForm& form = world.Form();
  const std::vector<OutlineNode*>& units = world.Units();
  form.FormShow(nullptr);
  benchmark::DoNotOptimize(form.FindUsesFile(units.front()));
  const std::string list = ".;" + GetLibrarySearchPath() + ";" + form.FUnitSearch.LocalDirs() +
                           ";" + form.FUnitSearch.VclDirs();
  for (auto _ : state) {
    for (const OutlineNode* unit : units)
      benchmark::DoNotOptimize(FindUnitFile(unit->Caption(), list));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(units.size()));
}
BENCHMARK(BM_FindUsesFile_fpc_onDisk)->Unit(benchmark::kMillisecond);

}  // namespace
