#pragma once
// Code folding in an editor from the folding ranges of its text: a margin of boxed markers whose
// clicks fold and unfold the blocks, routines and comments that the ranges name.

#include <vector>

#include "lsp/FoldingRanges.h"

namespace veltrane::hosteditor {

class SourceEditor;

// The editor's fold level of each of lineCount lines: the base level plus the ranges that fold
// the line away, with the header flag on a line that starts a range.
std::vector<int> FoldLevels(const std::vector<lsp::FoldingRange>& ranges, int lineCount);

// Folds the editor's text from now on; its ranges follow the text shortly after each change.
void EnableCodeFolding(SourceEditor* editor);

// The ranges of the editor's text now, and its fold levels set from them.
void RefreshFolding(SourceEditor* editor);

}  // namespace veltrane::hosteditor
