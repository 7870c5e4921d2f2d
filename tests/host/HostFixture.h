#pragma once
// An editor window of the host, shown offscreen, with its tool services and files of the test
// in a temporary directory.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "host/EditorWindow.h"
#include "host/HostInterfaces.h"
#include "host/SourceEditor.h"
#include "tests/host/ScriptedPrompts.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

namespace veltrane::hosteditor {

class HostFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    savedCwd_ = std::filesystem::current_path();
    window = std::make_unique<EditorWindow>(prompts);
    window->resize(900, 600);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    services = NewToolServices(window.get());
  }
  void TearDown() override {
    services.reset();
    window.reset();
    std::filesystem::current_path(savedCwd_);
  }

  // Writes the file and opens it in the window.
  SourceEditor* Open(const std::string& name, const std::string& text) {
    const std::string path = dir / name;
    support::WriteFile(path, text);
    const Result<SourceEditor*> editor = window->OpenFile(path);
    EXPECT_TRUE(editor) << editor.error().message;
    return editor.value_or(nullptr);
  }

  // Closes the file, letting its changes go.
  void CloseDiscarding(SourceEditor* editor) {
    if (editor->isModified()) prompts.saveChoices.push_back(HostPrompts::SaveChoice::Discard);
    EXPECT_TRUE(window->Close(editor));
    Settle();
  }

  // Lets queued events run: deferred deletions, timers of zero.
  static void Settle() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Makes the widget the active window, as a click into it does.
  static void Activate(QWidget* widget) {
    widget->activateWindow();
    QApplication::setActiveWindow(widget);
    Settle();
  }

  support::TempDir dir;
  ScriptedPrompts prompts;
  std::unique_ptr<EditorWindow> window;
  std::unique_ptr<TIToolServices> services;

 private:
  std::filesystem::path savedCwd_;
};

}  // namespace veltrane::hosteditor
