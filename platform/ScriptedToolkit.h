#pragma once
// A toolkit for tests and scripted runs: it records every box, help request and modal form as a
// line ("message: TEXT", "confirm: TEXT", "error: TEXT", "input: TITLE | PROMPT | DEFAULT",
// "help: FILE CONTEXT", "shown: CLASS", "closed: CLASS") and answers boxes from a queue.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ToolkitServices.h"

namespace veltrane {

struct BoxAnswer {
  enum Kind { Ok, Cancel, Yes, No, Text };
  BoxAnswer(Kind kind = Ok, std::string text = {}) : kind(kind), text(std::move(text)) {}
  Kind kind;
  std::string text;  // for Text
};

// The screen and clock of a scripted run: 1024 x 768 at 32 bits per pixel, a vertical scroll bar
// 16 pixels wide, and a clock that starts at noon on 2026-01-01 and moves only when told.
struct ScriptedScreen {
  int screenHeight = 768;
  int scrollBarWidth = 16;
  int colorDepth = 32;
  double now = 46023.5;  // days since 1899-12-30
  void Wait(double seconds) { now += seconds / 86400.0; }
};

class ScriptedToolkit final : public ToolkitServices, public ScriptedScreen {
 public:
  ScriptedToolkit();

  // Answers for the boxes to come, in order. A box with nothing queued asks answerBox, if set,
  // and otherwise gets its default: OK for a message, No (or else Cancel) for a confirmation,
  // the default text for an input box. An answer the box cannot take counts as none.
  void QueueAnswer(BoxAnswer answer) { answers_.push_back(std::move(answer)); }
  std::size_t QueuedAnswers() const { return answers_.size(); }
  std::function<std::optional<BoxAnswer>(const std::string& line)> answerBox;

  // Runs while a form is shown modally, until it closes it; without one (or when it returns
  // with the form still open) the form is closed as by its close box.
  std::function<void(TForm& form)> modalRun;

  // Sees each line as it is recorded.
  std::function<void(const std::string& line)> onLine;
  const std::vector<std::string>& Lines() const { return lines_; }
  std::vector<std::string> TakeLines();

  int hintHidePause = 2500;
  std::map<TColor, TColor> systemColors;  // unlisted system colours are black

  void ShowMessage(const std::string& text) override;
  TModalResult MessageDlg(const std::string& text, TMsgDlgType type,
                          TMsgDlgButtons buttons) override;
  std::string InputBox(const std::string& caption, const std::string& prompt,
                       const std::string& defaultText) override;
  void HelpContext(const std::string& helpFile, int context) override;
  TModalResult ShowModal(TForm& form) override;
  void CloseForm(TForm& form) override;
  int ScreenHeight() const override { return screenHeight; }
  int ScrollBarWidth() const override { return scrollBarWidth; }
  int ColorDepth() const override { return colorDepth; }
  TColor SystemColor(TColor systemColor) const override;
  double Now() const override { return now; }
  int HintHidePause() const override { return hintHidePause; }
  void SetHintHidePause(int milliseconds) override { hintHidePause = milliseconds; }

 private:
  void Record(std::string line);
  std::optional<BoxAnswer> NextAnswer(const std::string& line);
  TModalResult AskBox(const std::string& line, TMsgDlgButtons buttons);

  std::deque<BoxAnswer> answers_;
  std::vector<std::string> lines_;
};

// A box's text on one line: each line break becomes the two characters "\n".
std::string OneLineText(const std::string& text);

// The line each box and help request is recorded as.
std::string MessageBoxLine(const std::string& text, TMsgDlgType type);
std::string InputBoxLine(const std::string& caption, const std::string& prompt,
                         const std::string& defaultText);
std::string HelpLine(const std::string& helpFile, int context);

// The button an answer chooses among the box's buttons; without an answer, or with one that the
// box cannot take, the choice that changes nothing.
TModalResult ChosenButton(const std::optional<BoxAnswer>& answer, TMsgDlgButtons buttons);

}  // namespace veltrane
