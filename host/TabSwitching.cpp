/*
 * Creates window-wide shortcut actions that move a tab widget's current page by one step, wrapping
 * at the ends, and give the new page the focus.
 */
#include "host/TabSwitching.h"

#include <QAction>
#include <QTabWidget>
#include <QWidget>

namespace veltrane::hosteditor {

int SteppedTab(int current, int count, int step) {
  if (count <= 0) return -1;
  if (current < 0) return step > 0 ? 0 : count - 1;
  // C++ keeps the sign in a remainder, hence the added count: from tab 0 of 3, step -1 gives -1,
  // then 2.
  return ((current + step) % count + count) % count;
}

void AddTabSwitchKeys(QWidget* window, QTabWidget* tabs) {
  auto add = [window, tabs](const char* name, int step, QList<QKeySequence> keys) {
    auto* action = new QAction(window);
    action->setObjectName(name);
    action->setShortcuts(keys);
    // Wherever the focus is in the window, the find bar's fields included.
    action->setShortcutContext(Qt::WindowShortcut);
    // With tabs as the context object, the connection ends when the tab widget is destroyed, so
    // its pointer is not used afterwards.
    QObject::connect(action, &QAction::triggered, tabs, [tabs, step] {
      const int index = SteppedTab(tabs->currentIndex(), tabs->count(), step);
      if (index < 0) return;
      tabs->setCurrentIndex(index);
      if (QWidget* page = tabs->currentWidget()) page->setFocus();
    });
    window->addAction(action);
  };
  // X reports Shift+Tab as Backtab, with Shift still held.
  add("NextTabAction", 1, {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence("Ctrl+PgDown")});
  add("PreviousTabAction", -1,
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence("Ctrl+PgUp")});
}

}  // namespace veltrane::hosteditor
