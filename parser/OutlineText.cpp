#include "parser/OutlineText.h"

#include "platform/SoftAssert.h"

namespace veltrane {

namespace {

void AppendEscaped(const std::string& caption, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::size_t plain = 0;  // start of the run that needs no escape
  for (std::size_t k = 0; k < caption.size(); ++k) {
    const auto c = static_cast<unsigned char>(caption[k]);
    if (c >= 32 && c != '\\') continue;
    out.append(caption, plain, k - plain);
    plain = k + 1;
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  out.append(caption, plain, std::string::npos);
}

void AppendNode(const OutlineNode& node, int depth, std::string& out, const NodeLineExtra& extra) {
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
  AppendEscaped(node.Caption(), out);
  out += '\t';
  out += std::to_string(node.ImageIndex());
  out += '\t';
  out += std::to_string(node.Data());
  if (node.Expanded()) out += "\texpanded";
  if (extra) extra(node, out);
  out += '\n';
  for (int k = 0; k < node.Count(); ++k) AppendNode(*node.Item(k), depth + 1, out, extra);
}

}  // namespace

void AppendOutlineText(const OutlineTree& tree, std::string& out, const NodeLineExtra& extra) {
  for (int k = 0; k < tree.RootCount(); ++k) AppendNode(*tree.Root(k), 0, out, extra);
}

void AppendCollectText(const CollectList& collect, std::string& out) {
  out += "collect:";
  for (const OutlineNode* node : collect) {
    VELTRANE_ASSERT(node, continue);
    out += ' ';
    out += std::to_string(node->Data());
  }
  out += '\n';
}

}  // namespace veltrane
