/*
 * Appends JSON text piece by piece to a string the caller owns, so one buffer can collect a whole
 * result. Nothing is cleared first, and the caller supplies the commas and brackets between
 * pieces.
 */
#include "lsp/JsonText.h"

#include <charconv>

#include "platform/AsciiText.h"

namespace veltrane::lsp {

namespace {

template <typename Number>
void AppendNumber(Number value, std::string& out) {
  // Room for any 64-bit integer, at most 20 characters with its sign, so to_chars cannot run out
  // of space here and ec needs no look.
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, end);
}

}  // namespace

void AppendJsonString(std::string_view text, std::string& out) {
  out += '"';
  std::size_t plain = 0;  // start of the run not yet copied
  for (std::size_t k = 0; k < text.size(); ++k) {
    const auto c = static_cast<unsigned char>(text[k]);
    // Bytes from 0x80 up pass unchanged, which keeps UTF-8 sequences whole.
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

}  // namespace veltrane::lsp
