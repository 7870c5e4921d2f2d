// Reading a 4 MB editor buffer through GetIDEBuffer into a line list, against reading the same
// file from disk into a line list.
//
// File: Free Pascal 3.2.2, package rtl-unicode, src/inc/cp950.pas (4.2 MB, 77,649 lines).

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "memhost/MemoryHost.h"
#include "idebuffer/UIDEBuffer.h"
#include "platform/SourceText.h"

namespace veltrane {
namespace {

const char* const kPath = "/usr/share/fpcsrc/3.2.2/packages/rtl-unicode/src/inc/cp950.pas";

void SetBytes(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_GetIDEBuffer(benchmark::State& state) {
  MemoryHost host;
  if (const Status opened = host.OpenFromDisk(kPath); !opened) {
    state.SkipWithError(opened.error().message.c_str());
    return;
  }
  host.Install();
  InitializeUIDEBuffer();
  for (auto _ : state) {
    LineList lines = GetIDEBuffer();
    benchmark::DoNotOptimize(lines.data());
  }
  FinalizeUIDEBuffer();
  SetBytes(state, host.Buffer(kPath)->size());
}
BENCHMARK(BM_GetIDEBuffer)->Unit(benchmark::kMillisecond);

void BM_ReadSourceLines(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    const Result<LineList> lines = ReadSourceLines(kPath);
    if (!lines) {
      state.SkipWithError(lines.error().message.c_str());
      return;
    }
    bytes = 0;
    for (const auto& line : *lines) bytes += line.size() + 1;
    benchmark::DoNotOptimize(lines->data());
  }
  SetBytes(state, bytes);
}
BENCHMARK(BM_ReadSourceLines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrane
