/*
 * Converts between the protocol's positions and byte offsets by way of a table of line starts, and
 * writes places in files as JSON. A request's texts are loaded on first use and kept by path, so
 * that several locations in one file share a single line table.
 */
#include "lsp/SourceLocations.h"

#include "lsp/FileUri.h"
#include "lsp/JsonText.h"
#include "lsp/TextPositions.h"

namespace veltrane::lsp {

// The table is built from text_, as text is empty after the move; text_ is declared first and
// therefore ready. The text must not be null.
PositionedText::PositionedText(std::shared_ptr<const std::string> text)
    : text_(std::move(text)), lines_(*text_) {}

std::optional<std::uint32_t> PositionedText::OffsetOf(std::size_t line,
                                                      std::size_t character) const {
  // Checked at full width, before the casts below narrow the line to 32 bits.
  if (line >= lines_.LineCount()) return std::nullopt;
  const std::string_view lineText =
      symbols::LineText(*text_, lines_, static_cast<std::uint32_t>(line));
  // In a line "aéb" that starts at byte 10, character 2 is the "b" at byte 13.
  return static_cast<std::uint32_t>(lines_.LineStart(static_cast<std::uint32_t>(line)) +
                                    ByteOffsetOfUtf16(lineText, character));
}

PositionedText::Position PositionedText::PositionOf(std::uint32_t offset) const {
  const symbols::TextPosition at = lines_.Position(offset);
  const std::uint32_t start = lines_.LineStart(at.line);
  return {at.line, symbols::Utf16Column(*text_, start, offset)};
}

// length counts bytes, the range UTF-16 units: "né", three bytes at character 4, gives 4 to 6.
void AppendRangeAt(const PositionedText& text, std::uint32_t offset, std::uint32_t length,
                   std::string& out) {
  const PositionedText::Position start = text.PositionOf(offset);
  const PositionedText::Position end = text.PositionOf(offset + length);
  AppendRange(start.line, start.character, start.line,
              end.line == start.line ? end.character : start.character + length, out);
}

const PositionedText* RequestTexts::Of(const std::string& path) {
  auto& slot = texts_[path];
  if (!slot) {
    auto text = units_.TextOf(path);
    if (!text) {
      // The empty slot is removed, so a later call for this path tries to read it again.
      texts_.erase(path);
      return nullptr;
    }
    slot = std::make_unique<PositionedText>(std::move(text));
  }
  // The map holds pointers, so this address stays valid when later insertions rehash it.
  return slot.get();
}

bool RequestTexts::AppendLocation(const std::string& path, std::uint32_t offset,
                                  std::uint32_t length, std::string& out) {
  // The text is fetched before anything is written, which keeps out unchanged on failure.
  const PositionedText* text = Of(path);
  if (!text) return false;
  out.append(R"({"uri":)");
  AppendJsonString(PathToFileUri(path), out);
  out.append(R"(,"range":)");
  AppendRangeAt(*text, offset, length, out);
  out += '}';
  return true;
}

}  // namespace veltrane::lsp
