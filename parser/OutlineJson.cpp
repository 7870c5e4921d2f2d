/*
 * Builds JSON by appending to the caller's string, whose earlier content stays. The tree is
 * written depth-first, one recursive call for each node, and the collecting list as a flat array
 * of numbers.
 */
#include "parser/OutlineJson.h"

#include "platform/JsonText.h"
#include "platform/SoftAssert.h"

namespace veltrane {

namespace {

void AppendNode(const OutlineNode& node, std::string& out) {
  out += "{\"caption\":";
  AppendJsonString(node.Caption(), out);
  out += ",\"image\":";
  out += std::to_string(node.ImageIndex());
  out += ",\"data\":";
  out += std::to_string(node.Data());
  out += node.Expanded() ? ",\"expanded\":true" : ",\"expanded\":false";
  out += ",\"children\":[";
  for (int k = 0; k < node.Count(); ++k) {
    if (k > 0) out += ',';
    AppendNode(*node.Item(k), out);
  }
  out += "]}";
}

}  // namespace

void AppendOutlineJson(const OutlineTree& tree, std::string& out) {
  out += '[';
  for (int k = 0; k < tree.RootCount(); ++k) {
    if (k > 0) out += ',';
    AppendNode(*tree.Root(k), out);
  }
  out += ']';
}

void AppendCollectJson(const CollectList& collect, std::string& out) {
  out += '[';
  // Commas follow what was written, not the position, so a skipped null leaves no gap: Data 5,
  // null, Data 7 gives [5,7].
  bool first = true;
  for (const OutlineNode* node : collect) {
    VELTRANE_ASSERT(node, continue);
    if (!first) out += ',';
    first = false;
    out += std::to_string(node->Data());
  }
  out += ']';
}

}  // namespace veltrane
