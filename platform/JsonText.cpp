/*
 * Writes a text as a quoted JSON string: AppendJsonString settles the encoding, then AppendEscaped
 * copies the UTF-8 bytes and escapes where needed.
 */
#include "platform/JsonText.h"

#include "platform/AsciiText.h"
#include "platform/SourceText.h"

namespace veltrane {

namespace {

void AppendEscaped(std::string_view utf8, std::string& out) {
  for (const char c : utf8) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 32) {
          out += "\\u00";
          out += kHexDigits[(c >> 4) & 0xf];
          out += kHexDigits[c & 0xf];
        } else {
          out += c;
        }
    }
  }
}

}  // namespace

void AppendJsonString(std::string_view text, std::string& out) {
  out += '"';
  if (IsValidUtf8(text)) {
    AppendEscaped(text, out);
  } else {
    AppendEscaped(Windows1252ToUtf8(text), out);
  }
  out += '"';
}

}  // namespace veltrane
