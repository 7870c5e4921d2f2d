#include "host/editor/TextEncoding.h"

#include <array>
#include <cstdint>

#include "platform/SourceText.h"

namespace veltrane::hosteditor {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Windows-1252 bytes 0x80 to 0x9F; the five it leaves undefined stand for their C1 code points,
// as the decoder reads them.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::optional<char> Windows1252Byte(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (std::size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == cp) return static_cast<char>(0x80 + i);
  }
  return std::nullopt;
}

// The text is the editor's, so it is valid UTF-8 unless a writer put other bytes in; those
// cannot be encoded either.
std::optional<std::string> ToWindows1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Four-byte sequences lie beyond the code page, like any stray byte.
    const int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : -1;
    if (extra < 0 || i + extra >= text.size()) return std::nullopt;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : (c & 0x0F);
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (next & 0x3F);
    }
    const std::optional<char> byte = Windows1252Byte(cp);
    if (!byte) return std::nullopt;
    out.push_back(*byte);
    i += extra + 1;
  }
  return out;
}

}  // namespace

DecodedSource DecodeSource(std::string_view bytes) {
  // Tested first, as a mark followed by valid UTF-8 is itself valid UTF-8 and would stay in the
  // text. A mark before invalid bytes does not count: all the bytes, these three included, are
  // then read as Windows-1252.
  if (bytes.starts_with(kBom) && IsValidUtf8(bytes.substr(kBom.size())))
    return {std::string(bytes.substr(kBom.size())), SourceEncoding::Utf8WithBom};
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
    case SourceEncoding::Windows1252:
      return ToWindows1252(text);
  }
  return std::nullopt;
}

const char* EncodingName(SourceEncoding encoding) {
  switch (encoding) {
    case SourceEncoding::Utf8:
      return "UTF-8";
    case SourceEncoding::Utf8WithBom:
      return "UTF-8 with BOM";
    case SourceEncoding::Windows1252:
      return "Windows-1252";
  }
  return "";
}

}  // namespace veltrane::hosteditor
