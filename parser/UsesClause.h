#pragma once
// The uses clause reader: a clause, possibly spread over several lines and carrying comments,
// becomes a "uses" node with one child for each unit it names.

#include <cstddef>
#include <string>
#include <string_view>

#include "parser/OutlineTree.h"
#include "platform/LineList.h"

namespace veltrane {

// Reads the clause that opens on line i: a "uses" node below the Implementation entry when
// implementation is set, else below the Interface entry, with a used-unit node (Data -7,
// image 16, a "token" placeholder child) for each unit named.
void ReadUsesClause(LineViews lines, std::size_t i, bool implementation,
                    OutlineNode* interfaceEntry, OutlineNode* implementationEntry,
                    OutlineTree& tree);

// Removes "//", "{ }" and "(* *)" comments. The characters "(", "*", "/", "{", "}" and carriage
// returns are dropped even outside comments, except as the very last character of the text.
std::string StripComments(std::string_view text);

}  // namespace veltrane
