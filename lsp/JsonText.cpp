#include "lsp/JsonText.h"

#include <charconv>
#include <cstring>

#include "platform/AsciiText.h"

namespace veltrane::lsp {

namespace {

template <typename Number>
void AppendNumber(Number value, std::string& out) {
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, end);
}

}  // namespace

void AppendJsonString(std::string_view text, std::string& out) {
  out += '"';
  std::size_t plain = 0;  // start of the run not yet copied
  std::size_t k = 0;
  // Eight bytes at a time while none is a control character, a quote or a backslash.
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  const auto hasZero = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
  for (; k + 8 <= text.size(); k += 8) {
    std::uint64_t v;
    std::memcpy(&v, text.data() + k, 8);
    const std::uint64_t control = (v - kOnes * 0x20) & ~v & kHighs;
    if (control | hasZero(v ^ (kOnes * '"')) | hasZero(v ^ (kOnes * '\\'))) break;
  }
  for (; k < text.size(); ++k) {
    const auto c = static_cast<unsigned char>(text[k]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text, plain, k - plain);
    plain = k + 1;
    switch (c) {
      case '"':
        out.append("\\\"");
        break;
      case '\\':
        out.append("\\\\");
        break;
      case '\t':
        out.append("\\t");
        break;
      default:
        out.append("\\u00");
        out += kHexDigits[c >> 4];
        out += kHexDigits[c & 15];
        break;
    }
  }
  out.append(text, plain, text.size() - plain);
  out += '"';
}

void AppendLineRange(std::int32_t line, std::uint32_t endCharacter, std::string& out) {
  out.append("{\"start\":{\"line\":");
  AppendNumber(line, out);
  out.append(",\"character\":0},\"end\":{\"line\":");
  AppendNumber(line, out);
  out.append(",\"character\":");
  AppendNumber(endCharacter, out);
  out.append("}}");
}

char* WriteRange(char* at, std::uint32_t startLine, std::uint32_t startCharacter,
                 std::uint32_t endLine, std::uint32_t endCharacter) {
  const auto put = [&at](std::string_view piece) {
    for (const char c : piece) *at++ = c;
  };
  const auto number = [&at](std::uint32_t value) { at = std::to_chars(at, at + 10, value).ptr; };
  put("{\"start\":{\"line\":");
  number(startLine);
  put(",\"character\":");
  number(startCharacter);
  put("},\"end\":{\"line\":");
  number(endLine);
  put(",\"character\":");
  number(endCharacter);
  put("}}");
  return at;
}

void AppendRange(std::uint32_t startLine, std::uint32_t startCharacter, std::uint32_t endLine,
                 std::uint32_t endCharacter, std::string& out) {
  char text[kMaxRangeBytes];
  out.append(text, WriteRange(text, startLine, startCharacter, endLine, endCharacter));
}

void AppendUnsigned(std::uint64_t value, std::string& out) {
  AppendNumber(value, out);
}

}  // namespace veltrane::lsp
