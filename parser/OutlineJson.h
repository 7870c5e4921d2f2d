#pragma once
// The outline tree as JSON, for programs that read it.

#include <string>

#include "parser/OutlineTree.h"

namespace veltrane {

// The root nodes as a JSON array, each node an object
// {"caption":TEXT,"image":N,"data":N,"expanded":BOOL,"children":[...]}, on one line.
void AppendOutlineJson(const OutlineTree& tree, std::string& out);

// The Data of each node of the collecting list, as a JSON array.
void AppendCollectJson(const CollectList& collect, std::string& out);

}  // namespace veltrane
