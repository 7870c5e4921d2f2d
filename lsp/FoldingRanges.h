#pragma once
// textDocument/foldingRange: the blocks of a document that an editor can fold, by lines.
//
// Class, record, object and interface bodies, routine bodies (from the heading), begin, try,
// case and asm blocks and anonymous records fold up to the line before their "end", and repeat
// blocks up to the line before their "until", so that the closer stays in sight as in folds of
// other languages. Uses clauses, {$region} to {$endregion} and comments of three lines or more
// (a run of // comments each opening its line counts as one) fold whole. Of ranges that start
// on the same line only the longest is kept, as clients show one fold a line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "symbols/Symbols.h"

namespace veltrane::lsp {

enum class FoldKind : std::uint8_t { kCode, kComment, kImports, kRegion };

struct FoldingRange {
  std::uint32_t startLine = 0;
  std::uint32_t endLine = 0;  // the last line folded away
  FoldKind kind = FoldKind::kCode;
  bool operator==(const FoldingRange&) const = default;
};

// The ranges of text, whose declarations (file index 0 its own) are file, by their start lines.
std::vector<FoldingRange> FoldingRanges(const symbols::FileSymbols& file, std::string_view text);

// The JSON array of FoldingRange objects.
void AppendFoldingRanges(const std::vector<FoldingRange>& ranges, std::string& out);

}  // namespace veltrane::lsp
