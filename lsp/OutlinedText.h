#pragma once
// A source text held together with its lines and its outline, so that the lines' views stay
// valid for as long as the outline is used.

#include <memory>
#include <optional>
#include <string>

#include "lsp/Cancellation.h"
#include "parser/OutlineTree.h"
#include "parser/ParserSettings.h"
#include "platform/LargeTextTurns.h"
#include "platform/LineList.h"

namespace veltrane::lsp {

// The lines keep their text on the heap, so that moving this keeps their views valid.
struct OutlinedText {
  std::optional<LargeTextTurns::Turn> turn;  // first, so that it is given back last
  TextLines lines;
  OutlineTree tree;
};

// Decodes bytes as a file from disk is decoded, then splits and outlines them into the empty
// *out, which holds the text's turn until it goes. False, with *out empty, when cancel came while
// waiting for the turn.
bool OutlineText(std::string bytes, const ParserSettings& settings, LargeTextTurns& turns,
                 OutlinedText* out, const Cancellation* cancel = nullptr);

// The same for a text decoded already (an open document's), which is shared, not copied.
bool OutlineDecoded(std::shared_ptr<const std::string> text, const ParserSettings& settings,
                    LargeTextTurns& turns, OutlinedText* out, const Cancellation* cancel = nullptr);

}  // namespace veltrane::lsp
