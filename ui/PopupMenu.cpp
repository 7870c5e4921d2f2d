#include "ui/PopupMenu.h"

#include <QMenu>
#include <utility>
#include <vector>

#include "ui/QtConvert.h"

namespace veltrane::ui {

void ShowPopupMenu(TPopupMenu& menu, HandlerRunner& runner, QWidget* parent,
                   const QPoint& globalPos) {
  runner.Dispatch([&menu] { menu.Popup(); });
  QMenu shown(parent);
  std::vector<std::pair<QAction*, TMenuItem*>> actions;
  for (TMenuItem* item : menu.Items) {
    if (!item->Visible) continue;
    if (item->Caption == "-") {
      shown.addSeparator();
      continue;
    }
    QAction* action = shown.addAction(ToQString(item->Caption));
    action->setEnabled(item->Enabled);
    actions.emplace_back(action, item);
  }
  if (actions.empty()) return;
  // The choice runs after the menu is gone, so that a box or an editor it opens gets the focus.
  QAction* chosen = shown.exec(globalPos);
  for (const auto& [action, item] : actions) {
    if (action == chosen) runner.Dispatch([item = item] { item->Click(); });
  }
}

}  // namespace veltrane::ui
