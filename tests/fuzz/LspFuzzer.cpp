// Any bytes a client may send, framed or not, must neither crash nor hang the language server,
// and everything it writes back must be JSON.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/Framing.h"
#include "lsp/Server.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace veltrane::lsp;
  if (size == 0) return 0;
  // The first byte chooses the size of the pieces the bytes arrive in; 0 hands them to the
  // server as one body, past the framing.
  const std::size_t piece = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  // One worker: the fuzzer's process must not fill up with threads.
  Server server(
      [](std::string_view body) {
        if (nlohmann::json::parse(body, nullptr, false).is_discarded()) __builtin_trap();
      },
      1);
  if (piece == 0) {
    server.Handle(std::string(bytes));
    return 0;
  }
  FrameReader reader;
  std::vector<std::string> bodies;
  std::string body;
  std::string err;
  for (std::size_t at = 0; at < bytes.size() && !server.Exited(); at += piece) {
    reader.Feed(bytes.substr(at, piece));
    bodies.clear();
    for (FrameStatus status; (status = reader.Next(&body, &err)) != FrameStatus::kNone;) {
      if (status == FrameStatus::kBad) {
        if (err.empty()) __builtin_trap();
        server.HandleFramingError(err);
      } else {
        bodies.push_back(body);
      }
    }
    server.HandleBatch(bodies);
  }
  return 0;
}
