/*
 * Prints each box or help request to the session, then lets the Qt toolkit build the dialog, which
 * arrives in RunModally. There the scenario's commands take the place of a modal loop. RunModally
 * receives only the dialog, so ShowMessage and MessageDlg leave the box's button set in buttons_
 * beforehand.
 */
#include "host/script/ScriptToolkit.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "ui/FormWindow.h"

namespace veltrane::hosteditor {

namespace {

QMessageBox::StandardButton QtButton(TModalResult result) {
  switch (result) {
    case mrYes:
      return QMessageBox::Yes;
    case mrNo:
      return QMessageBox::No;
    case mrCancel:
      return QMessageBox::Cancel;
    default:
      return QMessageBox::Ok;
  }
}

void Click(QAbstractButton* button, QDialog& dialog, bool accept) {
  if (button)
    button->click();
  else if (accept)
    dialog.accept();
  else
    dialog.reject();
}

}  // namespace

void ScriptToolkit::ShowMessage(const std::string& text) {
  session_.Print(MessageBoxLine(text, mtInformation));
  buttons_ = mbOK;
  QtToolkit::ShowMessage(text);
}

TModalResult ScriptToolkit::MessageDlg(const std::string& text, TMsgDlgType type,
                                       TMsgDlgButtons buttons) {
  session_.Print(MessageBoxLine(text, type));
  // An empty set counts as OK alone when the answer is matched to a button.
  buttons_ = buttons ? buttons : mbOK;
  return QtToolkit::MessageDlg(text, type, buttons);
}

std::string ScriptToolkit::InputBox(const std::string& caption, const std::string& prompt,
                                    const std::string& defaultText) {
  session_.Print(InputBoxLine(caption, prompt, defaultText));
  return QtToolkit::InputBox(caption, prompt, defaultText);
}

// No help file is installed, and the scenario answers no box for it.
void ScriptToolkit::HelpContext(const std::string& helpFile, int context) {
  session_.Print(HelpLine(helpFile, context));
}

int ScriptToolkit::RunModally(QDialog& dialog) {
  // The add-in's own forms take commands until the session returns; boxes, below, take a single
  // answer.
  if (auto* window = dynamic_cast<ui::FormWindow*>(&dialog)) {
    window->show();
    session_.RunWindow(window->Form());
    window->EndRun();
    return window->result();
  }
  // Copied first, since another box opened while the scenario runs would overwrite buttons_.
  const TMsgDlgButtons buttons = buttons_;
  dialog.show();
  const std::optional<BoxAnswer> answer = session_.RunBox();
  if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
    // Null when the box lacks that button; Click then rejects the dialog.
    QAbstractButton* chosen = box->button(QtButton(ChosenButton(answer, buttons)));
    Click(chosen, dialog, false);
  } else if (auto* input = qobject_cast<QInputDialog*>(&dialog)) {
    // Only a text answer presses OK; no answer, or one of another kind, cancels.
    const bool typed = answer && answer->kind == BoxAnswer::Text;
    if (typed) input->setTextValue(QString::fromStdString(answer->text));
    const auto* buttonBox = input->findChild<QDialogButtonBox*>();
    Click(buttonBox ? buttonBox->button(typed ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
                    : nullptr,
          dialog, typed);
  } else {
    // Other dialogs are dismissed whatever the answer.
    dialog.reject();
  }
  return dialog.result();
}

void ScriptToolkit::FormShown(TForm& form) {
  session_.Print("shown: " + form.ClassName);
}

void ScriptToolkit::FormClosed(TForm& form) {
  session_.Print("closed: " + form.ClassName);
}

}  // namespace veltrane::hosteditor
