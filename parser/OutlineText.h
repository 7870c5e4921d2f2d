#pragma once
// The printable form of an outline tree that tools print and tests compare.

#include <functional>
#include <string>

#include "parser/OutlineTree.h"

namespace veltrane {

// One line a node, depth-first: two blanks per depth, caption (with "\" as "\\", TAB as "\t"
// and any other byte below 32 as "\x" and two hex digits), TAB, image, TAB, Data, and TAB
// "expanded" when expanded. extra, when given, may append more TAB-separated words to a line
// (a view's selection, say) before its line break.
using NodeLineExtra = std::function<void(const OutlineNode& node, std::string& line)>;
void AppendOutlineText(const OutlineTree& tree, std::string& out, const NodeLineExtra& extra = {});

// "collect:" followed by a blank and the Data of each node, in list order.
void AppendCollectText(const CollectList& collect, std::string& out);

}  // namespace veltrane
