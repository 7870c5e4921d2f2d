#include "host/DemoShot.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "host/EditorWindow.h"
#include "host/SourceEditor.h"

namespace veltrane::hosteditor {

// Ctrl+W in the current editor, which the caller has given the focus.
bool GrabWithNavigator(EditorWindow& window, QImage* shot, std::string* err) {
  SourceEditor* editor = window.CurrentEditor();
  if (!editor) {
    *err = "no file is open";
    return false;
  }
  // The navigator is a window of its own: it is drawn over the editor where it stands.
  *shot = window.grab().toImage();
  bool navigatorShown = false;
  // A timer of this call's own: when no navigator comes up, it goes with the call.
  QTimer inNavigator;
  inNavigator.setSingleShot(true);
  QObject::connect(&inNavigator, &QTimer::timeout, [&] {
    QWidget* navigator = QApplication::activeModalWidget();
    auto* tree = navigator ? navigator->findChild<QTreeView*>() : nullptr;
    if (!tree) return;
    navigatorShown = true;
    QTest::keyClick(tree, Qt::Key_6);  // the project's units
    QApplication::processEvents();
    QPainter painter(shot);
    painter.drawPixmap(navigator->geometry().topLeft() - window.geometry().topLeft(),
                       navigator->grab());
    painter.end();
    QTest::keyClick(tree, Qt::Key_Escape);
  });
  inNavigator.start(0);
  QTest::keyClick(editor, Qt::Key_W, Qt::ControlModifier);
  if (!navigatorShown) *err = "Ctrl+W showed no navigator";
  return navigatorShown;
}

bool SaveDemoShot(EditorWindow& window, const std::string& file, std::string* err) {
  if (!QTest::qWaitForWindowExposed(&window)) {
    *err = "the window was never shown";
    return false;
  }
  SourceEditor* editor = window.CurrentEditor();
  if (!editor) {
    *err = "no file is open";
    return false;
  }
  QApplication::setActiveWindow(&window);
  editor->setFocus();
  QApplication::processEvents();

  QImage shot;
  if (!GrabWithNavigator(window, &shot, err)) return false;
  if (!shot.save(QString::fromStdString(file), "PNG")) {
    err->assign(file).append(": cannot write the picture");
    return false;
  }
  return true;
}

}  // namespace veltrane::hosteditor
