// Filling a node of the navigator's tree when it expands.
#include "navigator/FVeltrane.h"
#include "parser/OutlineImages.h"
#include "platform/SoftAssert.h"

namespace veltrane {

namespace {

constexpr std::int32_t kLastBrowseRoot = -4;

}  // namespace

void TVeltraneForm::TreeViewExpanding(TObject*, OutlineNode* Node, bool&) {
  VELTRANE_ASSERT(Node, return );
  if (Node->ImageIndex() == kImageFolder) Node->SetImageIndex(kImageFolderOpen);
  const std::int32_t data = Node->Data();
  if (data >= 0 && data <= 99999) return;
  // A browse root is filled once; it records that by taking Data 0.
  if (!Node->Parent() && data < 0 && data >= kLastBrowseRoot) {
    OutlineTree& tree = TreeView.Items;
    tree.BeginUpdate();
    Node->SetData(0);
    tree.DeleteChildren(Node);
    tree.EndUpdate();
  }
}

}  // namespace veltrane
