#include "lsp/TextPositions.h"

namespace veltrane::lsp {

namespace {

// A UTF-8 sequence takes one code unit, two when it starts with a four-byte lead byte; a
// continuation byte takes none.
std::size_t UnitsOf(unsigned char byte) {
  if ((byte & 0xC0) == 0x80) return 0;
  return byte >= 0xF0 ? 2 : 1;
}

}  // namespace

std::size_t Utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (const char c : text) units += UnitsOf(static_cast<unsigned char>(c));
  return units;
}

std::size_t ByteOffsetOfUtf16(std::string_view text, std::size_t character) {
  std::size_t units = 0;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const std::size_t step = UnitsOf(static_cast<unsigned char>(text[k]));
    if (step > 0 && units >= character) return k;
    units += step;
  }
  return text.size();
}

}  // namespace veltrane::lsp
