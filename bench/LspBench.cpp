// The language server from request to response body: the document symbols of the largest unit
// (the declarations' tree, and the navigator's outline) and its folding ranges, the indexing of
// the whole Free Pascal tree on all cores, and over the Free Pascal and Lazarus trees indexed as
// two workspace folders: a workspace query, a definition, hover, references and completion.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lsp/FileUri.h"
#include "lsp/Framing.h"
#include "lsp/Server.h"
#include "lsp/ServerSettings.h"
#include "platform/SourceText.h"
#include "testing/FpcCorpus.h"

namespace {

using namespace veltrane;
using nlohmann::json;

// A server whose responses land, framed, in one text.
class Session {
 public:
  Session() : server_([this](std::string_view body) { lsp::AppendFrame(body, out_); }) {}

  void Send(const json& message) {
    server_.Handle(message.dump());
    server_.WaitForRequests();
  }
  void Initialize(const std::string& rootUri, json options = json::object()) {
    Send({{"jsonrpc", "2.0"},
          {"id", 0},
          {"method", "initialize"},
          {"params",
           {{"rootUri", rootUri.empty() ? json(nullptr) : json(rootUri)},
            {"initializationOptions", std::move(options)}}}});
    Send({{"jsonrpc", "2.0"}, {"method", "initialized"}, {"params", json::object()}});
    server_.WaitForIndex();
  }
  // Over the folders, as workspace folders.
  void InitializeWorkspace(const std::vector<std::string>& folders) {
    json workspaceFolders = json::array();
    for (const std::string& folder : folders)
      workspaceFolders.push_back({{"uri", lsp::PathToFileUri(folder)}, {"name", folder}});
    Send({{"jsonrpc", "2.0"},
          {"id", 0},
          {"method", "initialize"},
          {"params", {{"workspaceFolders", workspaceFolders}}}});
    Send({{"jsonrpc", "2.0"}, {"method", "initialized"}, {"params", json::object()}});
    server_.WaitForIndex();
  }
  // The request answered, with Out() holding only its answer.
  void Ask(const std::string& request) {
    out_.clear();
    server_.Handle(request);
    server_.WaitForRequests();
  }
  std::string& Out() { return out_; }

 private:
  // Declared before server_, so it is constructed first and destroyed last: the callback given to
  // server_ writes into it.
  std::string out_;
  lsp::Server server_;
};

std::string Request(const char* method, json params) {
  return json({{"jsonrpc", "2.0"}, {"id", 1}, {"method", method}, {"params", std::move(params)}})
      .dump();
}

// A request about sharepoint.pp, open in the server, answered again and again.
void AskAboutSharepoint(benchmark::State& state, const char* method, json options) {
  const std::string path = corpus::Path("packages/odata/src/sharepoint.pp");
  const Result<std::string> read = ReadSourceFile(path);
  if (!read) {
    std::fprintf(stderr, "cannot read %s\n", read.error().message.c_str());
    std::exit(1);
  }
  const std::string& text = *read;
  const std::string uri = lsp::PathToFileUri(path);
  Session session;
  session.Initialize({}, std::move(options));
  session.Send({{"jsonrpc", "2.0"},
                {"method", "textDocument/didOpen"},
                {"params",
                 {{"textDocument",
                   {{"uri", uri}, {"languageId", "pascal"}, {"version", 1}, {"text", text}}}}}});
  const std::string request = Request(method, {{"textDocument", {{"uri", uri}}}});
  for (auto _ : state) {
    session.Ask(request);
    benchmark::DoNotOptimize(session.Out().size());
  }
  state.counters["response_bytes"] = static_cast<double>(session.Out().size());
}

void BM_LspDocumentSymbol_sharepoint(benchmark::State& state) {
  AskAboutSharepoint(state, "textDocument/documentSymbol", json::object());
}

void BM_LspDocumentSymbol_sharepoint_navigator(benchmark::State& state) {
  AskAboutSharepoint(state, "textDocument/documentSymbol", {{"documentSymbols", "navigator"}});
}

void BM_LspFoldingRange_sharepoint(benchmark::State& state) {
  AskAboutSharepoint(state, "textDocument/foldingRange", json::object());
}

// The Free Pascal and Lazarus trees as two workspace folders: their indexing, and workspace
// queries once it is done (one name of a few hits, one of many).
const std::vector<std::string>& Corpora() {
  static const std::vector<std::string> folders = {corpus::kRoot, corpus::kLazarusRoot};
  return folders;
}

void BM_LspIndex_fpcLazarus(benchmark::State& state) {
  for (auto _ : state) {
    Session session;
    session.InitializeWorkspace(Corpora());
  }
}

// One server over both trees for the queries, built once.
Session& IndexedSession() {
  static Session* const session = [] {
    auto* s = new Session;
    s->InitializeWorkspace(Corpora());
    return s;
  }();
  return *session;
}

void BM_LspWorkspaceSymbol_fpcLazarus(benchmark::State& state) {
  Session* const session = &IndexedSession();
  const std::string request =
      Request("workspace/symbol", {{"query", state.range(0) ? "TStringList" : "draw"}});
  for (auto _ : state) {
    session->Ask(request);
    benchmark::DoNotOptimize(session->Out().size());
  }
  state.counters["response_bytes"] = static_cast<double>(session->Out().size());
}

// The position of the end of the first "what" in the file, as the protocol counts it (the files
// asked about are ASCII where it matters).
json PositionAfter(const std::string& path, std::string_view what) {
  const Result<std::string> read = ReadSourceFile(path);
  const std::size_t at = read ? read->find(what) : std::string::npos;
  if (at == std::string::npos) {
    std::fprintf(stderr, "no \"%.*s\" in %s\n", static_cast<int>(what.size()), what.data(),
                 path.c_str());
    std::exit(1);
  }
  const std::size_t end = at + what.size();
  const std::size_t lineStart = read->rfind('\n', end - 1) + 1;
  const auto line =
      std::count(read->begin(), read->begin() + static_cast<std::ptrdiff_t>(end), '\n');
  return {{"textDocument", {{"uri", lsp::PathToFileUri(path)}}},
          {"position", {{"line", line}, {"character", end - lineStart}}}};
}

// A request at a position over the indexed trees; the response must hold a result.
void AtPosition(benchmark::State& state, const char* method, json params) {
  Session& session = IndexedSession();
  const std::string request = Request(method, std::move(params));
  // The first answer reads the files (its time is a counter); the timing is of what a client
  // asks again and again.
  const auto start = std::chrono::steady_clock::now();
  session.Ask(request);
  const std::chrono::duration<double, std::milli> first = std::chrono::steady_clock::now() - start;
  if (session.Out().find("\"result\":null") != std::string::npos ||
      session.Out().find("\"error\"") != std::string::npos) {
    state.SkipWithError(("no answer: " + session.Out().substr(0, 300)).c_str());
    return;
  }
  for (auto _ : state) {
    session.Ask(request);
    benchmark::DoNotOptimize(session.Out().size());
  }
  state.counters["response_bytes"] = static_cast<double>(session.Out().size());
  std::size_t uris = 0;
  for (std::size_t at = 0; (at = session.Out().find("\"uri\":", at)) != std::string::npos; ++at)
    ++uris;
  state.counters["locations"] = static_cast<double>(uris);
  state.counters["first_ms"] = first.count();
}

std::string LazarusPath(const char* relative) {
  return std::string(corpus::kLazarusRoot) + "/" + relative;
}

// From a Lazarus unit into the Free Pascal rtl: TStringList, through the uses of LCL units.
void BM_LspDefinition_fpcLazarus(benchmark::State& state) {
  AtPosition(state, "textDocument/definition",
             PositionAfter(LazarusPath("lcl/filectrl.pp"), "FilterList := TString"));
}

void BM_LspHover(benchmark::State& state) {
  AtPosition(
      state, "textDocument/hover",
      PositionAfter(corpus::Path("packages/fcl-base/src/contnrs.pp"), "inherited;\n  FreeAnd"));
}

// TStrings.IndexOfName, from a call in fcl-xml, over every unit of both trees.
void BM_LspReferences_fpc(benchmark::State& state) {
  json params =
      PositionAfter(corpus::Path("packages/fcl-xml/src/htmlwriter.pp"), "Options.IndexOf");
  params["context"] = {{"includeDeclaration", true}};
  AtPosition(state, "textDocument/references", std::move(params));
}

// A prefix in a method body: the names in scope, ranked.
void BM_LspCompletion(benchmark::State& state) {
  AtPosition(state, "textDocument/completion",
             PositionAfter(corpus::Path("packages/fcl-base/src/contnrs.pp"), "FreeAndNil(FN"));
}

// A prefix in a uses clause: the units of both trees that match it.
void BM_LspCompletion_usesClause(benchmark::State& state) {
  AtPosition(state, "textDocument/completion",
             PositionAfter(LazarusPath("lcl/forms.pp"), "Types, TypInfo, Ma"));
}

BENCHMARK(BM_LspDocumentSymbol_sharepoint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LspDocumentSymbol_sharepoint_navigator)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LspFoldingRange_sharepoint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LspIndex_fpcLazarus)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_LspWorkspaceSymbol_fpcLazarus)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LspDefinition_fpcLazarus)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LspHover)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LspReferences_fpc)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LspCompletion)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LspCompletion_usesClause)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
