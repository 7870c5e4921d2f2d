#pragma once
// The Qt toolkit as a scenario sees it: the scenario's screen and clock; each box and help
// request printed as veltrane-script prints it; windows and boxes shown without a modal loop of
// their own while the scenario's commands act in them, a box closed by a click on the button its
// answer chooses.

#include "platform/ScriptedToolkit.h"
#include "script/Session.h"
#include "ui/QtToolkit.h"

namespace veltrane::hosteditor {

class ScriptToolkit final : public ui::QtToolkit {
 public:
  explicit ScriptToolkit(script::Session& session) : session_(session) {}

  ScriptedScreen& Screen() { return screen_; }

  void ShowMessage(const std::string& text) override;
  TModalResult MessageDlg(const std::string& text, TMsgDlgType type,
                          TMsgDlgButtons buttons) override;
  std::string InputBox(const std::string& caption, const std::string& prompt,
                       const std::string& defaultText) override;
  void HelpContext(const std::string& helpFile, int context) override;
  int ScreenHeight() const override { return screen_.screenHeight; }
  int ScrollBarWidth() const override { return screen_.scrollBarWidth; }
  int ColorDepth() const override { return screen_.colorDepth; }
  double Now() const override { return screen_.now; }

 protected:
  // Shows the dialog and carries out the scenario's commands until it closes.
  int RunModally(QDialog& dialog) override;
  void FormShown(TForm& form) override;
  void FormClosed(TForm& form) override;

 private:
  script::Session& session_;
  ScriptedScreen screen_;
  TMsgDlgButtons buttons_ = mbOK;  // of the message box about to run
};

}  // namespace veltrane::hosteditor
