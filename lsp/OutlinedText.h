#pragma once
// A source text held together with its lines and its outline, so that the lines' views stay
// valid for as long as the outline is used.

#include <string>

#include "parser/OutlineTree.h"
#include "parser/ParserSettings.h"
#include "platform/LineList.h"

namespace veltrane::lsp {

// The lines keep their text on the heap, so that moving this keeps their views valid.
struct OutlinedText {
  TextLines lines;
  OutlineTree tree;
};

// Decodes text as a file from disk is decoded, so that a buffer and its file outline alike, then
// splits and outlines it into the empty *out.
void OutlineText(std::string text, const ParserSettings& settings, OutlinedText* out);

}  // namespace veltrane::lsp
