#pragma once
// A source text held together with its lines and its outline, so that the lines' views stay
// valid for as long as the outline is used.

#include <string>
#include <string_view>
#include <vector>

#include "parser/OutlineTree.h"
#include "parser/ParserSettings.h"

namespace veltrane::lsp {

struct OutlinedText {
  std::string text;
  std::vector<std::string_view> lines;
  OutlineTree tree;
};

// Decodes text as a file from disk is decoded, so that a buffer and its file outline alike, then
// splits and outlines it into the empty *out.
void OutlineText(std::string text, const ParserSettings& settings, OutlinedText* out);

}  // namespace veltrane::lsp
