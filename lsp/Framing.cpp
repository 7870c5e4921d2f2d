#include "lsp/Framing.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "platform/AsciiText.h"

namespace veltrane::lsp {

namespace {

constexpr std::string_view kContentLength = "content-length";
// A header block that long without its blank line is not one.
constexpr std::size_t kMaxHeaderBytes = 8192;
// A body this small is copied out of the buffer; a larger one is read into its own string.
constexpr std::size_t kDirectBodyBytes = 1 << 16;

// Where "Content-Length" starts in text, in any letter case; npos when it does not.
std::size_t FindContentLength(std::string_view text) {
  for (std::size_t at = text.find_first_of("cC"); at != std::string_view::npos;
       at = text.find_first_of("cC", at + 1)) {
    if (text.size() - at < kContentLength.size()) return std::string_view::npos;
    if (SameText(text.substr(at, kContentLength.size()), kContentLength)) return at;
  }
  return std::string_view::npos;
}

}  // namespace

void FrameReader::Feed(std::string_view bytes) {
  if (state_ == State::kBody) {
    const std::size_t taken = std::min(bodyLength_ - body_.size(), bytes.size());
    body_.append(bytes.substr(0, taken));
    bytes.remove_prefix(taken);
  }
  // Keep the buffer from growing by what was read already.
  if (start_ > 0 && start_ >= buffer_.size() / 2) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  buffer_.append(bytes);
}

FrameStatus FrameReader::Next(std::string* body, std::string* err) {
  for (;;) {
    switch (state_) {
      case State::kBody:
        if (body_.size() < bodyLength_) return FrameStatus::kNone;
        *body = std::move(body_);
        body_ = std::string();
        state_ = State::kHeaders;
        return FrameStatus::kMessage;
      case State::kResync:
        if (!Resync()) return FrameStatus::kNone;
        state_ = State::kHeaders;
        break;
      case State::kHeaders:
        return ReadHeaders(body, err);
    }
  }
}

FrameStatus FrameReader::Bad(std::size_t from, std::string* err, std::string why) {
  start_ = from;
  state_ = State::kResync;
  *err = std::move(why);
  return FrameStatus::kBad;
}

bool FrameReader::Resync() {
  const std::string_view pending = std::string_view(buffer_).substr(start_);
  const std::size_t at = FindContentLength(pending);
  if (at != std::string_view::npos) {
    start_ += at;
    return true;
  }
  // The name may be arriving: keep what could be its start.
  const std::size_t keep = std::min(pending.size(), kContentLength.size() - 1);
  start_ = buffer_.size() - keep;
  return false;
}

FrameStatus FrameReader::ReadHeaders(std::string* body, std::string* err) {
  // Stray line breaks between frames, as some clients send after a body, are no frame.
  while (start_ < buffer_.size() && (buffer_[start_] == '\r' || buffer_[start_] == '\n')) ++start_;
  const std::size_t block = start_;
  const std::string_view pending = std::string_view(buffer_).substr(block);
  std::size_t nameAt = std::string_view::npos;  // of the Content-Length header, in pending
  std::uint64_t length = 0;
  // Past a bad frame: past its Content-Length when it has one, so that it is not read again.
  const auto resumeAt = [&] { return block + (nameAt == std::string_view::npos ? 1 : nameAt + 1); };
  for (std::size_t pos = 0;;) {
    const std::size_t lf = pending.find('\n', pos);
    if (lf == std::string_view::npos || lf >= kMaxHeaderBytes) {
      if (pending.size() <= kMaxHeaderBytes) return FrameStatus::kNone;
      return Bad(resumeAt(), err, "header block too long");
    }
    std::string_view line = pending.substr(pos, lf - pos);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) {
      if (nameAt == std::string_view::npos)
        return Bad(resumeAt(), err, "header block without Content-Length");
      start_ = block + lf + 1;
      break;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
      return Bad(resumeAt(), err, "not a header line: " + std::string(line.substr(0, 40)));
    const std::string_view name = TrimBlanks(line.substr(0, colon));
    pos = lf + 1;
    if (!SameText(name, kContentLength)) continue;
    const bool repeated = nameAt != std::string_view::npos;
    nameAt = static_cast<std::size_t>(name.data() - pending.data());
    const std::string_view value = TrimBlanks(line.substr(colon + 1));
    std::uint64_t parsed = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    if (ec != std::errc() || end != value.data() + value.size() || value.empty())
      return Bad(resumeAt(), err, "bad Content-Length: " + std::string(value.substr(0, 40)));
    if (repeated && parsed != length) return Bad(resumeAt(), err, "two different Content-Lengths");
    length = parsed;
    if (length > maxBody_)
      return Bad(resumeAt(), err,
                 "message of " + std::to_string(length) + " bytes is too large to read");
  }

  const std::size_t have = buffer_.size() - start_;
  if (have >= length && length <= kDirectBodyBytes) {
    body->assign(buffer_, start_, length);
    start_ += length;
    return FrameStatus::kMessage;
  }
  // A large body goes into a string of its own size, not through the buffer, which would double.
  bodyLength_ = length;
  body_ = std::string();
  body_.reserve(bodyLength_);
  const std::size_t taken = std::min<std::size_t>(have, bodyLength_);
  body_.append(buffer_, start_, taken);
  start_ += taken;
  state_ = State::kBody;
  return Next(body, err);
}

void AppendFrame(std::string_view body, std::string& out) {
  out.append(FrameHeader(body.size()));
  out.append(body);
}

std::string FrameHeader(std::size_t bodyLength) {
  return "Content-Length: " + std::to_string(bodyLength) + "\r\n\r\n";
}

}  // namespace veltrane::lsp
