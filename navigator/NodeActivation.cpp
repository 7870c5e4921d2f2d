// Activating the selected node: Enter, or a double-click.
#include "navigator/FVeltrane.h"
#include "settings/FVeltraneOptions.h"

namespace veltrane {

namespace {

// How long after one keyboard toggle a repeated Enter does nothing, in days.
constexpr double kToggleGuard = 0.0001;

}  // namespace

void TVeltraneForm::Button1Click(TObject* Sender) {
  OutlineNode* node = TreeView.Selected();
  if (!node) return;
  // With "Expands node or Warps", a double-click on a node with children is the tree's own.
  if (!Options().RBWarpToCode.Checked() && node->HasChildren() && Sender) return;
  if (node->Data() <= 0 && !Sender) ToggleByKeyboard(node);
}

// A held Enter repeats without a release: it toggles once until the key comes up.
void TVeltraneForm::ToggleByKeyboard(OutlineNode* node) {
  const double now = Toolkit().Now();
  if (now - lastToggleTime <= kToggleGuard) return;
  lastToggleTime = now;
  TreeView.Toggle(node);
}

}  // namespace veltrane
