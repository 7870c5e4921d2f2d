#pragma once
// The unit outline parser: the lines of an Object Pascal source become the five outline entries
// and the declarations below them.

#include "parser/OutlineTree.h"
#include "parser/ParserSettings.h"
#include "platform/LineList.h"

namespace veltrane {

// Appends "1. Classes" to "5. Functions" as the last children of parent (none: the root
// level), filled from lines, shaped by the options settings answers during the call. With
// collect, the routine nodes of the implementation part are appended to it in line order. Never
// fails; unrecognised text is skipped.
void ParseLines(const LineList& lines, OutlineNode* parent, OutlineTree& tree,
                const ParserSettings& settings, CollectList* collect = nullptr);

// The same over views of the lines, for callers that hold the text themselves.
void ParseLines(LineViews lines, OutlineNode* parent, OutlineTree& tree,
                const ParserSettings& settings, CollectList* collect = nullptr);

}  // namespace veltrane
