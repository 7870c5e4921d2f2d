// The language server from request to response body: the document symbols of the largest unit
// (the declarations' tree, and the navigator's outline) and its folding ranges, the indexing of
// the whole Free Pascal tree on all cores, and one workspace query over that index.

#include <benchmark/benchmark.h>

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
  lsp::Server& Server() { return server_; }
  std::string& Out() { return out_; }

 private:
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
    session.Out().clear();
    session.Server().Handle(request);
    session.Server().WaitForRequests();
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

void BM_LspWorkspaceSymbol_fpcLazarus(benchmark::State& state) {
  static Session* const session = [] {
    auto* s = new Session;
    s->InitializeWorkspace(Corpora());
    return s;
  }();
  const std::string request =
      Request("workspace/symbol", {{"query", state.range(0) ? "TStringList" : "draw"}});
  for (auto _ : state) {
    session->Out().clear();
    session->Server().Handle(request);
    session->Server().WaitForRequests();
    benchmark::DoNotOptimize(session->Out().size());
  }
  state.counters["response_bytes"] = static_cast<double>(session->Out().size());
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

}  // namespace
