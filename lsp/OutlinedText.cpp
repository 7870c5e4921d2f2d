/*
 * Decodes a text, splits it and parses it, in that order, since the parser works on the decoded
 * lines.
 */
#include "lsp/OutlinedText.h"

#include "parser/UVeltraneParser.h"
#include "platform/SourceText.h"

namespace veltrane::lsp {

void OutlineText(std::string text, const ParserSettings& settings, OutlinedText* out) {
  DecodeSourceText(text);
  out->lines = TextLines(std::move(text));
  ParseLines(out->lines.Lines(), nullptr, out->tree, settings);
}

}  // namespace veltrane::lsp
