// veltrane-lsp: the language server for Object Pascal sources, over standard input and output.
//
// Exit status: 0 when the client sent shutdown before exit (or before closing the input), 1
// otherwise or when the output could not be written, 2 on a usage error. After shutdown the
// requests still running are answered before the server exits; without it they are cancelled.

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/Framing.h"
#include "lsp/Server.h"
#include "platform/ReplaceFile.h"

using namespace veltrane::lsp;

int main(int argc, char** argv) {
  // Clients start servers with "--stdio"; that is the only transport there is.
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--stdio") != 0) {
      std::fputs("usage: veltrane-lsp [--stdio]\n", stderr);
      return 2;
    }
  }
  // A client that goes away shows as a failed write, not as a signal.
  std::signal(SIGPIPE, SIG_IGN);
  // Written by whichever thread sends, read by the loop.
  std::atomic<bool> outputFailed{false};
  Server server([&](std::string_view body) {
    if (outputFailed) return;
    // The body is written as it is: an answer may be large, and is not copied into a frame.
    if (!veltrane::WriteAll(STDOUT_FILENO, FrameHeader(body.size())) ||
        !veltrane::WriteAll(STDOUT_FILENO, body)) {
      outputFailed = true;
      std::fprintf(stderr, "veltrane-lsp: cannot write the output: %s\n", std::strerror(errno));
    }
  });

  FrameReader reader;
  std::vector<char> buffer(std::size_t{1} << 16);
  std::vector<std::string> bodies;
  std::string body;
  std::string err;
  while (!server.Exited() && !outputFailed) {
    const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the client closed the input
    reader.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    // What arrived together is handled together, so that a cancellation finds its request.
    bodies.clear();
    for (FrameStatus status; (status = reader.Next(&body, &err)) != FrameStatus::kNone;) {
      if (status == FrameStatus::kMessage) {
        bodies.push_back(std::move(body));
        continue;
      }
      server.HandleBatch(std::move(bodies));
      bodies.clear();
      server.HandleFramingError(err);
    }
    server.HandleBatch(std::move(bodies));
    bodies.clear();
  }
  return outputFailed ? 1 : server.ExitCode();
}
