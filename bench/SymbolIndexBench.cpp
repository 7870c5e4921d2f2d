// The index of every declaration over the Free Pascal and Lazarus sources: building it on all
// cores (the files in the page cache), a changed file swapped in, a find per keystroke, and the
// memory the built index holds.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/SourceText.h"
#include "symbols/SymbolIndex.h"
#include "testing/FpcCorpus.h"

namespace {

using namespace veltrane;
using symbols::IndexRoots;
using symbols::SymbolIndex;

IndexRoots FpcAndLazarus() {
  return {{corpus::kRoot, corpus::kLazarusRoot}, {}, {}};
}

std::unique_ptr<SymbolIndex> Built(IndexRoots roots) {
  auto index = std::make_unique<SymbolIndex>();
  index->SetRoots(std::move(roots));
  index->StartBuild();
  index->WaitUntilBuilt();
  return index;
}

SymbolIndex& FpcLazarusIndex() {
  static const std::unique_ptr<SymbolIndex> index = Built(FpcAndLazarus());
  return *index;
}

SymbolIndex& FpcIndex() {
  static const std::unique_ptr<SymbolIndex> index = Built({{corpus::kRoot}, {}, {}});
  return *index;
}

// Bytes the allocator has handed out and not had back.
double HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

// The process's resident bytes.
double Resident() {
  long pages = 0;
  long resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

void BM_IndexBuild_fpcLazarus(benchmark::State& state) {
  Built(FpcAndLazarus());  // the files into the page cache
  for (auto _ : state) {
    std::unique_ptr<SymbolIndex> index = Built(FpcAndLazarus());
    state.PauseTiming();
    index.reset();
    state.ResumeTiming();
  }
}

// The editor's text of a large unit changes: it is rescanned and replaces the old one.
void BM_IndexUpdate_oneFile(benchmark::State& state) {
  SymbolIndex& index = FpcLazarusIndex();
  const std::string path = corpus::Path("packages/fcl-base/src/inifiles.pp");
  Result<std::string> text = ReadSourceFile(path);
  if (!text) {
    state.SkipWithError(text.error().message.c_str());
    return;
  }
  const std::string edited[2] = {*text + "\n", *text};
  std::size_t k = 0;
  for (auto _ : state) index.SetBuffer(path, edited[k++ % 2]);
  index.ForgetBuffer(path);
  state.counters["bytes"] = static_cast<double>(text->size());
}

// The navigator's next show: the roots walked again and every file's size and time compared,
// nothing changed.
void BM_IndexRefresh_fpcLazarusUnchanged(benchmark::State& state) {
  SymbolIndex& index = FpcLazarusIndex();
  for (auto _ : state) {
    index.Refresh();
    index.WaitUntilBuilt();
  }
}

// One keystroke of a growing name: the query is the first range(1) characters of name
// range(0). "IntToStr" soon matches few names by prefix or substring, and the subsequences are
// looked for in every name.
void BM_FindEverywhereKeystroke_fpc(benchmark::State& state) {
  static const char* const kNames[] = {"TStringList", "IntToStr"};
  SymbolIndex& index = FpcIndex();
  const std::string query = std::string(kNames[state.range(0)]).substr(0, state.range(1));
  std::size_t hits = 0;
  for (auto _ : state) {
    hits = index.Find(query, 500).size();
    benchmark::DoNotOptimize(hits);
  }
  state.SetLabel(query);
  state.counters["hits"] = static_cast<double>(hits);
}

// What the built index holds, once what the build needed for itself is gone: the heap in use,
// and the resident memory (which also counts what the allocator keeps for later). Run it on
// its own (--benchmark_filter=Memory): other benchmarks' indexes would be counted before.
void BM_IndexMemory_fpcLazarus(benchmark::State& state) {
  double heap = 0;
  double resident = 0;
  for (auto _ : state) {
    const double heapBefore = HeapInUse();
    const double residentBefore = Resident();
    std::unique_ptr<SymbolIndex> index = Built(FpcAndLazarus());
    heap = HeapInUse() - heapBefore;
    resident = Resident() - residentBefore;
    state.PauseTiming();
    index.reset();
    state.ResumeTiming();
  }
  state.counters["heap_MB"] = heap / (1 << 20);
  state.counters["rss_MB"] = resident / (1 << 20);
}

// The build's work is on other threads: the wall clock is what counts.
BENCHMARK(BM_IndexBuild_fpcLazarus)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_IndexUpdate_oneFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexRefresh_fpcLazarusUnchanged)->Unit(benchmark::kMillisecond)->UseRealTime();
// A find shares its work among the cores: the wall clock is what counts.
BENCHMARK(BM_FindEverywhereKeystroke_fpc)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ArgsProduct({{0}, {1, 2, 3, 4, 5, 8, 11}})
    ->ArgsProduct({{1}, {3, 4, 5, 6, 8}});
BENCHMARK(BM_IndexMemory_fpcLazarus)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
