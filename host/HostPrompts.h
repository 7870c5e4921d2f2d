#pragma once
// The questions and messages of the editor, behind one interface so that the tests answer them.

#include <QString>
#include <optional>

class QWidget;

namespace veltrane::hosteditor {

// What the file dialogs offer to open and to save.
inline constexpr const char* kSourceFilter =
    "Pascal sources (*.pas *.pp *.inc *.dpr *.lpr *.dpk);;All files (*)";

class HostPrompts {
 public:
  enum class SaveChoice { Save, Discard, Cancel };

  virtual ~HostPrompts() = default;
  // A modified file is about to be closed.
  virtual SaveChoice AskSaveChanges(QWidget* parent, const QString& fileName) = 0;
  // The file changed on disk; true reloads it. modified: the buffer has unsaved changes, which
  // a reload would replace (undoably).
  virtual bool AskReload(QWidget* parent, const QString& fileName, bool modified) = 0;
  // Another program changed the file since the editor read or saved it; true saves over it.
  virtual bool AskOverwrite(QWidget* parent, const QString& fileName) = 0;
  // The text holds characters the file's encoding cannot hold; true saves it as UTF-8.
  virtual bool AskSaveAsUtf8(QWidget* parent, const QString& fileName, const QString& encoding) = 0;
  // A save failed, as text says; true: the user chose to save the file under another name.
  virtual bool OfferSaveAs(QWidget* parent, const QString& text) = 0;
  // The name to save a file under, suggesting its current one; none when the user cancels.
  virtual std::optional<QString> AskSaveAsName(QWidget* parent, const QString& current) = 0;
  virtual std::optional<int> AskLineNumber(QWidget* parent, int current, int last) = 0;
  virtual std::optional<QString> AskSymbol(QWidget* parent, const QString& suggestion) = 0;
  virtual void ShowError(QWidget* parent, const QString& text) = 0;
  virtual void ShowInformation(QWidget* parent, const QString& title, const QString& text) = 0;
};

// Qt's message and input boxes.
class DialogPrompts final : public HostPrompts {
 public:
  SaveChoice AskSaveChanges(QWidget* parent, const QString& fileName) override;
  bool AskReload(QWidget* parent, const QString& fileName, bool modified) override;
  bool AskOverwrite(QWidget* parent, const QString& fileName) override;
  bool AskSaveAsUtf8(QWidget* parent, const QString& fileName, const QString& encoding) override;
  bool OfferSaveAs(QWidget* parent, const QString& text) override;
  std::optional<QString> AskSaveAsName(QWidget* parent, const QString& current) override;
  std::optional<int> AskLineNumber(QWidget* parent, int current, int last) override;
  std::optional<QString> AskSymbol(QWidget* parent, const QString& suggestion) override;
  void ShowError(QWidget* parent, const QString& text) override;
  void ShowInformation(QWidget* parent, const QString& title, const QString& text) override;
};

// For --list-menus, where no one is there to answer: messages go to standard error and
// questions get the answer that keeps everything as it is.
class ConsolePrompts final : public HostPrompts {
 public:
  SaveChoice AskSaveChanges(QWidget*, const QString&) override { return SaveChoice::Cancel; }
  bool AskReload(QWidget*, const QString&, bool) override { return false; }
  bool AskOverwrite(QWidget*, const QString&) override { return false; }
  bool AskSaveAsUtf8(QWidget*, const QString&, const QString&) override { return false; }
  bool OfferSaveAs(QWidget* parent, const QString& text) override {
    ShowError(parent, text);
    return false;
  }
  std::optional<QString> AskSaveAsName(QWidget*, const QString&) override { return std::nullopt; }
  std::optional<int> AskLineNumber(QWidget*, int, int) override { return std::nullopt; }
  std::optional<QString> AskSymbol(QWidget*, const QString&) override { return std::nullopt; }
  void ShowError(QWidget* parent, const QString& text) override;
  void ShowInformation(QWidget* parent, const QString& title, const QString& text) override;
};

}  // namespace veltrane::hosteditor
