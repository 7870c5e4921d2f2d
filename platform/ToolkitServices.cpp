#include "platform/ToolkitServices.h"

#include <cstdio>

#include "platform/SoftAssert.h"

namespace veltrane {

namespace {

ToolkitServices* gToolkit = nullptr;

// Stands in when no toolkit was installed, which is a bug of the program that runs the add-in:
// it shows nothing, says so on every call, and gives the answer that changes nothing.
class NoToolkit final : public ToolkitServices {
 public:
  void ShowMessage(const std::string&) override { Refuse("ShowMessage"); }
  TModalResult MessageDlg(const std::string&, TMsgDlgType, TMsgDlgButtons buttons) override {
    Refuse("MessageDlg");
    // Yes and No together are 3, which contains mbNo, so the answer is mrNo; a box with mbOK alone
    // gets mrCancel.
    return (buttons & mbNo) ? mrNo : mrCancel;
  }
  std::string InputBox(const std::string&, const std::string&,
                       const std::string& defaultText) override {
    Refuse("InputBox");
    return defaultText;
  }
  void HelpContext(const std::string&, int) override { Refuse("HelpContext"); }
  TModalResult ShowModal(TForm&) override {
    Refuse("ShowModal");
    return mrCancel;
  }
  void CloseForm(TForm&) override { Refuse("CloseForm"); }
  int ScreenHeight() const override { return Refuse("ScreenHeight"); }
  int ScrollBarWidth() const override { return Refuse("ScrollBarWidth"); }
  int ColorDepth() const override { return Refuse("ColorDepth"); }
  TColor SystemColor(TColor) const override { return static_cast<TColor>(Refuse("SystemColor")); }
  double Now() const override { return Refuse("Now"); }
  int HintHidePause() const override { return Refuse("HintHidePause"); }
  void SetHintHidePause(int) override { Refuse("SetHintHidePause"); }

 private:
  // Returns 0 so that the numeric methods can log and answer in one expression.
  static int Refuse(const char* call) {
    std::fprintf(stderr, "no toolkit services installed: %s refused\n", call);
    return 0;
  }
};

}  // namespace

ToolkitServices& Toolkit() {
  // Static, so the reference stays valid after the return. The pointer is tested on each call, so
  // a later SetToolkit takes effect.
  static NoToolkit none;
  VELTRANE_ASSERT(gToolkit, return none);
  return *gToolkit;
}

// The pointer is not owned; set it to null before destroying the toolkit.
void SetToolkit(ToolkitServices* toolkit) {
  gToolkit = toolkit;
}

}  // namespace veltrane
