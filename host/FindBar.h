#pragma once
// The bar below the editors that finds, and on Ctrl+R replaces, text in the current file. Escape
// closes it wherever its focus is.

#include <QWidget>

#include "host/TextSearch.h"

class QCheckBox;
class QsciScintilla;
class QLabel;
class QLineEdit;

namespace veltrane::hosteditor {

class FindBar final : public QWidget {
  Q_OBJECT

 public:
  explicit FindBar(QWidget* parent = nullptr);

  // Shows the bar, with its replace row when replacing, and puts the focus into the text to
  // find, which becomes selection unless that is empty.
  void Open(bool replacing, const QString& selection);
  void Close();
  bool Replacing() const;
  // Escape in the editor closes the bar too, while it is open and the editor has no list or tip
  // of its own to close.
  void CloseOnEscapeIn(QsciScintilla* editor);

  QString Text() const;
  QString Replacement() const;
  SearchOptions Options() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  void findRequested(bool forward);
  void replaceRequested();
  void replaceAllRequested();
  // After Close: the focus goes back where the user types.
  void closed();

 private:
  QLineEdit* findText_ = nullptr;
  QLineEdit* replaceText_ = nullptr;
  QWidget* replaceRow_ = nullptr;
  QLabel* replaceLabel_ = nullptr;
  QCheckBox* matchCase_ = nullptr;
  QCheckBox* wholeWords_ = nullptr;
};

}  // namespace veltrane::hosteditor
