#pragma once
// The placeholder: the one child of a node whose outline or listing is not read yet, so that the
// node shows as one to expand. Its expansion replaces it.

#include <string>
#include <string_view>

#include "parser/OutlineImages.h"
#include "parser/OutlineTree.h"

namespace veltrane {

inline constexpr std::string_view kPlaceholderCaption = "token";

inline OutlineNode* AddPlaceholder(OutlineTree& tree, OutlineNode* parent) {
  return tree.AddChild(parent, std::string(kPlaceholderCaption));
}

// The placeholder's image is never set, which tells it from a line captioned the same.
inline bool IsPlaceholder(const OutlineNode& node) {
  return node.ImageIndex() == kImageDefault && node.Caption() == kPlaceholderCaption;
}

}  // namespace veltrane
