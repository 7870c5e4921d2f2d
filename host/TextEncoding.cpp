/*
 * Detects a file's encoding by trying the strictest signs first, and writes text back in a given
 * encoding. DecodeSource strips a byte-order mark and records it in the encoding value;
 * EncodeSource puts it back from that value, so the two must stay in step.
 */
#include "host/TextEncoding.h"

#include "platform/SourceText.h"
#include "platform/Utf16Text.h"

namespace veltrane::hosteditor {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

}  // namespace

DecodedSource DecodeSource(std::string_view bytes) {
  if (const std::optional<ByteOrder> order = Utf16MarkOf(bytes)) {
    bool clean = false;
    std::string text = Utf16ToUtf8(bytes.substr(2), *order, &clean);
    // If the units do not decode, the mark proves nothing and the bytes go on to the tests below.
    if (clean)
      return {std::move(text), *order == ByteOrder::kLittleEndian ? SourceEncoding::Utf16LE
                                                                  : SourceEncoding::Utf16BE};
  }
  if (bytes.starts_with(kBom) && IsValidUtf8(bytes.substr(kBom.size())))
    return {std::string(bytes.substr(kBom.size())), SourceEncoding::Utf8WithBom};
  // Plain ASCII ends here too. A lone byte E9 is not valid UTF-8 and falls through to
  // Windows-1252, where it is "é".
  if (IsValidUtf8(bytes)) return {std::string(bytes), SourceEncoding::Utf8};
  return {Windows1252ToUtf8(bytes), SourceEncoding::Windows1252};
}

std::optional<std::string> EncodeSource(std::string_view text, SourceEncoding encoding) {
  switch (encoding) {
    case SourceEncoding::Utf8:
      return std::string(text);
    case SourceEncoding::Utf8WithBom: {
      std::string out(kBom);
      out.append(text);
      return out;
    }
    case SourceEncoding::Utf16LE:
    case SourceEncoding::Utf16BE: {
      const bool little = encoding == SourceEncoding::Utf16LE;
      const std::optional<std::string> units =
          Utf8ToUtf16(text, little ? ByteOrder::kLittleEndian : ByteOrder::kBigEndian);
      // A failed conversion is passed on, so no bare mark is returned as if it were the file.
      if (!units) return std::nullopt;
      std::string out(little ? kUtf16MarkLittle : kUtf16MarkBig);
      out.append(*units);
      return out;
    }
    case SourceEncoding::Windows1252:
      return Utf8ToWindows1252(text);
  }
  return std::nullopt;
}

const char* EncodingName(SourceEncoding encoding) {
  switch (encoding) {
    case SourceEncoding::Utf8:
      return "UTF-8";
    case SourceEncoding::Utf8WithBom:
      return "UTF-8 with BOM";
    case SourceEncoding::Utf16LE:
      return "UTF-16 LE";
    case SourceEncoding::Utf16BE:
      return "UTF-16 BE";
    case SourceEncoding::Windows1252:
      return "Windows-1252";
  }
  return "";
}

}  // namespace veltrane::hosteditor
