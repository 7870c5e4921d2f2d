#pragma once
// Keys that switch the window's tabs: Ctrl+Tab and Ctrl+PgDn to the next, Ctrl+Shift+Tab and
// Ctrl+PgUp to the previous, around the ends.

class QTabWidget;
class QWidget;

namespace veltrane::hosteditor {

// Adds them to window as its actions, whose shortcuts the editors leave to it.
void AddTabSwitchKeys(QWidget* window, QTabWidget* tabs);

// The tab step steps away from current, among count tabs, around the ends; -1 without tabs.
int SteppedTab(int current, int count, int step);

}  // namespace veltrane::hosteditor
