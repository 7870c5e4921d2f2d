// veltrane-lsp as a client starts it: framed messages on standard input, answers on standard
// output, and the exit status.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/FileUri.h"
#include "lsp/Framing.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

namespace veltrane::test {
namespace {

using nlohmann::json;

std::string Framed(const json& message) {
  std::string out;
  lsp::AppendFrame(message.dump(), out);
  return out;
}

std::string Request(int id, const char* method, json params = json::object()) {
  return Framed({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
}

std::string Notification(const char* method) {
  return Framed({{"jsonrpc", "2.0"}, {"method", method}});
}

struct ServerRun {
  int status = -1;
  std::vector<json> messages;
};

// Runs the server on input; a server that hangs is stopped and shows as status 124.
ServerRun RunServer(const support::TempDir& tmp, const std::string& input) {
  support::WriteFile(tmp / "in", input);
  const std::string command = "timeout 60 " + std::string(VELTRANE_LSP_TOOL) + " <" + (tmp / "in") +
                              " >" + (tmp / "out") + " 2>" + (tmp / "err");
  const int raw = std::system(command.c_str());
  ServerRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  lsp::FrameReader reader;
  reader.Feed(support::ReadFile(tmp / "out"));
  std::string body;
  std::string err;
  while (reader.Next(&body, &err) == lsp::FrameStatus::kMessage)
    run.messages.push_back(json::parse(body));
  return run;
}

TEST(LspTool, exitStatus_tellsWhetherShutdownCameFirst) {
  support::TempDir tmp;
  const std::string initialize = Request(1, "initialize");
  struct Case {
    std::string input;
    int status;
  };
  const Case cases[] = {
      {initialize + Request(2, "shutdown") + Notification("exit"), 0},
      {initialize + Notification("exit"), 1},
      {Notification("exit"), 1},
      {initialize + Request(2, "shutdown"), 0},  // the input ends instead of exit
      {initialize, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(RunServer(tmp, c.input).status, c.status) << c.input;
}

// A body larger than one read arrives whole; a bad header block is answered and passed over.
TEST(LspTool, framing_readsLargeBodiesAndRecoversFromBadHeaders) {
  support::TempDir tmp;
  std::string text = "unit Big;\ninterface\n";
  for (int k = 0; k < 20000; ++k) text += "procedure P" + std::to_string(k) + ";\n";
  const std::string uri = lsp::PathToFileUri(tmp / "big.pas");
  const std::string input =
      Request(1, "initialize") + "Content-Length: many\r\n\r\n" +
      Framed({{"jsonrpc", "2.0"},
              {"method", "textDocument/didOpen"},
              {"params", {{"textDocument", {{"uri", uri}, {"text", text}}}}}}) +
      "X-Other: 1\r\n\r\n" +
      Request(2, "textDocument/documentSymbol", {{"textDocument", {{"uri", uri}}}}) +
      Request(3, "shutdown") + Notification("exit");
  const ServerRun run = RunServer(tmp, input);
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.messages.size(), 5u);
  EXPECT_EQ(run.messages[1]["error"]["code"], -32700);  // no number
  EXPECT_EQ(run.messages[2]["error"]["code"], -32700);  // no Content-Length
  const json& interface = run.messages[3]["result"][0]["children"][0];
  EXPECT_EQ(interface["name"], "interface");
  ASSERT_EQ(interface["children"].size(), 20000u);
  EXPECT_EQ(interface["children"][19999]["name"], "P19999");
  EXPECT_EQ(run.messages[4]["id"], 3);
}

}  // namespace
}  // namespace veltrane::test
