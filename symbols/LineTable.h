#pragma once
// Where a text's lines start, so that an offset becomes a line and a column: columns in bytes,
// or in UTF-16 code units as editors speaking the language server protocol count them.

#include <cstdint>
#include <string_view>
#include <vector>

namespace veltrane::symbols {

struct TextPosition {
  std::uint32_t line = 0;    // from 0
  std::uint32_t column = 0;  // bytes from the line's start, from 0
};

// Lines end at CR LF, a lone CR or a lone LF, as line lists split them.
class LineTable {
 public:
  LineTable() = default;
  explicit LineTable(std::string_view text);

  std::size_t LineCount() const { return starts_.size(); }
  std::uint32_t LineStart(std::uint32_t line) const { return starts_[line]; }
  TextPosition Position(std::uint32_t offset) const;

  const std::vector<std::uint32_t>& Starts() const { return starts_; }

 private:
  std::vector<std::uint32_t> starts_;  // never empty once built: line 0 starts at 0
};

// The UTF-16 code units of the UTF-8 text before offset on its line: a character beyond U+FFFF
// counts two, any other one.
std::uint32_t Utf16Column(std::string_view text, std::uint32_t lineStart, std::uint32_t offset);

// The line's text without its line break.
std::string_view LineText(std::string_view text, const LineTable& lines, std::uint32_t line);

}  // namespace veltrane::symbols
