#pragma once
// The QApplication of a benchmark program that shows windows: one for the program's life, under
// Qt's offscreen platform unless QT_QPA_PLATFORM names another.

#include <QApplication>
#include <QByteArray>

namespace veltrane::bench {

// programName is argv[0] of the first call, which makes the application.
inline QApplication& OffscreenApp(const char* programName) {
  static int argc = 1;
  static QByteArray name(programName);
  static char* argv[] = {name.data(), nullptr};
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

}  // namespace veltrane::bench
