#pragma once
// UTF-16 as source files on disk hold it, with a byte-order mark, to and from the UTF-8 the
// program holds inside.

#include <optional>
#include <string>
#include <string_view>

namespace veltrane {

enum class ByteOrder { kLittleEndian, kBigEndian };

// The byte order that a UTF-16 byte-order mark at the start of bytes gives; none without one.
std::optional<ByteOrder> Utf16MarkOf(std::string_view bytes);

inline constexpr std::string_view kUtf16MarkLittle = "\xFF\xFE";
inline constexpr std::string_view kUtf16MarkBig = "\xFE\xFF";

// The code units in bytes (after the mark) as UTF-8. A surrogate without its partner and an odd
// last byte each become U+FFFD, and *clean, when given, says whether any did.
std::string Utf16ToUtf8(std::string_view bytes, ByteOrder order, bool* clean = nullptr);

// UTF-8 text as UTF-16 code units in the byte order, without a mark; none when the text is not
// valid UTF-8.
std::optional<std::string> Utf8ToUtf16(std::string_view text, ByteOrder order);

}  // namespace veltrane
