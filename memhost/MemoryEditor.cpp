/*
 * Implements the chain of editing interfaces over a document held in memory: a module hands out an
 * editor, which hands out readers, writers and views. They share the host state, which carries the
 * settings for provoked failures and the counters, and refer to the document weakly. Readers and
 * views work directly on the live document, whereas a writer collects its edits and applies them
 * when it is destroyed.
 */
#include "memhost/MemoryEditor.h"

#include <algorithm>
#include <cstring>

namespace veltrane::memhost {

namespace {

// Holds its document weakly: once the file is closed every operation fails.
class DocumentInterface : protected Counted {
 public:
  DocumentInterface(std::shared_ptr<HostState> state, const std::shared_ptr<Document>& document)
      : Counted(std::move(state)), document_(document) {}

 protected:
  // An operation that needs the document locks it for its own duration, so the document cannot
  // vanish halfway through the call.
  std::weak_ptr<Document> document_;
};

class Reader final : public TIEditReader, DocumentInterface {
 public:
  // The base is initialised first, so state_ is read here rather than the moved-from parameter.
  // The allowance is fixed at creation; a later change of failReadsAfter does not reach this
  // reader.
  Reader(std::shared_ptr<HostState> state, const std::shared_ptr<Document>& document)
      : DocumentInterface(std::move(state), document),
        requestsLeft_(state_->failReadsAfter.value_or(-1)) {}

  // Refused requests count too, and one refused for its arguments still uses up the allowance.
  // With an allowance of 2, the third request and those after it return -1. In a text of 6 bytes,
  // position 4 and count 10 copy 2 bytes; position 6 or beyond returns 0. No terminating zero is
  // written.
  int GetText(int Position, char* Buffer, int Count) override {
    ++state_->getTextRequests;
    if (requestsLeft_ == 0) return -1;
    if (requestsLeft_ > 0) --requestsLeft_;
    const auto document = document_.lock();
    if (!document || Position < 0 || Count < 0) return -1;
    const std::string& text = document->text;
    const std::size_t from = std::min<std::size_t>(Position, text.size());
    const std::size_t count = std::min<std::size_t>(Count, text.size() - from);
    std::memcpy(Buffer, text.data() + from, count);
    return static_cast<int>(count);
  }

 private:
  int requestsLeft_;  // negative: never fails
};

// Walks forward through old_, a copy of the text taken at creation, while building new_. On
// "abcdef", CopyTo(2), DeleteTo(3) and Insert("X") leave "abX" in new_ and position_ at 4; the
// destructor adds the rest, giving "abXef".
class Writer final : public TIEditWriter, DocumentInterface {
 public:
  Writer(std::shared_ptr<HostState> state, const std::shared_ptr<Document>& document)
      : DocumentInterface(std::move(state), document), old_(document->text) {}

  ~Writer() override {
    const auto document = document_.lock();
    // A writer that only copied leaves the buffer as it is now, whoever changed it since.
    if (!document || failed_ || !changed_) return;
    // The part of old_ not yet reached is kept, so a caller need not copy to the end. The undo
    // entry is the text the document holds at this moment, moved out before the new text takes its
    // place.
    std::string text = std::move(new_);
    text.append(old_, position_);
    document->undo.push_back(std::move(document->text));
    document->text = std::move(text);
  }

  // Pos is an offset into the old text and is not itself copied. Going backwards fails, the
  // current position copies nothing, and a position past the end is clipped.
  bool CopyTo(int Pos) override {
    if (!Usable() || Pos < static_cast<long>(position_)) return Fail();
    const std::size_t to = std::min<std::size_t>(Pos, old_.size());
    new_.append(old_, position_, to - position_);
    position_ = to;
    return true;
  }

  bool DeleteTo(int Pos) override {
    // Pos is the last character dropped, so one before the writer's position drops nothing.
    if (!Usable() || Pos + 1L < static_cast<long>(position_)) return Fail();
    const std::size_t to = std::min<std::size_t>(static_cast<std::size_t>(Pos + 1L), old_.size());
    // Compared after clipping, so a deletion that drops nothing does not count as a change and
    // creates no undo entry.
    changed_ = changed_ || to > position_;
    position_ = to;
    return true;
  }

  // position_ stays put because it counts characters of the old text; successive insertions
  // therefore follow one another.
  bool Insert(std::string_view Text) override {
    if (!Usable()) return Fail();
    new_ += Text;
    changed_ = changed_ || !Text.empty();
    return true;
  }

 private:
  // Asked anew at each operation, so closing the file or setting a write failure also affects a
  // writer already handed out.
  bool Usable() const {
    const auto document = document_.lock();
    return document && !state_->writesFail.contains(document->path) && !failed_;
  }
  // A writer that failed once changes nothing.
  bool Fail() {
    failed_ = true;
    return false;
  }

  const std::string old_;
  std::string new_;
  std::size_t position_ = 0;
  bool changed_ = false;
  bool failed_ = false;
};

class View final : public TIEditView, DocumentInterface {
 public:
  using DocumentInterface::DocumentInterface;

  // Index 0 is the cursor and 1 the top-left position; other indices give a default position here
  // and are ignored by SetPos.
  TEditPos GetPos(int Index) override {
    const auto document = document_.lock();
    if (!document) return {};
    return Index == 0 ? document->cursor : Index == 1 ? document->top : TEditPos{};
  }

  void SetPos(int Index, TEditPos Value) override {
    const auto document = document_.lock();
    if (!document) return;
    if (Index == 0) document->cursor = Value;
    if (Index == 1) document->top = Value;
  }

  // Read from the shared state, so a new size shows at once in views already handed out.
  TEditSize GetSize() override { return state_->viewSize; }
};

class Editor final : public TIEditorInterface, DocumentInterface {
 public:
  using DocumentInterface::DocumentInterface;

  std::unique_ptr<TIEditReader> CreateReader() override {
    const auto document = document_.lock();
    if (!document) return nullptr;
    return std::make_unique<Reader>(state_, document);
  }

  std::unique_ptr<TIEditWriter> CreateUndoableWriter() override {
    const auto document = document_.lock();
    if (!document) return nullptr;
    return std::make_unique<Writer>(state_, document);
  }

  std::unique_ptr<TIEditView> GetView(int Index) override {
    const auto document = document_.lock();
    if (!document || Index != 0) return nullptr;
    return std::make_unique<View>(state_, document);
  }
};

class Module final : public TIModuleInterface, DocumentInterface {
 public:
  using DocumentInterface::DocumentInterface;

  // The current file is set before the notice runs, so the callback sees the new one. The local
  // lock keeps the path valid even if the callback closes the file.
  bool ShowSource() override {
    const auto document = document_.lock();
    if (!document || state_->showSourceFails.contains(document->path)) return false;
    state_->currentFile = document->path;
    if (state_->onShowSource) state_->onShowSource(document->path);
    return true;
  }

  std::unique_ptr<TIEditorInterface> GetEditorInterface() override {
    const auto document = document_.lock();
    if (!document) return nullptr;
    return std::make_unique<Editor>(state_, document);
  }
};

}  // namespace

// The module keeps just a weak reference, so holding it does not keep the file open.
std::unique_ptr<TIModuleInterface> NewModule(std::shared_ptr<HostState> state,
                                             std::shared_ptr<Document> document) {
  return std::make_unique<Module>(std::move(state), document);
}

}  // namespace veltrane::memhost
