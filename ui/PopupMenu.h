#pragma once
// A popup menu of the component model shown as a Qt menu.

#include <QPoint>

#include "platform/Components.h"
#include "ui/HandlerRunner.h"

class QWidget;

namespace veltrane::ui {

// Runs the menu's OnPopup, shows its visible items as they are then, enabled or not, and clicks
// the item chosen once the menu has closed.
void ShowPopupMenu(TPopupMenu& menu, HandlerRunner& runner, QWidget* parent,
                   const QPoint& globalPos);

}  // namespace veltrane::ui
