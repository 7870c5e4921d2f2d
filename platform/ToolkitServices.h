#pragma once
// What the add-in asks of the widget toolkit: boxes, help, modal forms, screen metrics, system
// colours, the clock. Qt implements it for the real windows; tests use ScriptedToolkit.

#include <string>

#include "platform/Colors.h"

namespace veltrane {

class TForm;

enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

using TMsgDlgButtons = unsigned;
inline constexpr TMsgDlgButtons mbYes = 1;
inline constexpr TMsgDlgButtons mbNo = 2;
inline constexpr TMsgDlgButtons mbOK = 4;
inline constexpr TMsgDlgButtons mbCancel = 8;

class ToolkitServices {
 public:
  virtual ~ToolkitServices() = default;

  // A plain message box with an OK button.
  virtual void ShowMessage(const std::string& text) = 0;
  // A box of the given type with the given buttons; the button chosen.
  virtual TModalResult MessageDlg(const std::string& text, TMsgDlgType type,
                                  TMsgDlgButtons buttons) = 0;
  // The text entered, or defaultText when the user cancels.
  virtual std::string InputBox(const std::string& caption, const std::string& prompt,
                               const std::string& defaultText) = 0;
  // Help at a context of a help file: the topic of that context.
  virtual void HelpContext(const std::string& helpFile, int context) = 0;

  // Shows the form modally: its OnShow runs, the user works in it until it is closed, its
  // OnHide runs; the result is the form's ModalResult (mrCancel when simply closed).
  virtual TModalResult ShowModal(TForm& form) = 0;
  // Ends the form's modal run with mrCancel unless a result is set, or hides a non-modal form.
  virtual void CloseForm(TForm& form) = 0;

  virtual int ScreenHeight() const = 0;
  virtual int ScrollBarWidth() const = 0;  // of a vertical scroll bar, in pixels
  virtual int ColorDepth() const = 0;      // bits per pixel
  virtual TColor SystemColor(TColor systemColor) const = 0;
  // Days since 1899-12-30, the fraction being the time of day.
  virtual double Now() const = 0;

  // How long a hint stays up, in milliseconds.
  virtual int HintHidePause() const = 0;
  virtual void SetHintHidePause(int milliseconds) = 0;
};

// The toolkit the add-in talks to, installed by whoever runs it: the Qt windows, or a test or
// tool with its ScriptedToolkit. Without one, a soft assert, and a toolkit that shows nothing and
// refuses each call on standard error with the answer that changes nothing: Cancel or No, the
// default text, zero.
ToolkitServices& Toolkit();
void SetToolkit(ToolkitServices* toolkit);

}  // namespace veltrane
