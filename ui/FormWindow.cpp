#include "ui/FormWindow.h"

#include <QEvent>
#include <QKeyEvent>
#include <cstdio>
#include <exception>

#include "ui/KeyCodes.h"
#include "ui/QtConvert.h"

namespace veltrane::ui {

namespace {

template <typename F>
void Guarded(const char* what, F&& run) {
  try {
    run();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "Veltrane: %s failed: %s\n", what, error.what());
  } catch (...) {
    std::fprintf(stderr, "Veltrane: %s failed\n", what);
  }
}

}  // namespace

FormWindow::FormWindow(TForm& form, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), form_(form) {
  setObjectName(ToQString(form.ClassName));
  setModal(true);
  setWindowTitle(ToQString(form.Caption));
  setFont(ToQFont(form.Font));
}

void FormWindow::Dispatch(const std::function<void()>& handler) {
  ++depth_;
  Guarded("a handler", handler);
  Guarded("showing the form", [this] { Refresh(); });
  --depth_;
  // A handler that sets a modal result ends the run, as on the platform.
  if (depth_ == 0 && form_.Modal && form_.ModalResult != mrNone) EndRun();
}

void FormWindow::EndRun() {
  if (isVisible()) done(form_.ModalResult);
}

bool FormWindow::event(QEvent* event) {
  // Only a live run loses the activation; a window on its way out closes anyway.
  if (event->type() == QEvent::WindowDeactivate && RunLive() && form_.OnDeactivate)
    Dispatch([this] { form_.OnDeactivate(&form_); });
  return QDialog::event(event);
}

void FormWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Without a window manager nobody else gives a new window the focus.
  activateWindow();
}

// A key that the focused widget left goes to the form's handler; then Escape clicks the cancel
// button, and does nothing in a form without one.
void FormWindow::keyPressEvent(QKeyEvent* event) {
  if (int key = VirtualKey(*event); key != 0 && form_.OnKeyDown) {
    const TShiftState shift = ShiftState(event->modifiers());
    Dispatch([&] { form_.OnKeyDown(&form_, key, shift); });
    if (key == 0) {
      event->accept();
      return;
    }
  }
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    if (TButton* cancel = CancelButton(form_)) Dispatch([cancel] { cancel->Click(); });
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void FormWindow::reject() {
  if (RunLive()) Dispatch([this] { form_.Close(); });
}

TButton* CancelButton(const TWinControl& control) {
  for (TControl* child : control.Controls()) {
    if (auto* button = dynamic_cast<TButton*>(child); button && button->Cancel) return button;
    if (auto* inner = dynamic_cast<TWinControl*>(child))
      if (TButton* button = CancelButton(*inner)) return button;
  }
  return nullptr;
}

}  // namespace veltrane::ui
