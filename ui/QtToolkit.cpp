/*
 * Carries out the component model's toolkit calls with Qt widgets. Message boxes, input boxes and
 * form windows go through RunDialog, which runs a nested event loop and afterwards reactivates the
 * owner window. ShowModal records each form it is running in a stack, and that stack decides which
 * window a new box belongs to and lets CloseForm find the window whose loop must end. The
 * remaining calls read the screen, style, palette and clock and convert the answers to the
 * component model's units.
 */
#include "ui/QtToolkit.h"

#include <QApplication>
#include <QDateTime>
#include <QInputDialog>
#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QToolTip>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/SoftAssert.h"
#include "ui/FormWindow.h"
#include "ui/HelpWindow.h"
#include "ui/QtConvert.h"

namespace veltrane::ui {

namespace {

QString ApplicationTitle() {
  const QString name = QGuiApplication::applicationDisplayName();
  return name.isEmpty() ? QStringLiteral("Veltrane") : name;
}

struct ButtonPair {
  TMsgDlgButtons ours;
  QMessageBox::StandardButton qt;
  TModalResult result;
};
// The order matters: MessageDlg makes the first entry that was asked for the default button. With
// mbOK and mbCancel that is OK; with mbYes, mbNo and mbCancel it is Yes.
constexpr ButtonPair kButtons[] = {
    {mbYes, QMessageBox::Yes, mrYes},
    {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},
    {mbCancel, QMessageBox::Cancel, mrCancel},
};

// Red sits in the low byte, the layout ToQColor unpacks: red 255, green 128, blue 0 gives
// 0x0080FF.
TColor FromQColor(const QColor& color) {
  return static_cast<TColor>(color.red()) | (static_cast<TColor>(color.green()) << 8) |
         (static_cast<TColor>(color.blue()) << 16);
}

const QScreen* Screen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  VELTRANE_ASSERT(screen, return nullptr);
  return screen;
}

}  // namespace

QtToolkit::QtToolkit() {
  VELTRANE_ASSERT(qobject_cast<QApplication*>(QCoreApplication::instance()), return );
}

// Defined here, where HelpWindow is a complete type; the header only declares it, and help_ has to
// delete it.
QtToolkit::~QtToolkit() = default;

// Without a window manager nobody gives the focus back to the window that a box came from.
int QtToolkit::RunDialog(QDialog& dialog) {
  // The nested loop can run code that destroys the owner; the QPointer then turns null instead of
  // dangling.
  QPointer<QWidget> owner = dialog.parentWidget();
  const int result = RunModally(dialog);
  if (owner && owner->isVisible()) owner->activateWindow();
  return result;
}

int QtToolkit::RunModally(QDialog& dialog) {
  return dialog.exec();
}

QWidget* QtToolkit::BoxParent() const {
  if (!runs_.empty()) return runs_.back().window;
  return QApplication::activeWindow();
}

void QtToolkit::ShowMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), ToQMultiLine(text), QMessageBox::Ok,
                  BoxParent());
  RunDialog(box);
}

TModalResult QtToolkit::MessageDlg(const std::string& text, TMsgDlgType type,
                                   TMsgDlgButtons buttons) {
  // An empty set would leave the box without a button from the table and without a default.
  if (buttons == 0) buttons = mbOK;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString title = ApplicationTitle();
  switch (type) {
    case mtWarning:
      icon = QMessageBox::Warning;
      title = QStringLiteral("Warning");
      break;
    case mtError:
      icon = QMessageBox::Critical;
      title = QStringLiteral("Error");
      break;
    case mtInformation:
      icon = QMessageBox::Information;
      title = QStringLiteral("Information");
      break;
    case mtConfirmation:
      icon = QMessageBox::Question;
      title = QStringLiteral("Confirm");
      break;
    case mtCustom:
      break;
  }
  QMessageBox::StandardButtons qtButtons;
  QMessageBox::StandardButton first = QMessageBox::NoButton;
  for (const ButtonPair& pair : kButtons) {
    if (!(buttons & pair.ours)) continue;
    qtButtons |= pair.qt;
    if (first == QMessageBox::NoButton) first = pair.qt;
  }
  QMessageBox box(icon, title, ToQMultiLine(text), qtButtons, BoxParent());
  box.setDefaultButton(first);
  const int chosen = RunDialog(box);
  for (const ButtonPair& pair : kButtons) {
    if ((buttons & pair.ours) && chosen == pair.qt) return pair.result;
  }
  // Closed without a choice: the answer that changes nothing.
  return (buttons & mbNo) ? mrNo : mrCancel;
}

std::string QtToolkit::InputBox(const std::string& caption, const std::string& prompt,
                                const std::string& defaultText) {
  QInputDialog dialog(BoxParent());
  dialog.setWindowTitle(ToQString(caption));
  dialog.setLabelText(ToQMultiLine(prompt));
  dialog.setTextValue(ToQString(defaultText));
  // Cancelling hands back the default text, so the caller can't tell it from accepting the text
  // unchanged.
  if (RunDialog(dialog) != QDialog::Accepted) return defaultText;
  return dialog.textValue().toStdString();
}

// The add-in has one help file, whose topics the window holds.
void QtToolkit::HelpContext(const std::string&, int context) {
  // Built on the first request and kept, so later topics reuse the same window.
  if (!help_) help_ = std::make_unique<HelpWindow>();
  help_->ShowTopic(context);
}

TModalResult QtToolkit::ShowModal(TForm& form) {
  VELTRANE_ASSERT(!WindowOf(form), return mrCancel);  // a form runs modally once at a time
  // Made before the run is recorded, so BoxParent still names the enclosing form's window, or the
  // active one, as parent.
  std::unique_ptr<FormWindow> window = MakeFormWindow(form, BoxParent());
  if (!window) {
    std::fprintf(stderr, "Veltrane: no window for the form %s\n", form.ClassName.c_str());
    return mrCancel;
  }
  // A result left from an earlier run would keep the loop below from starting.
  form.ModalResult = mrNone;
  form.Modal = true;
  form.Visible = true;
  // Recorded before the show handler runs, so that a box it opens belongs to this window and
  // CloseForm can find it.
  runs_.push_back({&form, window.get()});
  window->Dispatch([&form] {
    if (form.OnShow) form.OnShow(&form);
  });
  FormShown(form);
  // The show handler may already have set a result; the form then closes without entering the
  // loop.
  if (form.ModalResult == mrNone) RunDialog(*window);
  if (form.ModalResult == mrNone) form.ModalResult = mrCancel;
  form.Modal = false;
  form.Visible = false;
  window->hide();
  runs_.erase(std::find_if(runs_.begin(), runs_.end(),
                           [&form](const Run& run) { return run.form == &form; }));
  // The run is off the stack by now, so a box opened here belongs to the enclosing window. Modal
  // and Visible are already false, which makes a CloseForm call from the handler do nothing.
  if (form.OnHide) window->Dispatch([&form] { form.OnHide(&form); });
  FormClosed(form);
  return form.ModalResult;
}

// For a modal form this only settles the result and ends the loop; ShowModal then clears the flags
// and calls the hide handler. A result already set, such as mrOk, is kept.
void QtToolkit::CloseForm(TForm& form) {
  if (form.Modal) {
    if (form.ModalResult == mrNone) form.ModalResult = mrCancel;
    if (FormWindow* window = WindowOf(form)) window->EndRun();
  } else if (form.Visible) {
    form.Visible = false;
    if (form.OnHide) form.OnHide(&form);
  }
}

FormWindow* QtToolkit::WindowOf(const TForm& form) const {
  for (const Run& run : runs_) {
    if (run.form == &form) return run.window;
  }
  return nullptr;
}

int QtToolkit::ScreenHeight() const {
  const QScreen* screen = Screen();
  return screen ? screen->geometry().height() : 0;
}

int QtToolkit::ScrollBarWidth() const {
  return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

int QtToolkit::ColorDepth() const {
  const QScreen* screen = Screen();
  return screen ? screen->depth() : 0;
}

// By the platform's index of the colour; the palette has no match for the rarer ones, which
// take the window background.
TColor QtToolkit::SystemColor(TColor systemColor) const {
  const QPalette palette = QApplication::palette();
  QPalette::ColorGroup group = QPalette::Active;
  QPalette::ColorRole role = QPalette::Window;
  // Only the low byte is the index: a value ending in 0x0F is 15 and takes the Button role,
  // whatever its higher bits.
  switch (systemColor & 0xFF) {
    case 2:   // active caption
    case 13:  // highlight
      role = QPalette::Highlight;
      break;
    case 3:  // inactive caption
      group = QPalette::Inactive;
      role = QPalette::Highlight;
      break;
    case 5:  // window
      role = QPalette::Base;
      break;
    case 8:  // window text
      role = QPalette::Text;
      break;
    case 9:   // caption text
    case 14:  // highlighted text
      role = QPalette::HighlightedText;
      break;
    case 15:  // button face
      role = QPalette::Button;
      break;
    case 16:  // button shadow
      role = QPalette::Dark;
      break;
    case 17:  // grey text
      group = QPalette::Disabled;
      role = QPalette::Text;
      break;
    case 18:  // button text
      role = QPalette::ButtonText;
      break;
    case 20:  // button highlight
      role = QPalette::Light;
      break;
    default:
      break;
  }
  return FromQColor(palette.color(group, role));
}

// Local time as days since 30 December 1899, with the time of day as the fraction: 1 January 1900
// at 18:00 is 2.75. Date and time come from one reading, so midnight can't fall between them.
double QtToolkit::Now() const {
  const QDateTime now = QDateTime::currentDateTime();
  return static_cast<double>(QDate(1899, 12, 30).daysTo(now.date())) +
         now.time().msecsSinceStartOfDay() / 86400000.0;
}

// An empty hint hides the tip that is showing.
void ShowHint(QWidget* widget, const QPoint& globalPos, const QString& hint) {
  QToolTip::showText(globalPos, hint, widget, QRect(), Toolkit().HintHidePause());
}

}  // namespace veltrane::ui
