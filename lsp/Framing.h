#pragma once
// The base protocol's framing: each message is a header block ("Content-Length: N", other
// headers ignored, lines ended by CR LF, a blank line after the last) followed by N bytes of body.

#include <cstddef>
#include <string>
#include <string_view>

namespace veltrane::lsp {

// A body larger than this is refused and skipped unread, so a bad header cannot make the server
// hold gigabytes.
inline constexpr std::size_t kMaxBodyBytes = std::size_t{256} << 20;

enum class FrameStatus { kNone, kMessage, kBad };

// Takes the bytes as they arrive, in pieces of any size, and hands out the bodies in order.
class FrameReader final {
 public:
  void Feed(std::string_view bytes);

  // kMessage with the next whole body in *body; kBad with "why" in *err when a header block could
  // not be read (it is dropped, and reading goes on after it); kNone until more bytes arrive.
  FrameStatus Next(std::string* body, std::string* err);

 private:
  std::string buffer_;
  std::size_t start_ = 0;  // bytes before it are read already
  std::size_t skip_ = 0;   // bytes of a refused body still to drop
};

// Appends the header block and the body.
void AppendFrame(std::string_view body, std::string& out);

}  // namespace veltrane::lsp
