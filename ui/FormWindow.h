#pragma once
// The Qt window of one form object for one modal run: it runs the form's handlers on widget
// events and then shows what they changed.

#include <QDialog>
#include <memory>

#include "platform/Components.h"
#include "ui/HandlerRunner.h"

namespace veltrane::ui {

class FormWindow : public QDialog, public HandlerRunner {
 public:
  // The window is named after the form's class, so that tests and tools find it.
  FormWindow(TForm& form, QWidget* parent, Qt::WindowFlags flags);

  TForm& Form() const { return form_; }

  void Dispatch(const std::function<void()>& handler) final;
  bool InHandler() const final { return depth_ > 0; }

  // Shows the form's components in the widgets; runs after every handler.
  virtual void Refresh() = 0;
  // Ends the modal run with the form's result.
  void EndRun();

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // The window's close box: the form closes as by its Close.
  void reject() override;

 private:
  bool RunLive() const { return form_.Modal && form_.ModalResult == mrNone; }

  TForm& form_;
  int depth_ = 0;
};

// A dialog of fixed size with a title bar and a close box, as the options and About boxes are.
inline Qt::WindowFlags FixedDialogFlags() {
  return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
         Qt::MSWindowsFixedSizeDialogHint;
}

// The window for a form, by its class, or none for a form that has no window yet.
std::unique_ptr<FormWindow> MakeFormWindow(TForm& form, QWidget* parent);

// The first button of the form's controls that Escape clicks, or none.
TButton* CancelButton(const TWinControl& control);

}  // namespace veltrane::ui
