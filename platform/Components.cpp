#include "platform/Components.h"

#include <algorithm>

namespace veltrane {

TControl::~TControl() {
  // Leaves the parent's list, which would otherwise keep a pointer to a destroyed control.
  SetParent(nullptr);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent_ == parent) return;
  if (parent_) std::erase(parent_->controls_, this);
  parent_ = parent;
  if (parent_) parent_->controls_.push_back(this);
}

// Children may outlive their parent within one form's destruction.
TWinControl::~TWinControl() {
  // Clears the link directly, since SetParent would erase from the list being walked. A child
  // destroyed later then finds no parent to leave.
  for (TControl* child : controls_) child->parent_ = nullptr;
}

void TButton::Click() {
  if (OnClick) OnClick(this);
}

void TCheckBox::SetChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  if (OnClick) OnClick(this);
}

void TRadioButton::SetChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  if (!checked) return;
  if (TWinControl* parent = Parent()) {
    for (TControl* sibling : parent->Controls()) {
      auto* radio = dynamic_cast<TRadioButton*>(sibling);
      // Writes the field rather than calling SetChecked; the siblings go off without events, and
      // only the newly checked button fires.
      if (radio && radio != this) radio->checked_ = false;
    }
  }
  if (OnClick) OnClick(this);
}

void TEdit::SetText(std::string text) {
  if (text_ == text) return;
  text_ = std::move(text);
  if (OnChange) OnChange(this);
}

void TPaintBox::Paint(TCanvas& canvas) {
  canvas_ = &canvas;
  if (OnPaint) OnPaint(this);
  canvas_ = nullptr;
}

void TSpeedButton::Click() {
  if (OnClick) OnClick(this);
}

void TToolButton::Click() {
  if (OnClick) OnClick(this);
}

namespace {

// Depth first: a child is compared before its own children, and the first match in list order
// wins.
TComponent* FindControl(const TWinControl& parent, std::string_view name) {
  for (TControl* child : parent.Controls()) {
    if (child->Name == name) return child;
    if (const auto* holder = dynamic_cast<const TWinControl*>(child)) {
      if (TComponent* found = FindControl(*holder, name)) return found;
    }
  }
  return nullptr;
}

}  // namespace

TComponent* TForm::FindComponent(std::string_view name) const {
  if (TComponent* found = FindControl(*this, name)) return found;
  for (TComponent* component : components_) {
    if (component->Name == name) return component;
  }
  return nullptr;
}

void TListView::KeyDown(int& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
  if (IsEditing()) return;
  const int last = static_cast<int>(Items.size()) - 1;
  const bool selected = RowAt(ItemIndex) != nullptr;
  int row = 0;
  switch (Key) {
    case VK_UP:
      row = selected ? std::max(ItemIndex - 1, 0) : 0;
      break;
    case VK_DOWN:
      row = selected ? std::min(ItemIndex + 1, last) : 0;
      break;
    case VK_HOME:
      row = 0;
      break;
    case VK_END:
      row = last;
      break;
    default:
      return;
  }
  Key = 0;
  if (last >= 0) ItemIndex = row;
}

bool TListView::EditCaption(int row) {
  if (ReadOnly || !RowAt(row)) return false;
  editing_ = row;
  return true;
}

void TListView::EndEdit(std::string caption) {
  // When the rows have shrunk below the edited index, IsEditing is false and the typed caption is
  // dropped.
  if (IsEditing()) Items[static_cast<std::size_t>(editing_)].Caption = std::move(caption);
  editing_ = -1;
}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

void TPopupMenu::Popup() {
  if (OnPopup) OnPopup(this);
}

}  // namespace veltrane
