#include "lsp/OutlinedText.h"

#include "parser/UVeltraneParser.h"
#include "platform/SourceText.h"

namespace veltrane::lsp {

void OutlineText(std::string text, const ParserSettings& settings, OutlinedText* out) {
  out->text = std::move(text);
  DecodeSourceText(out->text);
  SplitLines(out->text, out->lines);
  ParseLines(LineViews(out->lines), nullptr, out->tree, settings);
}

}  // namespace veltrane::lsp
