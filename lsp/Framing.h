#pragma once
// The base protocol's framing: each message is a header block ("Content-Length: N", other
// headers ignored, lines ended by CR LF, a blank line after the last) followed by N bytes of body.

#include <cstddef>
#include <string>
#include <string_view>

namespace veltrane::lsp {

// A body larger than this is refused unread, so that a bad header cannot make the server hold
// gigabytes.
inline constexpr std::size_t kMaxBodyBytes = std::size_t{256} << 20;

enum class FrameStatus { kNone, kMessage, kBad };

// Takes the bytes as they arrive, in pieces of any size, and hands out the bodies in order.
//
// It reads on past what clients get wrong, losing no more than the bad frame: line breaks before
// a header block are passed over, a line may end in a lone LF, and after a frame it cannot read
// (a line that is no header, a block without Content-Length, a length that is no number, too
// large or given twice differently, a block too long) it drops the bytes up to the next
// "Content-Length" and reads on from there. In a valid JSON body that name can only stand inside
// a string, where no line break may follow it, so a refused body is dropped whole and a false
// start costs one more kBad, never a message.
class FrameReader final {
 public:
  explicit FrameReader(std::size_t maxBodyBytes = kMaxBodyBytes) : maxBody_(maxBodyBytes) {}

  void Feed(std::string_view bytes);

  // kMessage with the next whole body in *body; kBad with "why" in *err for a frame that could
  // not be read (reading goes on after it); kNone until more bytes arrive.
  FrameStatus Next(std::string* body, std::string* err);

 private:
  enum class State { kHeaders, kBody, kResync };

  FrameStatus ReadHeaders(std::string* body, std::string* err);
  // Reading resumes at the next "Content-Length" from the absolute offset from.
  FrameStatus Bad(std::size_t from, std::string* err, std::string why);
  // Drops bytes up to the next "Content-Length"; false when more are needed to find it.
  bool Resync();

  std::size_t maxBody_;
  State state_ = State::kHeaders;
  std::string buffer_;
  std::size_t start_ = 0;  // bytes of buffer_ before it are read already
  std::string body_;       // the body being read, straight from Feed, in kBody
  std::size_t bodyLength_ = 0;
};

// Appends the header block and the body.
void AppendFrame(std::string_view body, std::string& out);
// The header block alone, for a body written after it.
std::string FrameHeader(std::size_t bodyLength);

}  // namespace veltrane::lsp
