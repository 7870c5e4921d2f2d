/*
 * Turns each dialog call into one line of text, records it, and settles the result without a user.
 * Box calls go through Record before NextAnswer, so onLine has seen the line by the time an answer
 * is looked for; ChosenButton then fits that answer to the buttons on offer. Modal forms take no
 * queued answers: ShowModal drives them through ModalResult, which the form's handlers, modalRun
 * or CloseForm may set.
 */
#include "platform/ScriptedToolkit.h"

#include "platform/Components.h"

namespace veltrane {

namespace {

TMsgDlgButtons ButtonOf(TModalResult result) {
  switch (result) {
    case mrOk:
      return mbOK;
    case mrCancel:
      return mbCancel;
    case mrYes:
      return mbYes;
    case mrNo:
      return mbNo;
    default:
      return 0;
  }
}

// The choice that changes nothing.
TModalResult DefaultChoice(TMsgDlgButtons buttons) {
  // The order is the rule: Yes with No gives mrNo, OK with Cancel gives mrCancel, and mrOk comes
  // up only when neither refusal is offered.
  for (const TModalResult result : {mrNo, mrCancel, mrOk, mrYes}) {
    if (buttons & ButtonOf(result)) return result;
  }
  return mrOk;
}

TModalResult ResultOf(BoxAnswer::Kind kind) {
  switch (kind) {
    case BoxAnswer::Ok:
      return mrOk;
    case BoxAnswer::Cancel:
      return mrCancel;
    case BoxAnswer::Yes:
      return mrYes;
    case BoxAnswer::No:
      return mrNo;
    // Text presses no button. It ends as mrNone, which ButtonOf maps to 0, so ChosenButton falls
    // back to the default.
    case BoxAnswer::Text:
      break;
  }
  return mrNone;
}

}  // namespace

TModalResult ChosenButton(const std::optional<BoxAnswer>& answer, TMsgDlgButtons buttons) {
  if (answer) {
    const TModalResult result = ResultOf(answer->kind);
    if (buttons & ButtonOf(result)) return result;
  }
  return DefaultChoice(buttons);
}

std::string MessageBoxLine(const std::string& text, TMsgDlgType type) {
  const char* kind = type == mtConfirmation ? "confirm: "
                     : type == mtError      ? "error: "
                                            : "message: ";
  return kind + OneLineText(text);
}

std::string InputBoxLine(const std::string& caption, const std::string& prompt,
                         const std::string& defaultText) {
  return "input: " + OneLineText(caption) + " | " + OneLineText(prompt) + " | " +
         OneLineText(defaultText);
}

std::string HelpLine(const std::string& helpFile, int context) {
  return "help: " + helpFile + " " + std::to_string(context);
}

std::string OneLineText(const std::string& text) {
  std::string out;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '\r' || text[k] == '\n') {
      // A CR LF pair counts as one break, while LF CR counts as two.
      if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
      out += "\\n";
    } else {
      out += text[k];
    }
  }
  return out;
}

ScriptedToolkit::ScriptedToolkit()
    : systemColors{{clBtnFace, 0xC0C0C0},
                   {clWindow, clWhite},
                   {clWindowText, clBlack},
                   {clActiveCaption, 0x800000}} {}

std::vector<std::string> ScriptedToolkit::TakeLines() {
  std::vector<std::string> lines;
  lines.swap(lines_);
  return lines;
}

void ScriptedToolkit::Record(std::string line) {
  // The callback runs before the line is stored, so Lines() called from inside it does not show
  // this line yet.
  if (onLine) onLine(line);
  lines_.push_back(std::move(line));
}

std::optional<BoxAnswer> ScriptedToolkit::NextAnswer(const std::string& line) {
  if (!answers_.empty()) {
    BoxAnswer answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
  }
  if (answerBox) return answerBox(line);
  return std::nullopt;
}

TModalResult ScriptedToolkit::AskBox(const std::string& line, TMsgDlgButtons buttons) {
  Record(line);
  return ChosenButton(NextAnswer(line), buttons);
}

void ScriptedToolkit::ShowMessage(const std::string& text) {
  AskBox(MessageBoxLine(text, mtInformation), mbOK);
}

TModalResult ScriptedToolkit::MessageDlg(const std::string& text, TMsgDlgType type,
                                         TMsgDlgButtons buttons) {
  return AskBox(MessageBoxLine(text, type), buttons ? buttons : mbOK);
}

std::string ScriptedToolkit::InputBox(const std::string& caption, const std::string& prompt,
                                      const std::string& defaultText) {
  const std::string line = InputBoxLine(caption, prompt, defaultText);
  Record(line);
  const auto answer = NextAnswer(line);
  // An answer of another kind is used up all the same and yields the default; a Text answer that
  // is empty is returned as empty.
  return answer && answer->kind == BoxAnswer::Text ? answer->text : defaultText;
}

void ScriptedToolkit::HelpContext(const std::string& helpFile, int context) {
  Record(HelpLine(helpFile, context));
}

TModalResult ScriptedToolkit::ShowModal(TForm& form) {
  // Cleared before OnShow, so a result left from an earlier showing cannot end this one, while a
  // result set by OnShow itself stands and skips modalRun.
  form.ModalResult = mrNone;
  form.Modal = true;
  form.Visible = true;
  if (form.OnShow) form.OnShow(&form);
  Record("shown: " + form.ClassName);
  if (modalRun && form.ModalResult == mrNone) modalRun(form);
  if (form.ModalResult == mrNone) form.ModalResult = mrCancel;
  // Both flags drop before OnHide runs, so a CloseForm call from that handler does nothing.
  form.Modal = false;
  form.Visible = false;
  if (form.OnHide) form.OnHide(&form);
  Record("closed: " + form.ClassName);
  return form.ModalResult;
}

void ScriptedToolkit::CloseForm(TForm& form) {
  // A modal form only gets its result here, and one already set is kept; ShowModal does the hiding
  // and calls OnHide once control returns to it.
  if (form.Modal) {
    if (form.ModalResult == mrNone) form.ModalResult = mrCancel;
  } else if (form.Visible) {
    form.Visible = false;
    if (form.OnHide) form.OnHide(&form);
  }
}

TColor ScriptedToolkit::SystemColor(TColor systemColor) const {
  const auto found = systemColors.find(systemColor);
  return found == systemColors.end() ? clBlack : found->second;
}

}  // namespace veltrane
