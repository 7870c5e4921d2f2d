// The navigator's keys and tool bar: digits and buttons jump to the numbered roots, Enter
// activates, Escape closes, F1 shows the About box.
#include "navigator/FVeltrane.h"
#include "parser/OutlineImages.h"
#include "platform/SoftAssert.h"
#include "settings/FVeltraneOptions.h"

namespace veltrane {

void TVeltraneForm::TreeViewKeyDown(TObject*, int& Key, TShiftState Shift) {
  if (FFinding) {
    FindKeyDown(Key, Shift);
    return;
  }
  if (Key == 'F' && (Shift & ssCtrl)) {
    Key = 0;
    StartFinding();
  } else if (Key == VK_RETURN) {
    Key = 0;
    Button1Click(nullptr);
  } else if (Key == VK_ESCAPE) {
    Key = 0;
    Close();
  } else if (Key >= '1' && Key <= '9') {
    const int position = Key - '1';
    Key = 0;
    ShortCutToEntry(position);
  } else if (Key >= VK_NUMPAD0 + 1 && Key <= VK_NUMPAD0 + 9) {
    const int position = Key - (VK_NUMPAD0 + 1);
    Key = 0;
    ShortCutToEntry(position);
  } else if (Key == VK_F1) {
    Key = 0;
    TBAboutClick(nullptr);
  }
}

// Every release re-arms the keyboard toggle of Enter.
void TVeltraneForm::TreeViewKeyUp(TObject*, int& Key, TShiftState) {
  lastToggleTime = 0;
  Key = 0;
}

// Letters, "p" among them, reach the tree's incremental search.
void TVeltraneForm::TreeViewKeyPress(TObject*, char& Key) {
  if (FFinding) {
    FindKeyPress(Key);
    return;
  }
  if (Key == '\r' || Key == '\x1b' || Key == ' ' || (Key >= '1' && Key <= '9')) Key = 0;
}

void TVeltraneForm::TreeViewDblClick(TObject* Sender) {
  if (FEverywhere)
    ActivateEverywhereRow();
  else
    Button1Click(Sender);
}

// Positions count the roots that exist. A position past the last root changes nothing.
void TVeltraneForm::ShortCutToEntry(int n) {
  OutlineNode* node = TreeView.Items.GetFirstNode();
  if (!node) return;
  if (!node->Caption().starts_with('1')) n -= 6;
  for (int k = 0; k < n && node; ++k) node = node->GetNextSibling();
  if (!node) return;
  TreeView.SetSelected(node);
  TreeView.MakeVisible(node);
  TreeView.Toggle(node);
}

void TVeltraneForm::TBClassClick(TObject* Sender) {
  if (const auto* button = dynamic_cast<const TComponent*>(Sender)) ShortCutToEntry(button->Tag);
}

void TVeltraneForm::TBAboutClick(TObject*) {
  OwnWindow([] {
    if (showAboutBox) showAboutBox();
  });
  if (optionsChanged) {
    // An emptied list never matches the buffer, so the tree is built with the new settings.
    if (lastBuf) lastBuf->clear();
    FormShow(this);
  }
  FDrills.clear();
  TreeView.SetSelected(TreeView.Items.GetFirstNode());
}

void TVeltraneForm::TreeViewCollapsing(TObject*, OutlineNode* Node, bool& AllowCollapse) {
  AllowCollapse = true;
  VELTRANE_ASSERT(Node, return );
  if (Node->ImageIndex() == kImageFolderOpen) Node->SetImageIndex(kImageFolder);
}

// The selected image always follows the node's image in the outline tree, so there is nothing
// to correct; the handler stays for the widget that asks.
void TVeltraneForm::TreeViewGetSelectedIndex(TObject*, OutlineNode*) {}

}  // namespace veltrane
