#include "expert/AboutVeltrane.h"

#include <gtest/gtest.h>

#include "navigator/FVeltrane.h"
#include "settings/FVeltraneOptions.h"
#include "tests/support/AddinWorld.h"

namespace veltrane {
namespace {

class AboutTest : public ::testing::Test, protected support::AddinWorld {
 protected:
  void SetUp() override { InitializeAboutVeltrane(); }
  void TearDown() override {
    AboutVeltraneBox.reset();
    VeltraneForm.reset();
    VeltraneOptions.reset();
  }
};

std::string Legend(const TListView& list) {
  std::string out;
  for (const TListItem& row : list.Items)
    out += row.Caption + " " + std::to_string(row.ImageIndex) + ", ";
  return out;
}

TEST_F(AboutTest, showsTitleVersionAndTheLegendWithTheNavigatorsImages) {
  VeltraneForm = std::make_unique<TVeltraneForm>();
  TAboutVeltraneBox box;
  EXPECT_EQ(box.Caption, "About...");
  EXPECT_EQ(box.ClientWidth, 472);
  EXPECT_EQ(box.ClientHeight, 218);
  EXPECT_EQ(box.HelpContext, 10);
  EXPECT_EQ(box.Label1.Caption, "Veltrane");
  EXPECT_EQ(box.Label2.Caption, "Version 1.15");
  EXPECT_TRUE(box.Button1.Default && box.Button1.Cancel && box.Button1.Font.Bold);
  EXPECT_EQ(Legend(box.ListView1),
            "interface 9, class 1, record 10, implementation 2, procedure 3, function 4, "
            "constructor 5, destructor 6, class procedure 7, class function 8, ");
  EXPECT_EQ(Legend(box.ListView2), "private 11, protected 12, public 13, published 14, ");
  EXPECT_EQ(Legend(box.ListView3),
            "Current Project 15, Pascal Unit 16, Delphi Form 17, Packet 18, VCL Source 21, ");
  for (const TListView* list : {&box.ListView1, &box.ListView2, &box.ListView3}) {
    EXPECT_EQ(list->SmallImages, &VeltraneForm->ILStates);
    EXPECT_FALSE(list->Parent()->Enabled);
  }
  EXPECT_EQ(box.Label6.Caption, "Code Entries");
  EXPECT_EQ(box.Label7.Caption, "Scope");
  EXPECT_EQ(box.Label8.Caption, "Files");
}

TEST_F(AboutTest, showingClearsOptionsChangedAndOkCloses) {
  VeltraneForm = std::make_unique<TVeltraneForm>();
  TAboutVeltraneBox box;
  optionsChanged = true;
  bool clearedOnShow = false;
  toolkit.modalRun = [&](TForm&) {
    clearedOnShow = !optionsChanged;
    box.Button1.Click();
  };
  EXPECT_EQ(box.ShowModal(), mrOk);
  EXPECT_TRUE(clearedOnShow);
  EXPECT_FALSE(optionsChanged);
}

TEST_F(AboutTest, helpOpensContextTen) {
  VeltraneForm = std::make_unique<TVeltraneForm>();
  TAboutVeltraneBox box;
  box.BBHelp.Click();
  EXPECT_EQ(toolkit.Lines(), std::vector<std::string>{"help: Veltrane.hlp 10"});
}

TEST_F(AboutTest, optionsOpensTheLiveDialogOrOneMadeForThisShowing) {
  VeltraneForm = std::make_unique<TVeltraneForm>();
  TAboutVeltraneBox box;
  TVeltraneOptions* live = VeltraneOptions.get();
  box.Button3.Click();
  EXPECT_EQ(VeltraneOptions.get(), live);

  VeltraneForm.reset();  // frees the live dialog
  ASSERT_EQ(VeltraneOptions, nullptr);
  bool existedWhileShown = false;
  toolkit.modalRun = [&](TForm& form) { existedWhileShown = VeltraneOptions.get() == &form; };
  box.Button3.Click();
  EXPECT_TRUE(existedWhileShown);
  EXPECT_EQ(VeltraneOptions, nullptr);
  EXPECT_EQ(toolkit.Lines(),
            (std::vector<std::string>{"shown: TVeltraneOptions", "closed: TVeltraneOptions",
                                      "shown: TVeltraneOptions", "closed: TVeltraneOptions"}));
}

}  // namespace
}  // namespace veltrane
