// The frame reader over the faults clients make: every later message still arrives, whether the
// bytes come at once or one at a time.

#include "lsp/Framing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrane::lsp {
namespace {

// Uses the writer that goes with the reader, so well-formed frames test the two against each
// other. Cases about odd or faulty headers spell them out by hand.
std::string Frame(const std::string& body) {
  std::string out;
  AppendFrame(body, out);
  return out;
}

// The bodies read, and "bad" for each frame refused, in order.
std::vector<std::string> Read(FrameReader reader, const std::string& input, std::size_t piece) {
  std::vector<std::string> read;
  std::string body;
  std::string err;
  // The last piece may be shorter, as substr stops at the end of the input. A piece of 0 would
  // never advance.
  for (std::size_t at = 0; at < input.size(); at += piece) {
    reader.Feed(std::string_view(input).substr(at, piece));
    // One piece may complete several frames or none, so the reader is drained until it has nothing
    // more before it is fed again.
    for (FrameStatus status; (status = reader.Next(&body, &err)) != FrameStatus::kNone;) {
      if (status == FrameStatus::kBad) {
        EXPECT_FALSE(err.empty());
      }
      // A refused frame leaves its mark in the sequence, so the cases check where it fell among
      // the good ones, and that one fault is reported once.
      read.push_back(status == FrameStatus::kMessage ? body : "bad");
    }
  }
  return read;
}

TEST(FrameReader, losesAtMostTheBadFrame) {
  // Eight bytes long; the cases that write "Content-Length: 8" by hand depend on it, so a change
  // of this text needs a change there.
  const std::string a = R"({"id":1})";
  const std::string b = R"({"id":2})";
  // 70011 bytes with its JSON around it. The same body passes under the default limit and is
  // refused in the last case, where the limit is 1000 and the small frame after it must still
  // arrive.
  const std::string large = R"({"text":")" + std::string(70000, 'x') + R"("})";
  using Reads = std::vector<std::string>;
  struct Case {
    const char* name;
    std::string input;
    Reads read;
    std::size_t maxBody = kMaxBodyBytes;
  } cases[] = {
      {"back to back", Frame(a) + Frame(b), {a, b}},
      {"line breaks between frames", "\r\n\n" + Frame(a) + "\r\n" + Frame(b), {a, b}},
      {"lines ended by LF alone", "Content-Length: 8\n\n" + a, {a}},
      {"other headers, any letter case",
       "content-length: 8\r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\n" + a,
       {a}},
      {"a body larger than the buffer", Frame(large) + Frame(b), {large, b}},
      {"a junk line", "garbage\r\n" + Frame(a) + Frame(b), {"bad", a, b}},
      {"junk before the header on its line", "garbage" + Frame(a), {"bad", a}},
      {"junk after a body", Frame(a) + "junk" + Frame(b), {a, "bad", b}},
      {"a junk line after Content-Length",
       "Content-Length: 2\r\nnonsense\r\n\r\nAB" + Frame(b),
       {"bad", b}},
      {"no Content-Length, with a body", "X-Other: 1\r\n\r\n" + a + Frame(b), {"bad", b}},
      {"no Content-Length, no body", "Content-Type: x\r\n\r\n" + Frame(b), {"bad", b}},
      {"a length of 2^63",
       "Content-Length: 9223372036854775808\r\n\r\n" + a + Frame(b),
       {"bad", b}},
      {"a length beyond 2^64",
       "Content-Length: 99999999999999999999999\r\n\r\n" + Frame(b),
       {"bad", b}},
      {"a length that is no number", "Content-Length: many\r\n\r\n" + Frame(b), {"bad", b}},
      {"a negative length", "Content-Length: -8\r\n\r\n" + a + Frame(b), {"bad", b}},
      {"two different lengths",
       "Content-Length: 1\r\nContent-Length: 2\r\n\r\nAB" + Frame(b),
       {"bad", b}},
      {"a header block too long", std::string(10000, 'x') + Frame(b), {"bad", b}},
      {"a body over the limit", Frame(large) + Frame(b), {"bad", b}, 1000},
  };
  // Each run gets a reader of its own, so no state passes from one case to the next.
  for (const Case& c : cases) {
    EXPECT_EQ(Read(FrameReader(c.maxBody), c.input, c.input.size()), c.read) << c.name;
    // Single bytes split header names, line ends and bodies at every possible point. The result
    // must equal that of the run before, so a frame's fate may not depend on how its bytes were
    // cut.
    EXPECT_EQ(Read(FrameReader(c.maxBody), c.input, 1), c.read) << c.name << ", byte by byte";
  }
}

}  // namespace
}  // namespace veltrane::lsp
