#include "navigator/DrillMemory.h"

#include <string_view>
#include <unordered_map>

namespace veltrane {

namespace {

constexpr const char* kEndOfLevel = "-";

OutlineNode* FindSibling(OutlineNode* first, const std::string& caption) {
  for (OutlineNode* node = first; node; node = node->GetNextSibling()) {
    if (node->Caption() == caption) return node;
  }
  return nullptr;
}

// The first node of a level by caption. A long level is indexed once, so that restoring many
// nodes of it stays linear; expanding a node changes only its own children, never the level.
class LevelLookup {
 public:
  explicit LevelLookup(OutlineNode* first) : first_(first) {}
  OutlineNode* Find(const std::string& caption) {
    if (++lookups_ <= kScanLookups) return FindSibling(first_, caption);
    if (index_.empty()) {
      for (OutlineNode* node = first_; node; node = node->GetNextSibling())
        index_.try_emplace(node->Caption(), node);
    }
    const auto found = index_.find(caption);
    return found == index_.end() ? nullptr : found->second;
  }

 private:
  static constexpr int kScanLookups = 4;
  OutlineNode* first_;
  int lookups_ = 0;
  std::unordered_map<std::string_view, OutlineNode*> index_;
};

// Restores the level of parent's children (none: the root level).
void RestoreLevel(const TStringList& list, std::size_t& position, TTreeView& tree,
                  OutlineNode* parent) {
  LevelLookup level(parent ? parent->GetFirstChild() : tree.Items.GetFirstNode());
  while (position < list.size() && list[position] != kEndOfLevel) {
    if (OutlineNode* node = level.Find(list[position])) {
      tree.Expand(node);
      ++position;
      RestoreLevel(list, position, tree, node);
    } else {
      SkipDrill(list, position);
      ++position;
    }
  }
  if (position < list.size()) ++position;
}

}  // namespace

void SaveFocusedPath(TStringList& list, const OutlineNode* node) {
  for (; node; node = node->Parent()) list.push_back(node->Caption());
}

OutlineNode* FindSavedPath(const TStringList& list, int level, OutlineNode* first) {
  // Iterative, so that a deep path costs no stack.
  while (level >= 0 && level < static_cast<int>(list.size())) {
    OutlineNode* node = FindSibling(first, list[static_cast<std::size_t>(level)]);
    if (!node || level == 0) return node;
    first = node->GetFirstChild();
    --level;
  }
  return nullptr;
}

void SaveDrills(TStringList& list, const OutlineNode* first) {
  for (const OutlineNode* node = first; node; node = node->GetNextSibling()) {
    if (node->Expanded()) {
      list.push_back(node->Caption());
      SaveDrills(list, node->GetFirstChild());
    }
  }
  list.push_back(kEndOfLevel);
}

void RestoreDrills(const TStringList& list, TTreeView& tree) {
  std::size_t position = 0;
  RestoreLevel(list, position, tree, nullptr);
}

void SkipDrill(const TStringList& list, std::size_t& position) {
  int depth = 1;
  while (depth > 0 && position + 1 < list.size()) {
    ++position;
    depth += list[position] == kEndOfLevel ? -1 : 1;
  }
  if (depth > 0) position = list.size();
}

}  // namespace veltrane
