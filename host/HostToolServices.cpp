// The host's tool services over the editor window.
#include <QPointer>

#include "host/EditorWindow.h"
#include "host/HostInterfaces.h"
#include "host/HostRegistry.h"
#include "host/SourceEditor.h"

namespace veltrane::hosteditor {

namespace {

class ToolServices final : public TIToolServices {
 public:
  explicit ToolServices(EditorWindow* window) : window_(window) {}

  std::string GetCurrentFile() override {
    SourceEditor* editor = window_ ? window_->CurrentEditor() : nullptr;
    return editor ? editor->FileName() : std::string();
  }

  std::string GetProjectName() override { return window_ ? window_->ProjectName() : std::string(); }

  std::unique_ptr<TIModuleInterface> GetModuleInterface(const std::string& FileName) override {
    SourceEditor* editor = window_ ? window_->EditorOf(FileName) : nullptr;
    if (!editor) return nullptr;
    return NewModule(window_, editor);
  }

  bool IsFileOpen(const std::string& FileName) override {
    return window_ && window_->EditorOf(FileName);
  }

  bool OpenFile(const std::string& FileName) override {
    if (!window_) return false;
    const Result<SourceEditor*> opened = window_->OpenFile(FileName);
    if (opened) return true;
    // The add-in does not look at the result: the status bar tells the user, no box in the way.
    window_->ShowStatus(QString::fromStdString("Cannot open " + opened.error().message));
    return false;
  }

  bool EnumProjectUnits(const TProjectEnumProc& Proc, void* Param) override {
    if (!window_) return false;
    // A copy, so that a callback opening or saving the project does not disturb the walk.
    const std::vector<ProjectUnit> units = window_->ProjectUnits();
    for (const ProjectUnit& unit : units) {
      if (!Proc(Param, unit.fileName, unit.unitName, unit.formName)) return false;
    }
    return true;
  }

  std::string GetUnitName(int Index) override {
    if (!window_) return {};
    const std::vector<ProjectUnit>& units = window_->ProjectUnits();
    if (Index < 0 || Index >= static_cast<int>(units.size())) return {};
    return units[static_cast<std::size_t>(Index)].fileName;
  }

  std::string GetBaseRegistryKey() override { return kHostBaseKey; }

  std::unique_ptr<TIMainMenuIntf> GetMainMenu() override {
    if (!window_) return nullptr;
    return NewMainMenu(window_);
  }

 private:
  QPointer<EditorWindow> window_;
};

}  // namespace

std::unique_ptr<TIToolServices> NewToolServices(EditorWindow* window) {
  return std::make_unique<ToolServices>(window);
}

}  // namespace veltrane::hosteditor
