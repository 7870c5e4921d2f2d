/*
 * Puts the editor's questions to the user in modal Qt boxes and turns the pressed button into the
 * enum, bool or optional that the caller acts on. Dismissing a question gives the same result as
 * declining it (Cancel, false or nullopt), so callers need no separate case for it. The console
 * variants at the end write to standard error instead and wait for no one.
 */
#include "host/HostPrompts.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

namespace veltrane::hosteditor {

namespace {

constexpr const char* kTitle = "veltrane-host";

}  // namespace

HostPrompts::SaveChoice DialogPrompts::AskSaveChanges(QWidget* parent, const QString& fileName) {
  const auto button = QMessageBox::question(
      parent, kTitle, QString("Save the changes to %1?").arg(fileName),
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  if (button == QMessageBox::Save) return SaveChoice::Save;
  if (button == QMessageBox::Discard) return SaveChoice::Discard;
  // Escape or closing the box also ends here, as Qt reports either as Cancel.
  return SaveChoice::Cancel;
}

bool DialogPrompts::AskReload(QWidget* parent, const QString& fileName, bool modified) {
  QString text = QString("%1 was changed by another program. Reload it?").arg(fileName);
  if (modified) text += "\nYour unsaved changes would be replaced (Undo brings them back).";
  // Enter reloads an unmodified buffer but keeps a modified one, so unsaved text is replaced only
  // on an explicit Yes.
  return QMessageBox::question(parent, kTitle, text, QMessageBox::Yes | QMessageBox::No,
                               modified ? QMessageBox::No : QMessageBox::Yes) == QMessageBox::Yes;
}

bool DialogPrompts::AskOverwrite(QWidget* parent, const QString& fileName) {
  return QMessageBox::question(
             parent, kTitle,
             QString("%1 was changed by another program since it was read. Save over it?")
                 .arg(fileName),
             QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Save;
}

bool DialogPrompts::AskSaveAsUtf8(QWidget* parent, const QString& fileName,
                                  const QString& encoding) {
  // Both values go in through one arg call: chained calls would also replace a %2 that happens to
  // be part of the file name.
  return QMessageBox::question(parent, kTitle,
                               QString("%1 holds characters that %2 cannot hold. Save it as UTF-8?")
                                   .arg(fileName, encoding),
                               QMessageBox::Save | QMessageBox::Cancel,
                               QMessageBox::Cancel) == QMessageBox::Save;
}

bool DialogPrompts::OfferSaveAs(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Warning, kTitle, text, QMessageBox::Cancel, parent);
  QPushButton* saveAs = box.addButton("Save &As...", QMessageBox::AcceptRole);
  // Enter takes the way out that keeps the text; Escape leaves it in the editor.
  box.setDefaultButton(saveAs);
  box.setEscapeButton(QMessageBox::Cancel);
  box.exec();
  // Save As is a custom button without a StandardButton value, so the answer comes from comparing
  // the clicked button, not from the result of exec.
  return box.clickedButton() == saveAs;
}

std::optional<QString> DialogPrompts::AskSaveAsName(QWidget* parent, const QString& current) {
  const QString name = QFileDialog::getSaveFileName(parent, "Save As", current, kSourceFilter);
  if (name.isEmpty()) return std::nullopt;
  return name;
}

std::optional<int> DialogPrompts::AskLineNumber(QWidget* parent, int current, int last) {
  bool ok = false;
  const int line =
      QInputDialog::getInt(parent, "Go to Line Number", QString("Line number (1 to %1):").arg(last),
                           current, 1, last, 1, &ok);
  // getInt returns a number even when cancelled, so ok alone tells the two apart; an accepted line
  // lies within 1 to last.
  if (!ok) return std::nullopt;
  return line;
}

std::optional<QString> DialogPrompts::AskSymbol(QWidget* parent, const QString& suggestion) {
  bool ok = false;
  const QString symbol =
      QInputDialog::getText(parent, "Browse Symbol", "Symbol:", QLineEdit::Normal, suggestion, &ok);
  // Input of nothing but blanks counts as cancelled, and " TFoo " comes back as "TFoo".
  if (!ok || symbol.trimmed().isEmpty()) return std::nullopt;
  return symbol.trimmed();
}

void DialogPrompts::ShowError(QWidget* parent, const QString& text) {
  QMessageBox::warning(parent, kTitle, text);
}

void DialogPrompts::ShowInformation(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox::information(parent, title, text);
}

void ConsolePrompts::ShowError(QWidget*, const QString& text) {
  // The text is an argument and not the format, so percent signs in it print as they are.
  std::fprintf(stderr, "veltrane-host: %s\n", text.toLocal8Bit().constData());
}

void ConsolePrompts::ShowInformation(QWidget*, const QString& title, const QString& text) {
  std::fprintf(stderr, "%s\n%s\n", title.toLocal8Bit().constData(), text.toLocal8Bit().constData());
}

}  // namespace veltrane::hosteditor
