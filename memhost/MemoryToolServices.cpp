/*
 * Answers questions about the open files and the project from the shared host state, and opens
 * files from disk into it. Module and menu interfaces are made on request and share that state, so
 * they can outlive the services object.
 */
#include "memhost/MemoryToolServices.h"

#include "memhost/MemoryEditor.h"
#include "memhost/MemoryMenu.h"
#include "platform/SourceText.h"

namespace veltrane::memhost {

namespace {

class ToolServices final : public TIToolServices {
 public:
  explicit ToolServices(std::shared_ptr<HostState> state) : state_(std::move(state)) {}

  std::string GetCurrentFile() override { return state_->currentFile; }
  std::string GetProjectName() override { return state_->projectName; }

  std::unique_ptr<TIModuleInterface> GetModuleInterface(const std::string& FileName) override {
    // Looks among the open documents only; a file that merely exists on disk gives none.
    auto document = state_->Find(FileName);
    if (!document) return nullptr;
    return NewModule(state_, std::move(document));
  }

  bool IsFileOpen(const std::string& FileName) override {
    return state_->Find(FileName) != nullptr;
  }

  // A file that cannot be read opens nothing and leaves the current file as it was.
  bool OpenFile(const std::string& FileName) override {
    const bool opened = OpenFromDisk(*state_, FileName).ok();
    // The notice comes after the state has changed, and also for a failed open or a file that was
    // open already.
    if (state_->onOpenFile) state_->onOpenFile(FileName, opened);
    return opened;
  }

  bool EnumProjectUnits(const TProjectEnumProc& Proc, void* Param) override {
    // A copy, so that a callback changing the project does not disturb the walk.
    const auto entries = state_->projectUnits;
    for (const auto& entry : entries) {
      // The first false from Proc stops the walk and becomes the result; a project without units
      // gives true.
      if (!Proc(Param, entry.fileName, entry.unitName, entry.formName)) return false;
    }
    return true;
  }

  std::string GetUnitName(int Index) override {
    if (Index < 0 || Index >= std::ssize(state_->projectUnits)) return {};
    return state_->projectUnits[Index].fileName;
  }

  std::string GetBaseRegistryKey() override { return "Software\\Borland\\Delphi\\4.0"; }

  std::unique_ptr<TIMainMenuIntf> GetMainMenu() override {
    if (!state_->menuBar) return nullptr;
    return NewMainMenu(state_);
  }

 private:
  std::shared_ptr<HostState> state_;
};

}  // namespace

Status OpenFromDisk(HostState& state, const std::string& path) {
  // An open document is not read again, so it can become current even when its file is gone from
  // disk.
  if (!state.Find(path)) {
    Result<std::string> text = ReadSourceFile(path);
    // Returns before currentFile is touched, which is what OpenFile relies on when a read fails.
    if (!text) return text.error();
    state.Open(path, std::move(text).value());
  }
  state.currentFile = path;
  return {};
}

std::unique_ptr<TIToolServices> NewToolServices(std::shared_ptr<HostState> state) {
  return std::make_unique<ToolServices>(std::move(state));
}

}  // namespace veltrane::memhost
