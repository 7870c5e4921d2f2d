/*
 * Stores and edits the tree while keeping a listener in step with it. The root level hangs below a
 * hidden root node, which Inner and Outer translate to and from null, so one code path serves all
 * levels. Structural edits call Direct first, announce the change, alter the children, restore
 * their indexes and then confirm. Within a batch Direct returns null and the edits collapse into
 * one reset, closed by the outermost EndUpdate. Removals also go to the observer, batch or not.
 */
#include "parser/OutlineTree.h"

#include "parser/OutlineImages.h"
#include "platform/AsciiText.h"

#include <algorithm>
#include <cstring>

namespace veltrane {

void OutlineNode::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  if (auto* l = tree_->Direct()) l->NodeChanged(this);
}

void OutlineNode::SetImageIndex(int image) {
  VELTRANE_ASSERT(image >= 0 && image < kImageCount, return );
  // An unchanged image sends no notification, unlike SetCaption, which notifies even for an equal
  // caption.
  if (image_ == image) return;
  image_ = image;
  if (auto* l = tree_->Direct()) l->NodeChanged(this);
}

OutlineNode* OutlineNode::Parent() const {
  return tree_->Outer(parent_);
}

int OutlineNode::Level() const {
  int level = 0;
  for (const OutlineNode* p = Parent(); p; p = p->Parent()) ++level;
  return level;
}

OutlineNode* OutlineNode::GetFirstChild() const {
  return children_.empty() ? nullptr : children_.front().get();
}

OutlineNode* OutlineNode::GetLastChild() const {
  return children_.empty() ? nullptr : children_.back().get();
}

OutlineNode* OutlineNode::GetNextSibling() const {
  // Siblings are found through the stored index, which must therefore match the node's position
  // after every insertion, sort or removal.
  const auto next = static_cast<std::size_t>(index_) + 1;
  return next < parent_->children_.size() ? parent_->children_[next].get() : nullptr;
}

OutlineNode* OutlineNode::GetPrevSibling() const {
  return index_ > 0 ? parent_->children_[static_cast<std::size_t>(index_) - 1].get() : nullptr;
}

void OutlineNode::Reindex(std::size_t from) {
  for (std::size_t k = from; k < children_.size(); ++k) children_[k]->index_ = static_cast<int>(k);
}

OutlineTree::OutlineTree() : root_(new OutlineNode(this, nullptr, std::string(), 0)) {}

OutlineTree::~OutlineTree() = default;

OutlineTreeListener* OutlineTree::Direct() {
  if (!listener_) return nullptr;
  if (updateDepth_ == 0) return listener_;
  if (!batchReset_) {
    // Three AddChild calls in one batch send a single AboutToReset, from the first; a batch
    // without changes sends nothing.
    batchReset_ = true;
    listener_->AboutToReset();
  }
  return nullptr;
}

OutlineNode* OutlineTree::AddChild(OutlineNode* parent, std::string caption, std::int32_t data) {
  VELTRANE_ASSERT(!parent || parent->tree_ == this, return nullptr);
  OutlineNode* p = Inner(parent);
  const int index = p->Count();
  // The listener is fetched once and kept, so that both halves of the notification go to the same
  // one or are both left out.
  auto* l = Direct();
  if (l) l->ChildrenAboutToBeInserted(parent, index, index);
  p->children_.push_back(
      std::unique_ptr<OutlineNode>(new OutlineNode(this, p, std::move(caption), data)));
  OutlineNode* node = p->children_.back().get();
  node->index_ = index;
  if (l) l->ChildrenInserted(parent, index, index);
  return node;
}

// "unit10" sorts before "Unit2", since digits compare as characters. A caption that is a prefix of
// another comes first, and "Foo" precedes "foo" only through the final byte comparison. Unsigned
// bytes put values above 127 after ASCII.
bool OutlineTree::CaptionLess(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t k = 0; k < n; ++k) {
    const auto ca = static_cast<unsigned char>(LowerAscii(a[k]));
    const auto cb = static_cast<unsigned char>(LowerAscii(b[k]));
    if (ca != cb) return ca < cb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

void OutlineTree::SortChildren(OutlineNode* parent) {
  VELTRANE_ASSERT(!parent || parent->tree_ == this, return );
  OutlineNode* p = Inner(parent);
  if (p->Count() < 2) return;
  auto* l = Direct();
  if (l) l->ChildrenAboutToBeReordered(parent);
  // Only the owning pointers move; node addresses held elsewhere stay valid.
  std::stable_sort(p->children_.begin(), p->children_.end(), [](const auto& a, const auto& b) {
    return CaptionLess(a->caption_, b->caption_);
  });
  p->Reindex(0);
  if (l) l->ChildrenReordered(parent);
}

void OutlineTree::Expand(OutlineNode* node) {
  VELTRANE_ASSERT(!node || node->tree_ == this, return );
  if (!node || node->expanded_ || !node->HasChildren()) return;
  node->expanded_ = true;
  if (auto* l = Direct()) l->ExpansionChanged(node);
}

void OutlineTree::Collapse(OutlineNode* node) {
  VELTRANE_ASSERT(!node || node->tree_ == this, return );
  if (!node || !node->expanded_) return;
  node->expanded_ = false;
  if (auto* l = Direct()) l->ExpansionChanged(node);
}

void OutlineTree::RemoveChildren(OutlineNode* p, std::size_t first, std::size_t count) {
  if (count == 0) return;
  OutlineNode* parent = Outer(p);
  const int a = static_cast<int>(first);
  // The range is inclusive: first 2 and count 3 give 2 to 4. The early return for a count of 0
  // keeps it from being empty.
  const int b = static_cast<int>(first + count - 1);
  // The observer must run while the nodes still exist and their indexes still hold.
  if (removalObserver_) removalObserver_(parent, a, b);
  auto* l = Direct();
  if (l) l->ChildrenAboutToBeRemoved(parent, a, b);
  // Detach before destroying, so that no node is reachable while it is being freed.
  std::vector<std::unique_ptr<OutlineNode>> gone;
  gone.reserve(count);
  auto from = p->children_.begin() + static_cast<std::ptrdiff_t>(first);
  std::move(from, from + static_cast<std::ptrdiff_t>(count), std::back_inserter(gone));
  p->children_.erase(from, from + static_cast<std::ptrdiff_t>(count));
  // Nodes before first keep their positions, so renumbering starts there.
  p->Reindex(first);
  if (l) l->ChildrenRemoved(parent, a, b);
  // An expanded node must have children. The hidden root has no outer form and is left out.
  if (parent && !p->HasChildren()) Collapse(parent);
}

void OutlineTree::Delete(OutlineNode* node) {
  VELTRANE_ASSERT(!node || node->tree_ == this, return );
  if (!node) return;
  RemoveChildren(node->parent_, static_cast<std::size_t>(node->index_), 1);
}

void OutlineTree::DeleteChildren(OutlineNode* node) {
  VELTRANE_ASSERT(!node || node->tree_ == this, return );
  if (!node) return;
  RemoveChildren(node, 0, node->children_.size());
}

void OutlineTree::Clear() {
  if (!root_->HasChildren()) return;
  // Clearing is announced to the listener as a reset, but the observer still gets the full root
  // range.
  if (removalObserver_) removalObserver_(nullptr, 0, root_->Count() - 1);
  auto* l = Direct();
  if (l) l->AboutToReset();
  std::vector<std::unique_ptr<OutlineNode>> gone = std::move(root_->children_);
  root_->children_.clear();
  gone.clear();
  if (l) l->Reset();
}

void OutlineTree::BeginUpdate() {
  ++updateDepth_;
}

void OutlineTree::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored.
  if (updateDepth_ == 0) return;
  if (--updateDepth_ > 0) return;
  if (batchReset_) {
    // The flag is cleared before the call, so a batch opened from within Reset starts afresh.
    batchReset_ = false;
    if (listener_) listener_->Reset();
  }
}

}  // namespace veltrane
