/*
 * Writes a tree recursively, each node before its children, and a collect list on one line, both
 * appended to the caller's string.
 */
#include "parser/OutlineText.h"

#include "platform/AsciiText.h"
#include "platform/SoftAssert.h"

namespace veltrane {

namespace {

void AppendNode(const OutlineNode& node, int depth, std::string& out, const NodeLineExtra& extra) {
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
  AppendEscapedText(node.Caption(), out);
  out += '\t';
  out += std::to_string(node.ImageIndex());
  out += '\t';
  out += std::to_string(node.Data());
  if (node.Expanded()) out += "\texpanded";
  // The extra words come after the optional "expanded" and before the line break, so they stay on
  // the node's own line.
  if (extra) extra(node, out);
  out += '\n';
  // Children are written even when the node is collapsed.
  for (int k = 0; k < node.Count(); ++k) AppendNode(*node.Item(k), depth + 1, out, extra);
}

}  // namespace

void AppendOutlineText(const OutlineTree& tree, std::string& out, const NodeLineExtra& extra) {
  for (int k = 0; k < tree.RootCount(); ++k) AppendNode(*tree.Root(k), 0, out, extra);
}

void AppendCollectText(const CollectList& collect, std::string& out) {
  out += "collect:";
  for (const OutlineNode* node : collect) {
    // A null entry is skipped and adds nothing to the line.
    VELTRANE_ASSERT(node, continue);
    out += ' ';
    out += std::to_string(node->Data());
  }
  out += '\n';
}

}  // namespace veltrane
