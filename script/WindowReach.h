#pragma once
// What a user can reach in a window of the add-in: usable controls, its default and cancel
// buttons, the click of a control by its kind, names edited in place.

#include <functional>

#include "platform/Components.h"

namespace veltrane::script {

// A modal window closes once it has its result.
inline bool Closed(const TForm& form) {
  return form.ModalResult != mrNone;
}

// A user reaches a control only when it and everything holding it is enabled and visible.
bool Usable(const TControl& control);

// The first usable button that Enter (default) or Escape (cancel) clicks, or none.
TButton* DialogButton(const TWinControl& parent, bool cancel);

// How a click reaches the component, by its kind; none when it cannot be clicked.
std::function<void()> ClickOf(TComponent* component);

// A name edited in place ends when the user turns to anything else, keeping the name as it
// stands.
void EndInPlaceEdits(const TWinControl& parent);

}  // namespace veltrane::script
