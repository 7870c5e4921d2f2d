/*
 * Checks the About box through its public fields: the texts and image legend, what showing and
 * closing it does, and its help and options buttons. The fixture makes a new navigator and a box
 * of its own for each test. The toolkit records help calls and dialogs as text lines, and it runs
 * the modalRun callback while a dialog is open, so a test can look at or act on the dialog from
 * inside ShowModal.
 */
#include "expert/AboutVeltrane.h"

#include <gtest/gtest.h>

#include "navigator/FVeltrane.h"
#include "settings/FVeltraneOptions.h"
#include "testing/AddinWorld.h"

namespace veltrane {
namespace {

// A box made with the navigator there, as its legend shows the navigator's images.
class AboutTest : public ::testing::Test, protected support::AddinWorld {
 protected:
  void SetUp() override {
    InitializeAboutVeltrane();
    VeltraneForm = std::make_unique<TVeltraneForm>();
    box_ = std::make_unique<TAboutVeltraneBox>();
  }
  void TearDown() override {
    // The box's lists point at the image list inside the navigator, so the box is freed before it.
    box_.reset();
    AboutVeltraneBox.reset();
    VeltraneForm.reset();
    VeltraneOptions.reset();
  }
  TAboutVeltraneBox& Box() { return *box_; }

 private:
  std::unique_ptr<TAboutVeltraneBox> box_;
};

// Joins caption and image index of each row, so that one comparison covers texts, images, order
// and row count: "class" with image 1 gives "class 1, ".
std::string Legend(const TListView& list) {
  std::string out;
  for (const TListItem& row : list.Items)
    out += row.Caption + " " + std::to_string(row.ImageIndex) + ", ";
  return out;
}

TEST_F(AboutTest, showsTitleVersionAndTheLegendWithTheNavigatorsImages) {
  EXPECT_EQ(Box().Caption, "About...");
  EXPECT_EQ(Box().ClientWidth, 472);
  EXPECT_EQ(Box().ClientHeight, 218);
  EXPECT_EQ(Box().HelpContext, 10);
  EXPECT_EQ(Box().Label1.Caption, "Veltrane");
  EXPECT_EQ(Box().Label2.Caption, "Version 1.15");
  EXPECT_TRUE(Box().Button1.Default && Box().Button1.Cancel && Box().Button1.Font.Bold);
  EXPECT_EQ(Legend(Box().ListView1),
            "interface 9, class 1, record 10, implementation 2, procedure 3, function 4, "
            "constructor 5, destructor 6, class procedure 7, class function 8, ");
  EXPECT_EQ(Legend(Box().ListView2), "private 11, protected 12, public 13, published 14, ");
  EXPECT_EQ(Legend(Box().ListView3),
            "Current Project 15, Pascal Unit 16, Delphi Form 17, Packet 18, VCL Source 21, ");
  for (const TListView* list : {&Box().ListView1, &Box().ListView2, &Box().ListView3}) {
    EXPECT_EQ(list->SmallImages, &VeltraneForm->ILStates);
    EXPECT_FALSE(list->Parent()->Enabled);
  }
  EXPECT_EQ(Box().Label6.Caption, "Code Entries");
  EXPECT_EQ(Box().Label7.Caption, "Scope");
  EXPECT_EQ(Box().Label8.Caption, "Files");
}

TEST_F(AboutTest, showingClearsOptionsChangedAndOkCloses) {
  // Set beforehand so that the clearing can be seen; the callback reads the flag while the box is
  // open, which tells clearing on show from clearing on close.
  optionsChanged = true;
  bool clearedOnShow = false;
  toolkit.modalRun = [&](TForm&) {
    clearedOnShow = !optionsChanged;
    Box().Button1.Click();
  };
  EXPECT_EQ(Box().ShowModal(), mrOk);
  EXPECT_TRUE(clearedOnShow);
  EXPECT_FALSE(optionsChanged);
}

TEST_F(AboutTest, helpOpensContextTen) {
  Box().BBHelp.Click();
  EXPECT_EQ(toolkit.Lines(), std::vector<std::string>{"help: Veltrane.hlp 10"});
}

TEST_F(AboutTest, optionsOpensTheLiveDialogOrOneMadeForThisShowing) {
  // With a dialog there, the button shows that one and leaves the pointer as it was.
  TVeltraneOptions* live = VeltraneOptions.get();
  Box().Button3.Click();
  EXPECT_EQ(VeltraneOptions.get(), live);

  VeltraneForm.reset();  // frees the live dialog
  ASSERT_EQ(VeltraneOptions, nullptr);
  bool existedWhileShown = false;
  // Comparing the global with the form being shown proves that the temporary dialog is reachable
  // through VeltraneOptions, and not just that some dialog was opened.
  toolkit.modalRun = [&](TForm& form) { existedWhileShown = VeltraneOptions.get() == &form; };
  Box().Button3.Click();
  EXPECT_TRUE(existedWhileShown);
  EXPECT_EQ(VeltraneOptions, nullptr);
  EXPECT_EQ(toolkit.Lines(),
            (std::vector<std::string>{"shown: TVeltraneOptions", "closed: TVeltraneOptions",
                                      "shown: TVeltraneOptions", "closed: TVeltraneOptions"}));
}

}  // namespace
}  // namespace veltrane
