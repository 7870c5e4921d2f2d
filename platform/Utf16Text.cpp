/*
 * Converts between UTF-16 bytes in either byte order and UTF-8 text, one code point at a time. The
 * two directions treat damage differently: decoding gives text for any input, with a replacement
 * character where a unit has no meaning, while encoding refuses the whole text if it is not valid
 * UTF-8. Neither direction handles the mark, so a caller takes the order from Utf16MarkOf and
 * removes the mark before decoding.
 */
#include "platform/Utf16Text.h"

#include <cstdint>

#include "platform/SourceText.h"

namespace veltrane {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Needs at + 1 to be inside bytes. Going through unsigned char keeps bytes from 0x80 up from
// turning negative and spoiling the other half.
char16_t UnitAt(std::string_view bytes, std::size_t at, ByteOrder order) {
  const auto first = static_cast<unsigned char>(bytes[at]);
  const auto second = static_cast<unsigned char>(bytes[at + 1]);
  return order == ByteOrder::kLittleEndian ? char16_t(first | (second << 8))
                                           : char16_t((first << 8) | second);
}

void AppendUnit(std::string& out, char16_t unit, ByteOrder order) {
  const auto low = static_cast<char>(unit & 0xFF);
  const auto high = static_cast<char>(unit >> 8);
  if (order == ByteOrder::kLittleEndian) {
    out += low;
    out += high;
  } else {
    out += high;
    out += low;
  }
}

bool IsHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::optional<ByteOrder> Utf16MarkOf(std::string_view bytes) {
  if (bytes.starts_with(kUtf16MarkLittle)) return ByteOrder::kLittleEndian;
  if (bytes.starts_with(kUtf16MarkBig)) return ByteOrder::kBigEndian;
  return std::nullopt;
}

std::string Utf16ToUtf8(std::string_view bytes, ByteOrder order, bool* clean) {
  std::string out;
  // Mostly ASCII: one byte of text for two of UTF-16.
  out.reserve(bytes.size() / 2 + 16);
  bool replaced = false;
  const std::size_t units = bytes.size() / 2;
  for (std::size_t k = 0; k < units; ++k) {
    char32_t cp = UnitAt(bytes, 2 * k, order);
    if (IsHighSurrogate(cp) && k + 1 < units) {
      const char32_t next = UnitAt(bytes, 2 * (k + 1), order);
      if (IsLowSurrogate(next)) {
        // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (next - 0xDC00);
        ++k;
      }
    }
    // A joined pair is at least 0x10000, so only a lone surrogate is still in these ranges.
    if (IsHighSurrogate(cp) || IsLowSurrogate(cp)) {
      cp = kReplacement;
      replaced = true;
    }
    AppendUtf8(out, cp);
  }
  if (bytes.size() % 2 != 0) {
    AppendUtf8(out, kReplacement);
    replaced = true;
  }
  if (clean) *clean = !replaced;
  return out;
}

std::optional<std::string> Utf8ToUtf16(std::string_view text, ByteOrder order) {
  if (!IsValidUtf8(text)) return std::nullopt;
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The check above lets the lead byte alone decide the length and keeps text[i + k] in bounds.
    // E2 82 AC has two extra bytes: 0x2, 0x82, 0x20AC.
    const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += static_cast<std::size_t>(extra) + 1;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      AppendUnit(out, static_cast<char16_t>(0xD800 + (cp >> 10)), order);
      AppendUnit(out, static_cast<char16_t>(0xDC00 + (cp & 0x3FF)), order);
    } else {
      AppendUnit(out, static_cast<char16_t>(cp), order);
    }
  }
  return out;
}

}  // namespace veltrane
