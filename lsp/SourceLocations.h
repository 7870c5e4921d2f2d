#pragma once
// Protocol positions (a line and UTF-16 code units) against byte offsets into the UTF-8 texts
// that names are resolved in, and locations of names in files as the protocol writes them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "symbols/LineTable.h"
#include "symbols/UnitSource.h"

namespace veltrane::lsp {

class PositionedText {
 public:
  explicit PositionedText(std::shared_ptr<const std::string> text);

  // The byte offset of a position; none for a line beyond the text. A character beyond its
  // line's end stands for the end.
  std::optional<std::uint32_t> OffsetOf(std::size_t line, std::size_t character) const;
  struct Position {
    std::uint32_t line = 0;
    std::uint32_t character = 0;
  };
  Position PositionOf(std::uint32_t offset) const;
  const std::string& Text() const { return *text_; }

 private:
  std::shared_ptr<const std::string> text_;
  symbols::LineTable lines_;
};

// {"start":...,"end":...} of length bytes from offset (which must not cross a line).
void AppendRangeAt(const PositionedText& text, std::uint32_t offset, std::uint32_t length,
                   std::string& out);

// The texts of the files a request writes locations in, each read and split once.
class RequestTexts {
 public:
  explicit RequestTexts(symbols::UnitSource& units) : units_(units) {}
  // None when the file cannot be read.
  const PositionedText* Of(const std::string& path);
  // {"uri":...,"range":...}; false, with nothing appended, when the file cannot be read.
  bool AppendLocation(const std::string& path, std::uint32_t offset, std::uint32_t length,
                      std::string& out);

 private:
  symbols::UnitSource& units_;
  std::unordered_map<std::string, std::unique_ptr<PositionedText>> texts_;
};

}  // namespace veltrane::lsp
