#pragma once
// The outline tree: captioned nodes with an image and an integer Data, in an ordered tree that
// a tree widget shows through a listener.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/SoftAssert.h"

namespace veltrane {

class OutlineTree;

class OutlineNode final {
 public:
  OutlineNode(const OutlineNode&) = delete;
  OutlineNode& operator=(const OutlineNode&) = delete;

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  int ImageIndex() const { return image_; }
  // The selected image always follows the image index.
  int SelectedIndex() const { return image_; }
  void SetImageIndex(int image);
  std::int32_t Data() const { return data_; }
  void SetData(std::int32_t data) { data_ = data; }

  // None for a node of the root level.
  OutlineNode* Parent() const;
  int Index() const { return index_; }
  int Level() const;
  int Count() const { return static_cast<int>(children_.size()); }
  bool HasChildren() const { return !children_.empty(); }
  // None, and a soft assert, for an index out of range.
  OutlineNode* Item(int index) const {
    VELTRANE_ASSERT(index >= 0 && index < Count(), return nullptr);
    return children_[static_cast<std::size_t>(index)].get();
  }
  OutlineNode* GetFirstChild() const;
  OutlineNode* GetLastChild() const;
  OutlineNode* GetNextSibling() const;
  OutlineNode* GetPrevSibling() const;
  bool Expanded() const { return expanded_; }
  OutlineTree& Owner() const { return *tree_; }

 private:
  friend class OutlineTree;
  OutlineNode(OutlineTree* tree, OutlineNode* parent, std::string caption, std::int32_t data)
      : tree_(tree), parent_(parent), caption_(std::move(caption)), data_(data) {}
  void Reindex(std::size_t from);

  OutlineTree* tree_;
  OutlineNode* parent_;  // the hidden root for the root level
  std::string caption_;
  std::int32_t data_;
  int image_ = 0;
  int index_ = 0;
  bool expanded_ = false;
  std::vector<std::unique_ptr<OutlineNode>> children_;
};

// Told of every change, so that a model of a widget library can follow the tree. Inside a batch
// (BeginUpdate .. EndUpdate) the single notification is a reset around the whole batch.
class OutlineTreeListener {
 public:
  virtual ~OutlineTreeListener() = default;
  // parent is none for the root level; first..last are child indexes, inclusive.
  virtual void ChildrenAboutToBeInserted(OutlineNode* parent, int first, int last) = 0;
  virtual void ChildrenInserted(OutlineNode* parent, int first, int last) = 0;
  virtual void ChildrenAboutToBeRemoved(OutlineNode* parent, int first, int last) = 0;
  virtual void ChildrenRemoved(OutlineNode* parent, int first, int last) = 0;
  virtual void AboutToReset() = 0;
  virtual void Reset() = 0;
  virtual void ChildrenAboutToBeReordered(OutlineNode* parent) = 0;
  virtual void ChildrenReordered(OutlineNode* parent) = 0;
  virtual void NodeChanged(OutlineNode* node) = 0;  // caption or image
  virtual void ExpansionChanged(OutlineNode* node) = 0;
};

using CollectList = std::vector<OutlineNode*>;

class OutlineTree final {
 public:
  OutlineTree();
  ~OutlineTree();
  OutlineTree(const OutlineTree&) = delete;
  OutlineTree& operator=(const OutlineTree&) = delete;

  // Appends a node as the last child of parent (none: the root level) and returns it. The
  // operations below that take a node expect one of this tree: any other is refused with a soft
  // assert, and AddChild then returns none.
  OutlineNode* AddChild(OutlineNode* parent, std::string caption, std::int32_t data = 0);

  int RootCount() const { return root_->Count(); }
  OutlineNode* Root(int index) const { return root_->Item(index); }
  OutlineNode* GetFirstNode() const { return root_->GetFirstChild(); }
  bool IsEmpty() const { return !root_->HasChildren(); }

  // Stable, ascending by caption with A-Z folded to a-z; ties by plain byte order.
  void SortChildren(OutlineNode* parent);

  // A node without children is never expanded.
  void Expand(OutlineNode* node);
  void Collapse(OutlineNode* node);

  // Deleting the last child of a node collapses it.
  void Delete(OutlineNode* node);
  void DeleteChildren(OutlineNode* node);
  void Clear();

  // Batches nest; the outermost EndUpdate sends the one notification of the batch.
  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return updateDepth_ > 0; }

  void SetListener(OutlineTreeListener* listener) { listener_ = listener; }

  // Told of every removal before the nodes go, inside a batch too, so that whoever holds a node
  // (the selection of a view) can let go of it: children first..last of parent (none: the root
  // level), inclusive.
  using RemovalObserver = std::function<void(OutlineNode* parent, int first, int last)>;
  void SetRemovalObserver(RemovalObserver observer) { removalObserver_ = std::move(observer); }

  // Caption order used by SortChildren: true when a sorts before b.
  static bool CaptionLess(const std::string& a, const std::string& b);

 private:
  friend class OutlineNode;
  OutlineNode* Outer(OutlineNode* node) const { return node == root_.get() ? nullptr : node; }
  OutlineNode* Inner(OutlineNode* parent) const { return parent ? parent : root_.get(); }
  // Listener calls outside a batch; inside one, the first change opens the batch's reset.
  OutlineTreeListener* Direct();
  void RemoveChildren(OutlineNode* parent, std::size_t first, std::size_t count);

  std::unique_ptr<OutlineNode> root_;
  OutlineTreeListener* listener_ = nullptr;
  RemovalObserver removalObserver_;
  int updateDepth_ = 0;
  bool batchReset_ = false;
};

}  // namespace veltrane
