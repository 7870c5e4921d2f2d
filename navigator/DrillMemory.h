#pragma once
// What the navigator remembers across a rebuild of its tree, by captions along the path from the
// root level: the focused node, and the expanded nodes ("drills").

#include <cstddef>
#include <string>
#include <vector>

#include "navigator/TreeView.h"

namespace veltrane {

using TStringList = std::vector<std::string>;

// Appends the node's caption, then its parent's, up to the root level.
void SaveFocusedPath(TStringList& list, const OutlineNode* node);

// The node named by list[level] in the chain starting at first, then by list[level - 1] among
// its children, down to list[0]; none as soon as one level has no such node.
OutlineNode* FindSavedPath(const TStringList& list, int level, OutlineNode* first);

// Writes the expanded nodes of the chain starting at first as levels: each expanded node's
// caption followed by its children's level, every level ended by "-".
void SaveDrills(TStringList& list, const OutlineNode* first);

// Expands the saved nodes again, through the tree view, so that browse nodes fill as they do
// when the user expands them. A saved caption that no longer exists is passed over with
// everything saved below it.
void RestoreDrills(const TStringList& list, TTreeView& tree);

// From a caption at position, moves to the "-" that ends that node's level.
void SkipDrill(const TStringList& list, std::size_t& position);

}  // namespace veltrane
