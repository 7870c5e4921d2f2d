#include "symbols/LineTable.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veltrane::symbols {

LineTable::LineTable(std::string_view text) {
  starts_.reserve(text.size() / 32 + 1);
  starts_.push_back(0);
  const char* const data = text.data();
  const std::size_t n = text.size();
  if (!std::memchr(data, '\r', n)) {
    // Most texts break lines with LF alone. Lines are short: where the processor can, sixteen
    // bytes are looked at a time rather than calling memchr for each line.
    std::size_t k = 0;
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8('\n');
    for (; k + 16 <= n; k += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + k));
      for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lineFeed)));
           mask != 0; mask &= mask - 1)
        starts_.push_back(static_cast<std::uint32_t>(k + __builtin_ctz(mask) + 1));
    }
#endif
    for (; k < n; ++k)
      if (data[k] == '\n') starts_.push_back(static_cast<std::uint32_t>(k + 1));
  } else {
    for (std::size_t k = 0; k < n; ++k) {
      if (data[k] == '\r') {
        if (k + 1 < n && data[k + 1] == '\n') ++k;
        starts_.push_back(static_cast<std::uint32_t>(k + 1));
      } else if (data[k] == '\n') {
        starts_.push_back(static_cast<std::uint32_t>(k + 1));
      }
    }
  }
  // A break at the very end opens no line.
  if (starts_.size() > 1 && starts_.back() == n) starts_.pop_back();
}

TextPosition LineTable::Position(std::uint32_t offset) const {
  if (starts_.empty()) return {0, offset};
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
  const auto line = static_cast<std::uint32_t>(after - starts_.begin() - 1);
  return {line, offset - starts_[line]};
}

std::uint32_t Utf16Column(std::string_view text, std::uint32_t lineStart, std::uint32_t offset) {
  std::uint32_t units = 0;
  const std::uint32_t end =
      std::min<std::uint32_t>(offset, static_cast<std::uint32_t>(text.size()));
  std::uint32_t k = lineStart;
  // Eight bytes at a time while they are ASCII, one unit each.
  for (; k + 8 <= end; k += 8) {
    std::uint64_t bytes;
    std::memcpy(&bytes, text.data() + k, 8);
    if (bytes & 0x8080808080808080u) break;
    units += 8;
  }
  for (; k < end; ++k) {
    const auto c = static_cast<unsigned char>(text[k]);
    if ((c & 0xC0) != 0x80) units += c >= 0xF0 ? 2 : 1;  // lead bytes only
  }
  return units;
}

std::string_view LineText(std::string_view text, const LineTable& lines, std::uint32_t line) {
  if (line >= lines.LineCount()) return {};
  std::size_t start = lines.LineStart(line);
  std::size_t end = line + 1 < lines.LineCount() ? lines.LineStart(line + 1) : text.size();
  start = std::min(start, text.size());
  end = std::min(end, text.size());
  while (end > start && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
  return text.substr(start, end - start);
}

}  // namespace veltrane::symbols
