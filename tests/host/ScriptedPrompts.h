/*
 * Answers the host's questions from queues that a test fills beforehand, so no dialog opens and
 * nothing waits for a person. Each call first adds its line to one common log, then takes the
 * oldest answer of the matching queue. Errors and information are logged alone, as they need no
 * answer. A test reads the log afterwards, often just to see that it stayed empty.
 */
#pragma once
// The host's questions answered as a test tells, each one recorded as a line.

#include <QString>
#include <deque>
#include <string>
#include <vector>

#include "host/HostPrompts.h"

namespace veltrane::hosteditor {

class ScriptedPrompts final : public HostPrompts {
 public:
  // Answers to come; a question with none queued gets Cancel, No or nothing.
  std::deque<SaveChoice> saveChoices;
  // Shared by the reload, overwrite, UTF-8 and save-as offers, so answers must be queued in the
  // order in which these questions will come.
  std::deque<bool> yesNo;
  std::deque<int> lineNumbers;
  std::deque<QString> symbols;
  std::deque<QString> saveAsNames;
  std::vector<std::string> lines;

  SaveChoice AskSaveChanges(QWidget*, const QString& fileName) override {
    Record("save? " + fileName);
    return Take(saveChoices, SaveChoice::Cancel);
  }
  bool AskReload(QWidget*, const QString& fileName, bool modified) override {
    // Both values go into one arg call, so a percent sign in the file name is not taken for a
    // placeholder.
    Record(QString("reload? %1%2").arg(fileName, modified ? " (modified)" : ""));
    return Take(yesNo, false);
  }
  bool AskOverwrite(QWidget*, const QString& fileName) override {
    Record("overwrite? " + fileName);
    return Take(yesNo, false);
  }
  bool AskSaveAsUtf8(QWidget*, const QString& fileName, const QString& encoding) override {
    Record(QString("utf-8? %1 %2").arg(fileName, encoding));
    return Take(yesNo, false);
  }
  bool OfferSaveAs(QWidget*, const QString& text) override {
    Record("save as? " + text);
    return Take(yesNo, false);
  }
  std::optional<QString> AskSaveAsName(QWidget*, const QString& current) override {
    Record("name? " + current);
    // Tested before Take, whose fallback would be an empty name, which counts as an answer.
    if (saveAsNames.empty()) return std::nullopt;
    return Take(saveAsNames, QString());
  }
  std::optional<int> AskLineNumber(QWidget*, int current, int last) override {
    Record(QString("line? %1 of %2").arg(current).arg(last));
    if (lineNumbers.empty()) return std::nullopt;
    return Take(lineNumbers, 0);
  }
  std::optional<QString> AskSymbol(QWidget*, const QString& suggestion) override {
    Record("symbol? " + suggestion);
    if (symbols.empty()) return std::nullopt;
    return Take(symbols, QString());
  }
  void ShowError(QWidget*, const QString& text) override { Record("error: " + text); }
  void ShowInformation(QWidget*, const QString& title, const QString& text) override {
    Record(title + ": " + text);
  }

 private:
  void Record(const QString& line) { lines.push_back(line.toStdString()); }
  template <typename T>
  static T Take(std::deque<T>& queue, T otherwise) {
    // An empty queue is left as it is, and the fallback can be given any number of times.
    if (queue.empty()) return otherwise;
    T value = queue.front();
    queue.pop_front();
    return value;
  }
};

}  // namespace veltrane::hosteditor
