// The index of every declaration over the Free Pascal and Lazarus sources: building it on all
// cores (the files in the page cache), a changed file swapped in, a find per keystroke, and the
// memory the built index holds.

#include <benchmark/benchmark.h>
#include <malloc.h>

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

// One keystroke of a growing name: the query is the first range(0) characters of it.
void BM_IndexFindKeystroke_fpc(benchmark::State& state) {
  SymbolIndex& index = FpcIndex();
  const std::string query = std::string("TStringList").substr(0, state.range(0));
  std::size_t hits = 0;
  for (auto _ : state) {
    hits = index.Find(query, 500).size();
    benchmark::DoNotOptimize(hits);
  }
  state.SetLabel(query);
  state.counters["hits"] = static_cast<double>(hits);
}

// What the built index holds, once what the build needed for itself is gone.
void BM_IndexMemory_fpcLazarus(benchmark::State& state) {
  double bytes = 0;
  for (auto _ : state) {
    const double before = HeapInUse();
    std::unique_ptr<SymbolIndex> index = Built(FpcAndLazarus());
    bytes = HeapInUse() - before;
    state.PauseTiming();
    index.reset();
    state.ResumeTiming();
  }
  state.counters["heap_MB"] = bytes / (1 << 20);
}

BENCHMARK(BM_IndexBuild_fpcLazarus)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_IndexUpdate_oneFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexFindKeystroke_fpc)->Unit(benchmark::kMillisecond)->DenseRange(1, 5)->Arg(8)->Arg(11);
BENCHMARK(BM_IndexMemory_fpcLazarus)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
