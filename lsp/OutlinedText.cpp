/*
 * Turns a source text into lines and an outline: OutlineText decodes raw bytes and passes them to
 * OutlineDecoded, which waits for a turn, splits, then parses.
 */
#include "lsp/OutlinedText.h"

#include "parser/UVeltraneParser.h"
#include "platform/SourceText.h"

namespace veltrane::lsp {

bool OutlineText(std::string bytes, const ParserSettings& settings, LargeTextTurns& turns,
                 OutlinedText* out, const Cancellation* cancel) {
  DecodeSourceText(bytes);
  return OutlineDecoded(std::make_shared<const std::string>(std::move(bytes)), settings, turns, out,
                        cancel);
}

bool OutlineDecoded(std::shared_ptr<const std::string> text, const ParserSettings& settings,
                    LargeTextTurns& turns, OutlinedText* out, const Cancellation* cancel) {
  out->turn.emplace(turns.Take(text->size(), [cancel] { return cancel && cancel->Cancelled(); }));
  if (cancel && cancel->Cancelled()) return false;
  // Kept in *out before the parse, so that the lines outlive this call together with the tree.
  out->lines = TextLines(std::move(text));
  ParseLines(out->lines.Lines(), nullptr, out->tree, settings);
  return true;
}

}  // namespace veltrane::lsp
