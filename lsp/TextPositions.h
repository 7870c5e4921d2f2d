#pragma once
// Positions as the protocol counts them: a line and a character offset in UTF-16 code units,
// over text held as UTF-8.

#include <cstddef>
#include <string_view>

namespace veltrane::lsp {

std::size_t Utf16Length(std::string_view text);

// The byte offset in text of a character offset; the text's size when the offset lies beyond it.
std::size_t ByteOffsetOfUtf16(std::string_view text, std::size_t character);

}  // namespace veltrane::lsp
