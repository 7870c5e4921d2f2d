// Modules of open files, and the editor, reader, writer and view below each.
#include <QPointer>
#include <cstdio>
#include <optional>
#include <vector>

#include "host/EditorWindow.h"
#include "host/HostInterfaces.h"
#include "host/SourceEditor.h"

namespace veltrane::hosteditor {

namespace {

// Holds its editor weakly: once the file is closed every operation fails.
class EditorHandle {
 public:
  explicit EditorHandle(SourceEditor* editor) : editor_(editor) {}
  SourceEditor* Editor() const {
    return editor_ && !editor_->IsClosed() ? editor_.data() : nullptr;
  }

 private:
  QPointer<SourceEditor> editor_;
};

class Reader final : public TIEditReader {
 public:
  explicit Reader(SourceEditor* editor) : handle_(editor) {}

  int GetText(int Position, char* Buffer, int Count) override {
    SourceEditor* editor = handle_.Editor();
    if (!editor || Position < 0 || Count < 0) return -1;
    return static_cast<int>(editor->CopyBytes(Position, Buffer, Count));
  }

 private:
  EditorHandle handle_;
};

// Collects the changes to the old text while it moves forward through it; they replace the text
// when the writer is released, in one undo step.
class Writer final : public TIEditWriter {
 public:
  explicit Writer(SourceEditor* editor)
      : handle_(editor), length_(editor->Length()), changeCount_(editor->ChangeCount()) {}

  ~Writer() override {
    Flush();
    SourceEditor* editor = handle_.Editor();
    if (!editor || failed_ || edits_.empty()) return;
    // Positions of an old text that someone else changed meanwhile would land anywhere.
    if (editor->ChangeCount() != changeCount_) {
      std::fprintf(stderr,
                   "veltrane-host: a writer's changes to %s were dropped: the text "
                   "changed while it was open\n",
                   editor->FileName().c_str());
      return;
    }
    editor->beginUndoAction();
    for (auto edit = edits_.rbegin(); edit != edits_.rend(); ++edit)
      editor->ReplaceBytes(edit->from, edit->to, edit->text);
    editor->endUndoAction();
  }

  bool CopyTo(int Pos) override {
    if (!Usable() || Pos < position_) return Fail();
    Flush();
    position_ = std::min<long>(Pos, length_);
    return true;
  }

  bool DeleteTo(int Pos) override {
    // Pos is the last character dropped, so one before the writer's position drops nothing.
    if (!Usable() || Pos + 1L < position_) return Fail();
    const long to = std::min<long>(Pos + 1L, length_);
    Pending().to = std::max(Pending().to, to);
    position_ = std::max(position_, to);
    return true;
  }

  bool Insert(std::string_view Text) override {
    if (!Usable()) return Fail();
    Pending().text += Text;
    return true;
  }

 private:
  struct Edit {
    long from;
    long to;
    std::string text;
  };

  bool Usable() const { return !failed_ && handle_.Editor(); }
  // A writer that failed once changes nothing.
  bool Fail() {
    failed_ = true;
    return false;
  }
  Edit& Pending() {
    if (!pending_) pending_ = Edit{position_, position_, {}};
    return *pending_;
  }
  void Flush() {
    if (pending_ && (pending_->to > pending_->from || !pending_->text.empty()))
      edits_.push_back(std::move(*pending_));
    pending_.reset();
  }

  EditorHandle handle_;
  const long length_;
  const std::uint64_t changeCount_;
  long position_ = 0;
  std::optional<Edit> pending_;
  std::vector<Edit> edits_;
  bool failed_ = false;
};

class View final : public TIEditView {
 public:
  explicit View(SourceEditor* editor) : handle_(editor) {}

  TEditPos GetPos(int Index) override {
    SourceEditor* editor = handle_.Editor();
    if (!editor) return {};
    return Index == 0 ? editor->Cursor() : Index == 1 ? editor->TopLeft() : TEditPos{};
  }

  void SetPos(int Index, TEditPos Value) override {
    SourceEditor* editor = handle_.Editor();
    if (!editor) return;
    if (Index == 0) editor->SetCursor(Value);
    if (Index == 1) editor->SetTopLeft(Value);
  }

  TEditSize GetSize() override {
    SourceEditor* editor = handle_.Editor();
    return editor ? editor->VisibleSize() : TEditSize{};
  }

 private:
  EditorHandle handle_;
};

class Editor final : public TIEditorInterface {
 public:
  explicit Editor(SourceEditor* editor) : handle_(editor) {}

  std::unique_ptr<TIEditReader> CreateReader() override {
    SourceEditor* editor = handle_.Editor();
    if (!editor) return nullptr;
    return std::make_unique<Reader>(editor);
  }

  std::unique_ptr<TIEditWriter> CreateUndoableWriter() override {
    SourceEditor* editor = handle_.Editor();
    if (!editor || editor->isReadOnly()) return nullptr;
    return std::make_unique<Writer>(editor);
  }

  // One view per file, as the editor shows each file in one tab.
  std::unique_ptr<TIEditView> GetView(int Index) override {
    SourceEditor* editor = handle_.Editor();
    if (!editor || Index != 0) return nullptr;
    return std::make_unique<View>(editor);
  }

 private:
  EditorHandle handle_;
};

class Module final : public TIModuleInterface {
 public:
  Module(EditorWindow* window, SourceEditor* editor) : window_(window), handle_(editor) {}

  bool ShowSource() override {
    SourceEditor* editor = handle_.Editor();
    return editor && window_ && window_->ShowEditor(editor);
  }

  std::unique_ptr<TIEditorInterface> GetEditorInterface() override {
    SourceEditor* editor = handle_.Editor();
    if (!editor) return nullptr;
    return std::make_unique<Editor>(editor);
  }

 private:
  QPointer<EditorWindow> window_;
  EditorHandle handle_;
};

}  // namespace

std::unique_ptr<TIModuleInterface> NewModule(EditorWindow* window, SourceEditor* editor) {
  return std::make_unique<Module>(window, editor);
}

}  // namespace veltrane::hosteditor
