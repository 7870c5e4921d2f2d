#pragma once
// Small trees written as text for the navigator's tests: one node a line, two blanks per depth,
// a trailing " +" for an expanded node; and the tree printed back the same way.

#include <sstream>
#include <string>
#include <vector>

#include "navigator/TreeView.h"

namespace veltrane::support {

inline void BuildTree(OutlineTree& tree, const std::string& text) {
  std::vector<OutlineNode*> path;
  std::vector<OutlineNode*> expanded;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    const std::size_t depth = line.find_first_not_of(' ') / 2;
    std::string caption = line.substr(depth * 2);
    const bool open = caption.size() > 2 && caption.ends_with(" +");
    if (open) caption.resize(caption.size() - 2);
    path.resize(depth);
    OutlineNode* node = tree.AddChild(depth ? path.back() : nullptr, caption);
    path.push_back(node);
    if (open) expanded.push_back(node);
  }
  for (OutlineNode* node : expanded) tree.Expand(node);
}

// The first node in tree order with that caption, below collapsed nodes too; none if none.
inline OutlineNode* FindNode(const OutlineTree& tree, const std::string& caption) {
  std::vector<OutlineNode*> stack;
  for (int k = tree.RootCount() - 1; k >= 0; --k) stack.push_back(tree.Root(k));
  while (!stack.empty()) {
    OutlineNode* node = stack.back();
    stack.pop_back();
    if (node->Caption() == caption) return node;
    for (int k = node->Count() - 1; k >= 0; --k) stack.push_back(node->Item(k));
  }
  return nullptr;
}

inline void PrintLevel(const OutlineNode* node, int depth, std::string& out) {
  for (; node; node = node->GetNextSibling()) {
    out += std::string(depth * 2, ' ') + node->Caption() + (node->Expanded() ? " +" : "") + "\n";
    PrintLevel(node->GetFirstChild(), depth + 1, out);
  }
}

inline std::string TreeText(const OutlineTree& tree) {
  std::string out;
  PrintLevel(tree.GetFirstNode(), 0, out);
  return out;
}

}  // namespace veltrane::support
