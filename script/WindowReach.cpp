/*
 * Walks a window's tree of controls to find what a user could act on, and acts on it as the user
 * would. DialogButton descends depth first and asks Usable, which climbs the parents instead,
 * about each candidate. ClickOf turns a single component into a callable, and EndInPlaceEdits
 * visits every list below its parent.
 */
#include "script/WindowReach.h"

namespace veltrane::script {

bool Usable(const TControl& control) {
  for (const TControl* c = &control; c; c = c->Parent()) {
    if (!c->Enabled || !c->Visible) return false;
  }
  return true;
}

TButton* DialogButton(const TWinControl& parent, bool cancel) {
  for (TControl* child : parent.Controls()) {
    if (auto* button = dynamic_cast<TButton*>(child)) {
      // Usable climbs the whole parent chain, so a button inside a hidden panel is passed over
      // even though the descent enters that panel.
      if ((cancel ? button->Cancel : button->Default) && Usable(*button)) return button;
    }
    if (const auto* holder = dynamic_cast<const TWinControl*>(child)) {
      if (TButton* found = DialogButton(*holder, cancel)) return found;
    }
  }
  return nullptr;
}

// The callable holds a bare pointer, so the component must outlive it. A null component fits no
// cast and gives the empty function.
std::function<void()> ClickOf(TComponent* component) {
  if (auto* button = dynamic_cast<TButton*>(component)) return [button] { button->Click(); };
  if (auto* speed = dynamic_cast<TSpeedButton*>(component)) return [speed] { speed->Click(); };
  if (auto* tool = dynamic_cast<TToolButton*>(component)) return [tool] { tool->Click(); };
  if (auto* check = dynamic_cast<TButtonControl*>(component)) return [check] { check->Click(); };
  if (auto* item = dynamic_cast<TMenuItem*>(component)) return [item] { item->Click(); };
  return {};
}

void EndInPlaceEdits(const TWinControl& parent) {
  for (TControl* child : parent.Controls()) {
    if (auto* list = dynamic_cast<TListView*>(child); list && list->IsEditing())
      list->EndEdit(list->Items[static_cast<std::size_t>(list->EditingIndex())].Caption);
    if (const auto* holder = dynamic_cast<const TWinControl*>(child)) EndInPlaceEdits(*holder);
  }
}

}  // namespace veltrane::script
