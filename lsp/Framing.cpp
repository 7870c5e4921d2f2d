#include "lsp/Framing.h"

#include <charconv>

#include "platform/AsciiText.h"

namespace veltrane::lsp {

namespace {

constexpr std::string_view kEndOfHeaders = "\r\n\r\n";
// A header block that long without its blank line is not one.
constexpr std::size_t kMaxHeaderBytes = 8192;

// The value of Content-Length in the header block (without its blank line); false with the
// reason when it has none or a bad one.
bool ContentLength(std::string_view headers, std::size_t* length, std::string* err) {
  bool found = false;
  while (!headers.empty()) {
    const std::size_t eol = headers.find("\r\n");
    const std::string_view line = headers.substr(0, eol);
    headers = eol == std::string_view::npos ? std::string_view() : headers.substr(eol + 2);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      err->assign("header line without a colon");
      return false;
    }
    if (!SameText(TrimBlanks(line.substr(0, colon)), "Content-Length")) continue;
    const std::string_view value = TrimBlanks(line.substr(colon + 1));
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), *length);
    if (ec != std::errc() || end != value.data() + value.size() || value.empty()) {
      err->assign("bad Content-Length: ").append(value.substr(0, 40));
      return false;
    }
    found = true;
  }
  if (!found) err->assign("header block without Content-Length");
  return found;
}

}  // namespace

void FrameReader::Feed(std::string_view bytes) {
  const std::size_t dropped = std::min(skip_, bytes.size());
  skip_ -= dropped;
  bytes.remove_prefix(dropped);
  // Keep the buffer from growing by what was read already.
  if (start_ > 0 && start_ >= buffer_.size() / 2) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  buffer_.append(bytes);
}

FrameStatus FrameReader::Next(std::string* body, std::string* err) {
  const std::string_view pending = std::string_view(buffer_).substr(start_);
  const std::size_t end = pending.find(kEndOfHeaders);
  if (end == std::string_view::npos) {
    if (pending.size() <= kMaxHeaderBytes) return FrameStatus::kNone;
    // Keep the tail: it may hold the start of the next header block.
    start_ = buffer_.size() - kEndOfHeaders.size();
    err->assign("header block too long");
    return FrameStatus::kBad;
  }
  const std::size_t bodyStart = end + kEndOfHeaders.size();
  std::size_t length = 0;
  if (!ContentLength(pending.substr(0, end), &length, err)) {
    start_ += bodyStart;
    return FrameStatus::kBad;
  }
  if (length > kMaxBodyBytes) {
    const std::size_t have = pending.size() - bodyStart;
    const std::size_t dropped = std::min(have, length);
    skip_ = length - dropped;
    start_ += bodyStart + dropped;
    err->assign("message of ").append(std::to_string(length)).append(" bytes is too large");
    return FrameStatus::kBad;
  }
  if (pending.size() - bodyStart < length) return FrameStatus::kNone;
  body->assign(pending.substr(bodyStart, length));
  start_ += bodyStart + length;
  return FrameStatus::kMessage;
}

void AppendFrame(std::string_view body, std::string& out) {
  out.append("Content-Length: ").append(std::to_string(body.size())).append("\r\n\r\n");
  out.append(body);
}

}  // namespace veltrane::lsp
