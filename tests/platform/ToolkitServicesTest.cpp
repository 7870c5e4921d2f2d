#include "platform/ToolkitServices.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Components.h"

namespace veltrane {
namespace {

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Without an installed toolkit nothing is shown to nobody: every call is a soft assert and a
// refusal on standard error, with the answer that changes nothing.
TEST(ToolkitServices, noneInstalled_refusesEachCallLoudly) {
  SetToolkit(nullptr);
  TForm form("TVeltraneForm");
  bool shown = false;
  form.OnShow = [&](TObject*) { shown = true; };

  ::testing::internal::CaptureStderr();
  Toolkit().ShowMessage("Registry Access Failed : Software\\Veltrane");
  EXPECT_EQ(Toolkit().MessageDlg("Delete?", mtConfirmation, mbYes | mbNo), mrNo);
  EXPECT_EQ(Toolkit().MessageDlg("Go on?", mtWarning, mbOK | mbCancel), mrCancel);
  EXPECT_EQ(Toolkit().InputBox("Entry", "Name:", "LocalLibs"), "LocalLibs");
  Toolkit().HelpContext("Veltrane.hlp", 60);
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_EQ(Toolkit().ScreenHeight(), 0);
  const std::string log = ::testing::internal::GetCapturedStderr();

  EXPECT_FALSE(shown);
  EXPECT_EQ(Count(log, "SOFT ASSERT: \"gToolkit\""), 7u) << log;
  EXPECT_EQ(Count(log, "no toolkit services installed: "), 7u) << log;
  EXPECT_NE(log.find("no toolkit services installed: ShowModal refused\n"), std::string::npos)
      << log;
}

}  // namespace
}  // namespace veltrane
