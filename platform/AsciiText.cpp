/*
 * Compares text without regard to ASCII case, and escapes text by copying plain runs whole between
 * the escapes.
 */
#include "platform/AsciiText.h"

#include <algorithm>

namespace veltrane {

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

void AppendEscapedText(std::string_view text, std::string& out) {
  std::size_t plain = 0;  // start of the run that needs no escape
  for (std::size_t k = 0; k < text.size(); ++k) {
    // Unsigned, because where char is signed the bytes from 0x80 would compare below 32 and be
    // escaped.
    const auto c = static_cast<unsigned char>(text[k]);
    if (c >= 32 && c != '\\') continue;
    // For a, TAB, b this appends "a" at k = 1; the append after the loop adds "b".
    out.append(text, plain, k - plain);
    plain = k + 1;
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += "\\x";
      out += kHexDigits[c >> 4];
      out += kHexDigits[c & 15];
    }
  }
  out.append(text, plain);
}

}  // namespace veltrane
