// ParseLines from a line list to a finished tree, on the largest units, the whole corpus and a
// strange file.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "parser/UVeltraneParser.h"
#include "platform/SourceText.h"
#include "testing/FpcCorpus.h"

namespace {

using namespace veltrane;

// Input is read and split into lines before the timed loop, and each iteration parses those same
// lines into a tree made for it. The figures therefore hold the parse and the making and freeing
// of the tree, but no reading or splitting. After the loop the bytes processed are set to the
// iterations times the size of the text, which yields the throughput.
const DefaultParserSettings kDefaults;

struct Source {
  LineList lines;
  std::size_t bytes = 0;
};

// Ends the program when the file cannot be read, so a missing file never shows as a fast parse.
// bytes is the size of the whole text as read, line ends included.
Source Load(const std::string& path) {
  const Result<std::string> text = ReadSourceFile(path);
  if (!text) {
    std::fprintf(stderr, "cannot read %s\n", text.error().message.c_str());
    std::exit(1);
  }
  return {SplitLines(*text), text->size()};
}

void ParseOne(benchmark::State& state, const char* relative) {
  const Source source = Load(corpus::Path(relative));
  for (auto _ : state) {
    OutlineTree tree;
    CollectList collect;
    ParseLines(source.lines, nullptr, tree, kDefaults, &collect);
    benchmark::DoNotOptimize(tree.RootCount());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.bytes));
  state.counters["lines"] = static_cast<double>(source.lines.size());
}

void BM_ParseLines_sharepoint(benchmark::State& state) {
  ParseOne(state, "packages/odata/src/sharepoint.pp");
}
void BM_ParseLines_pasresolver(benchmark::State& state) {
  ParseOne(state, "packages/fcl-passrc/src/pasresolver.pp");
}

void BM_ParseLines_corpus(benchmark::State& state) {
  // Static because the library may call this function several times while it settles the iteration
  // count; the files are read in the first call only.
  static const std::vector<Source> sources = [] {
    std::vector<Source> all;
    for (const std::string& file : corpus::PascalFiles()) all.push_back(Load(file));
    return all;
  }();
  std::size_t bytes = 0;
  for (const Source& s : sources) bytes += s.bytes;
  for (auto _ : state) {
    for (const Source& s : sources) {
      OutlineTree tree;
      CollectList collect;
      ParseLines(s.lines, nullptr, tree, kDefaults, &collect);
      benchmark::DoNotOptimize(tree.RootCount());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["files"] = static_cast<double>(sources.size());
}

// A strange file: every line opens a uses clause and none reaches a ";", so each clause runs
// over all the lines after it.
void BM_ParseLines_unterminatedUses(benchmark::State& state) {
  const LineList lines(100000, "uses (*");
  for (auto _ : state) {
    OutlineTree tree;
    ParseLines(lines, nullptr, tree, kDefaults);
    benchmark::DoNotOptimize(tree.Root(1)->Count());
  }
  // Each line has 7 characters, counted as 8 with its line end: 100,000 lines make 800,000 bytes
  // an iteration.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * lines.size() * 8));
  state.counters["lines"] = static_cast<double>(lines.size());
}

BENCHMARK(BM_ParseLines_sharepoint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseLines_pasresolver)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseLines_unterminatedUses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseLines_corpus)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
