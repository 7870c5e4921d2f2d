#pragma once
// Menu items of the host's own menus.

#include <QKeySequence>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QObject;

namespace veltrane::hosteditor {

// Appends an item named name (for the scenarios and the tests) with one key; run runs while
// receiver lives.
QAction* AddMenuItem(QMenu* menu, const QObject* receiver, const QString& caption, const char* name,
                     const QKeySequence& key, std::function<void()> run);

}  // namespace veltrane::hosteditor
