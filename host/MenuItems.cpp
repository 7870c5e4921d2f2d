/*
 * Creates each action as a child of its menu, so that the menu deletes it, and connects its
 * trigger to a callback that the connection keeps by value.
 */
#include "host/MenuItems.h"

#include <QAction>
#include <QMenu>

namespace veltrane::hosteditor {

QAction* AddMenuItem(QMenu* menu, const QObject* receiver, const QString& caption, const char* name,
                     const QKeySequence& key, std::function<void()> run) {
  auto* action = new QAction(caption, menu);
  action->setObjectName(name);
  action->setShortcut(key);
  QObject::connect(action, &QAction::triggered, receiver, [run = std::move(run)] { run(); });
  menu->addAction(action);
  return action;
}

}  // namespace veltrane::hosteditor
