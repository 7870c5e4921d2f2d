// Activating the selected node: Enter, or a double-click. A line warps the editor there, a file
// opens, a node without a line toggles from the keyboard.
#include <algorithm>

#include "browser/BrowseNodes.h"
#include "browser/UnitFiles.h"
#include "idebuffer/UIDEBuffer.h"
#include "navigator/FVeltrane.h"
#include "parser/OutlineImages.h"
#include "platform/FileNames.h"
#include "settings/FVeltraneOptions.h"

namespace veltrane {

namespace {

// How long after one keyboard toggle a repeated Enter does nothing, in days.
constexpr double kToggleGuard = 0.0001;

// The root of the node's chain, and the file node nearest the node below that root.
struct WarpChain {
  const OutlineNode* root = nullptr;
  const OutlineNode* fileNode = nullptr;
};

WarpChain ChainOf(const OutlineNode* node) {
  WarpChain chain;
  for (; node->Parent(); node = node->Parent()) {
    if (!chain.fileNode && IsFileNode(node)) chain.fileNode = node;
  }
  chain.root = node;
  return chain;
}

}  // namespace

void TVeltraneForm::Button1Click(TObject* Sender) {
  OutlineNode* node = TreeView.Selected();
  if (!node) return;
  // With "Expands node or Warps", a double-click on a node with children is the tree's own.
  if (!Options().RBWarpToCode.Checked() && node->HasChildren() && Sender) return;
  switch (KindOf(node)) {
    case BrowseKind::PackageUnit:
      if (!ShowSourceFile(FindContainsFile(node, FPackageFiles))) Close();
      return;
    case BrowseKind::SourceFile:
      if (!ShowSourceFile(NodeToFileName(node, vclPath, localLibPath))) Close();
      return;
    case BrowseKind::UsedUnit:
      if (!ShowSourceFile(FindUsesFile(node))) Close();
      return;
    case BrowseKind::ProjectUnit: {
      TIToolServices* services = IDEToolServices();
      if (!services) return;
      if (!ShowSourceFile(services->GetUnitName(node->Data() - kProjectUnitData))) Close();
      return;
    }
    case BrowseKind::Package: {
      const std::string file = FindPackageSource(node->Data() - kPackageData, FPackageFiles);
      if (FileExists(file)) {
        if (TIToolServices* services = IDEToolServices()) services->OpenFile(file);
        Close();
        return;
      }
      // It can no longer be expanded. The only change of the tree here that no expansion
      // refilters after.
      TreeView.Items.DeleteChildren(node);
      RefilterAfterTreeChange();
      OwnWindow([&file] {
        Toolkit().ShowMessage("Veltrane : Can't Find Package Source File \"" + file + "\".");
      });
      return;
    }
    default:
      break;
  }
  if (node->Data() >= 1) {
    Warp(node);
  } else if (!Sender) {
    ToggleByKeyboard(node);
  }
}

// The line is applied to the file of the nearest file node, resolved by that node's own kind;
// without one, a declaration of the active unit's outline warps in the active unit.
void TVeltraneForm::Warp(const OutlineNode* node) {
  const WarpChain chain = ChainOf(node);
  std::string file;
  if (chain.fileNode) {
    switch (KindOf(chain.fileNode)) {
      case BrowseKind::UsedUnit:
        file = FindUsesFile(chain.fileNode);
        break;
      case BrowseKind::SourceFile:
        file = NodeToFileName(chain.fileNode, vclPath, localLibPath);
        break;
      case BrowseKind::PackageUnit:
        file = FindContainsFile(chain.fileNode, FPackageFiles);
        break;
      default:  // a project unit: its caption, the file name without directory
        file = chain.fileNode->Caption();
        break;
    }
  } else {
    switch (chain.root->ImageIndex()) {
      case kImageProject:
      case kImagePackage:
      case kImageUnit:
      case kImageVclSource:
        return;  // a browse root's line without a unit: nothing to warp to
      default:
        break;
    }
  }
  if (!file.empty() && !FileFound(file)) return;
  WarpTo(file, 1, node->Data() + 1);
  Close();
}

bool TVeltraneForm::FileFound(const std::string& FileName) {
  if (FileExists(FileName)) return true;
  OwnWindow([] { Toolkit().ShowMessage("File not Found !"); });
  return false;
}

bool TVeltraneForm::ShowSourceFile(const std::string& FileName) {
  TIToolServices* services = IDEToolServices();
  if (!services) return false;
  const std::string bare = ExtractFileName(FileName);
  if (!services->IsFileOpen(FileName) && !services->IsFileOpen(bare)) {
    services->OpenFile(FileName);
    return false;
  }
  std::unique_ptr<TIModuleInterface> module = services->GetModuleInterface(FileName);
  if (!module) module = services->GetModuleInterface(bare);
  if (!module) return false;
  if (!module->ShowSource()) {
    OwnWindow([] { Toolkit().ShowMessage("Veltrane : Unable to Display Source !"); });
    return true;
  }
  return false;
}

void TVeltraneForm::WarpTo(const std::string& FileName, int Column, int Line) {
  TIEditView* view = nullptr;
  if (!FileName.empty()) {
    if (ShowSourceFile(FileName)) return;
    view = GetIDEView(FileName);
  } else {
    view = GetIDECurrentView();
  }
  if (view) {
    Column = std::clamp(Column, 1, 32767);
    Line = std::max(Line, 1);
    view->SetPos(0, {static_cast<std::int16_t>(Column), Line});
    // The target is the fourth line shown, and near the right edge when it lies beyond it.
    const int top = std::max(Line - 3, 1);
    const int width = view->GetSize().cx;
    const int left = width > Column ? 1 : Column - width + 2;
    view->SetPos(1, {static_cast<std::int16_t>(left), top});
  }
  FreeIDEView();
}

// A held Enter repeats without a release: it toggles once until the key comes up.
void TVeltraneForm::ToggleByKeyboard(OutlineNode* node) {
  const double now = Toolkit().Now();
  if (now - lastToggleTime <= kToggleGuard) return;
  lastToggleTime = now;
  TreeView.Toggle(node);
}

}  // namespace veltrane
