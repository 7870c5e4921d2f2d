// The lexer and the declaration scanner on the largest unit and on the whole corpus, beside
// ParseLines (ParserBench.cpp) on the same files.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/SourceText.h"
#include "symbols/Lexer.h"
#include "symbols/ScanDeclarations.h"
#include "testing/FpcCorpus.h"

namespace {

using namespace veltrane;

// Ends the process with status 1 when a file can't be read, so no benchmark reports figures over
// missing input.
std::string Load(const std::string& path) {
  Result<std::string> text = ReadSourceFile(path);
  if (!text) {
    std::fprintf(stderr, "cannot read %s\n", text.error().message.c_str());
    std::exit(1);
  }
  return std::move(*text);
}

// The static is filled on the first call, which both benchmarks make ahead of their timed loop, so
// disk reading stays out of the measurement.
const std::string& Sharepoint() {
  static const std::string text = Load(corpus::Path("packages/odata/src/sharepoint.pp"));
  return text;
}

void BM_Lex_sharepoint(benchmark::State& state) {
  const std::string& text = Sharepoint();
  std::size_t tokens = 0;
  for (auto _ : state) {
    symbols::Lexer lexer(text);
    // Reset on each pass so that the counter reports one pass's tokens, not their sum over the
    // iterations. The kEnd token ends the loop uncounted.
    tokens = 0;
    for (symbols::Token t = lexer.Next(); t.kind != symbols::TokenKind::kEnd; t = lexer.Next())
      ++tokens;
    benchmark::DoNotOptimize(tokens);
  }
  // The library expects the total over all iterations: 10 passes over 2,000 bytes are reported as
  // 20,000.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["tokens"] = static_cast<double>(tokens);
}

void BM_ScanDeclarations_sharepoint(benchmark::State& state) {
  const std::string& text = Sharepoint();
  std::size_t declarations = 0;
  for (auto _ : state) {
    const symbols::FileSymbols file = symbols::ScanDeclarations(text, "sharepoint.pp");
    declarations = file.symbols.size();
    // Makes the count observable, so that the optimizer can't discard the scan that produced it.
    benchmark::DoNotOptimize(declarations);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["declarations"] = static_cast<double>(declarations);
}

// Every file on its own, includes not followed: the scanner's own speed over varied code.
void BM_ScanDeclarations_corpus(benchmark::State& state) {
  // The library may call this function several times while it settles the iteration count; the
  // static keeps the corpus from being loaded again each time.
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> all;
    for (const std::string& file : corpus::PascalFiles()) all.push_back(Load(file));
    return all;
  }();
  std::size_t bytes = 0;
  for (const std::string& text : texts) bytes += text.size();
  for (auto _ : state) {
    for (const std::string& text : texts)
      benchmark::DoNotOptimize(symbols::ScanDeclarations(text, "corpus.pas").symbols.size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["files"] = static_cast<double>(texts.size());
}

BENCHMARK(BM_Lex_sharepoint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanDeclarations_sharepoint)->Unit(benchmark::kMillisecond);
// One iteration scans the whole corpus, so the three-second minimum gives more passes to average
// over.
BENCHMARK(BM_ScanDeclarations_corpus)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
