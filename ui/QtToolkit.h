#pragma once
// The toolkit services over Qt: forms run modally in their windows, boxes are Qt's dialogs, the
// screen and the system colours are the primary screen's and the application palette's.

#include <QPoint>
#include <QString>
#include <memory>
#include <vector>

#include "platform/ToolkitServices.h"

class QDialog;
class QWidget;

namespace veltrane::ui {

class FormWindow;
class HelpWindow;

class QtToolkit : public ToolkitServices {
 public:
  // Needs a QApplication.
  QtToolkit();
  ~QtToolkit() override;

  void ShowMessage(const std::string& text) override;
  TModalResult MessageDlg(const std::string& text, TMsgDlgType type,
                          TMsgDlgButtons buttons) override;
  std::string InputBox(const std::string& caption, const std::string& prompt,
                       const std::string& defaultText) override;
  void HelpContext(const std::string& helpFile, int context) override;
  TModalResult ShowModal(TForm& form) override;
  void CloseForm(TForm& form) override;
  int ScreenHeight() const override;
  int ScrollBarWidth() const override;
  int ColorDepth() const override;
  TColor SystemColor(TColor systemColor) const override;
  double Now() const override;
  int HintHidePause() const override { return hintHidePause_; }
  void SetHintHidePause(int milliseconds) override { hintHidePause_ = milliseconds; }

  // The window of a form in its modal run, or none.
  FormWindow* WindowOf(const TForm& form) const;
  // The help window, once help was asked for; none before.
  HelpWindow* Help() const { return help_.get(); }

 protected:
  // Runs a box or a form's window until it closes, then gives the focus back to its owner; the
  // dialog's result.
  int RunDialog(QDialog& dialog);
  // The run itself: a modal loop of the dialog's own.
  virtual int RunModally(QDialog& dialog);
  // A form's window has appeared, after its show handler; it is gone, after its hide handler.
  virtual void FormShown(TForm&) {}
  virtual void FormClosed(TForm&) {}

 private:
  // The window a box belongs to: the innermost modal run's, else the active window.
  QWidget* BoxParent() const;

  struct Run {
    TForm* form;
    FormWindow* window;
  };
  std::vector<Run> runs_;
  std::unique_ptr<HelpWindow> help_;
  int hintHidePause_ = 2500;
};

// Shows a control's hint at a place on the screen for the installed toolkit's hint hide pause.
void ShowHint(QWidget* widget, const QPoint& globalPos, const QString& hint);

}  // namespace veltrane::ui
