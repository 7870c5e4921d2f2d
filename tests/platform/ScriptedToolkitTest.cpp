#include "platform/ScriptedToolkit.h"

#include <gtest/gtest.h>

#include "platform/Components.h"
#include "testing/InstalledToolkit.h"

namespace veltrane {
namespace {

using Lines = std::vector<std::string>;

TEST(ScriptedToolkitTest, boxes_areRecordedAndAnsweredFromTheQueue) {
  ScriptedToolkit toolkit;
  toolkit.QueueAnswer({BoxAnswer::Yes});
  toolkit.QueueAnswer({BoxAnswer::Text, "/src"});
  toolkit.QueueAnswer({BoxAnswer::Ok});
  EXPECT_EQ(toolkit.MessageDlg("Remove Entry \"Mine\" ?", mtConfirmation, mbYes | mbNo), mrYes);
  EXPECT_EQ(toolkit.InputBox("Local Libs", "Enter Path for Mine", "/lib"), "/src");
  EXPECT_EQ(toolkit.MessageDlg("Shortcut syntax is Invalid.\r\nCorrect it please.", mtError, mbOK),
            mrOk);
  toolkit.HelpContext("Veltrane.hlp", 60);
  // The prefix comes from the kind of box, the parts of an input box are joined with " | ", and a
  // CR LF pair is written as a backslash and an "n", so each call stays on one line.
  EXPECT_EQ(
      toolkit.Lines(),
      (Lines{"confirm: Remove Entry \"Mine\" ?", "input: Local Libs | Enter Path for Mine | /lib",
             "error: Shortcut syntax is Invalid.\\nCorrect it please.", "help: Veltrane.hlp 60"}));
}

TEST(ScriptedToolkitTest, nothingQueued_givesTheChoiceThatChangesNothing) {
  ScriptedToolkit toolkit;
  toolkit.ShowMessage("Veltrane : Unable to Display Source !");
  EXPECT_EQ(toolkit.MessageDlg("Remove?", mtConfirmation, mbYes | mbNo), mrNo);
  EXPECT_EQ(toolkit.MessageDlg("Go on?", mtWarning, mbOK | mbCancel), mrCancel);
  EXPECT_EQ(toolkit.InputBox("T", "P", "keep"), "keep");
  // TakeLines hands the lines over and empties the record, while Lines leaves it as it is. The
  // warning box is recorded as "message:", like ShowMessage.
  EXPECT_EQ(toolkit.TakeLines(),
            (Lines{"message: Veltrane : Unable to Display Source !", "confirm: Remove?",
                   "message: Go on?", "input: T | P | keep"}));
  EXPECT_TRUE(toolkit.Lines().empty());
}

TEST(ScriptedToolkitTest, answerTheBoxCannotTake_givesTheDefault) {
  ScriptedToolkit toolkit;
  toolkit.QueueAnswer({BoxAnswer::Yes});
  toolkit.QueueAnswer({BoxAnswer::Cancel});
  // A box with only OK cannot return Yes, so it gives mrOk. The answer is used up all the same, as
  // the empty queue at the end shows.
  EXPECT_EQ(toolkit.MessageDlg("Only OK", mtError, mbOK), mrOk);
  EXPECT_EQ(toolkit.InputBox("T", "P", "keep"), "keep");
  EXPECT_EQ(toolkit.QueuedAnswers(), 0u);
}

TEST(ScriptedToolkitTest, answerBox_isAskedWhenTheQueueIsEmpty) {
  ScriptedToolkit toolkit;
  std::string asked;
  toolkit.answerBox = [&](const std::string& line) -> std::optional<BoxAnswer> {
    asked = line;
    return BoxAnswer{BoxAnswer::Yes};
  };
  EXPECT_EQ(toolkit.MessageDlg("Sure?", mtConfirmation, mbYes | mbNo), mrYes);
  EXPECT_EQ(asked, "confirm: Sure?");
}

TEST(ScriptedToolkitTest, showModal_runsShowThenTheModalRunThenHide) {
  ScriptedToolkit toolkit;
  const support::InstalledToolkit installed(toolkit);
  TForm form("TAboutVeltraneBox");
  Lines events;
  form.OnShow = [&](TObject*) { events.push_back(form.Visible ? "show visible" : "show"); };
  form.OnHide = [&](TObject*) { events.push_back(form.Visible ? "hide visible" : "hide"); };
  toolkit.modalRun = [&](TForm& shown) {
    events.push_back(shown.Modal ? "run modal" : "run");
    shown.ModalResult = mrOk;
  };
  EXPECT_EQ(form.ShowModal(), mrOk);
  // Close without a ModalResult ends the run with mrCancel, and so does having no modalRun at all.
  toolkit.modalRun = [&](TForm& shown) { shown.Close(); };
  EXPECT_EQ(form.ShowModal(), mrCancel);
  toolkit.modalRun = nullptr;
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_EQ(events, (Lines{"show visible", "run modal", "hide", "show visible", "hide",
                           "show visible", "hide"}));
  EXPECT_EQ(toolkit.Lines(), (Lines{"shown: TAboutVeltraneBox", "closed: TAboutVeltraneBox",
                                    "shown: TAboutVeltraneBox", "closed: TAboutVeltraneBox",
                                    "shown: TAboutVeltraneBox", "closed: TAboutVeltraneBox"}));
}

TEST(ScriptedToolkitTest, systemColors_resolveThroughTheToolkit) {
  ScriptedToolkit toolkit;
  const support::InstalledToolkit installed(toolkit);
  EXPECT_EQ(ColorToRGB(clBtnFace), 0xC0C0C0u);
  EXPECT_EQ(ColorToRGB(clWindow), clWhite);
  EXPECT_EQ(ColorToRGB(0x123456), 0x123456u);
  toolkit.systemColors[clBtnFace] = 0x0000FF;
  EXPECT_EQ(ColorToRGB(clBtnFace), 0x0000FFu);
}

TEST(ScriptedToolkitTest, clock_movesOnlyWithWait) {
  ScriptedToolkit toolkit;
  EXPECT_DOUBLE_EQ(toolkit.Now(), 46023.5);
  // Now counts days and Wait takes seconds: 8.64 / 86400 = 0.0001 of a day.
  toolkit.Wait(8.64);
  EXPECT_DOUBLE_EQ(toolkit.Now(), 46023.5001);
}

}  // namespace
}  // namespace veltrane
