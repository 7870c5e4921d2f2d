// Another application: shows a window, takes the keyboard focus, says so on standard output and
// stays up for the milliseconds given.
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int stay = argc > 1 ? QString(argv[1]).toInt() : 3000;
  QLabel window(QStringLiteral("another application"));
  window.setWindowTitle(QStringLiteral("focus thief"));
  window.resize(300, 100);
  window.move(50, 50);
  window.show();
  window.activateWindow();
  const bool active = QTest::qWaitForWindowActive(&window, 5000);
  std::printf("%s\n", active ? "active" : "not active");
  std::fflush(stdout);
  QTimer::singleShot(stay, &app, &QApplication::quit);
  return app.exec();
}
