#pragma once
// The add-in's windows as a scenario acts in them through their Qt widgets: keys through QTest
// to the focused widget, clicks on the named controls' widgets, the tree view's own selection
// and expansion.

#include "script/ScriptWorld.h"
#include "ui/QtToolkit.h"

namespace veltrane::hosteditor {

class ScriptWindows final : public script::WindowDriver {
 public:
  explicit ScriptWindows(ui::QtToolkit& toolkit) : toolkit_(toolkit) {}

  void Key(TForm& form, const script::KeyStroke& stroke, int downs) override;
  void TurnTo(TForm& form) override;
  void Select(TVeltraneForm& form, OutlineNode* node) override;
  void Expand(TVeltraneForm& form, OutlineNode* node) override;
  void Collapse(TVeltraneForm& form, OutlineNode* node) override;
  void DblClick(TForm& form) override;
  void Click(TForm& form, TComponent& component) override;
  void SetText(TForm& form, TComponent& edit, const std::string& text) override;
  void SetChecked(TForm& form, TComponent& check, bool checked) override;
  void SetItem(TForm& form, TComponent& control, int row) override;
  void Rename(TForm& form, TListView& list, int row, const std::string& text) override;
  void Popup(TForm& form, TPopupMenu& menu) override;
  void Close(TForm& form) override;
  void Deactivate(TForm& form) override;

 private:
  void ClickExpandButton(TVeltraneForm& form, OutlineNode* node, bool expand);

  ui::QtToolkit& toolkit_;
};

}  // namespace veltrane::hosteditor
