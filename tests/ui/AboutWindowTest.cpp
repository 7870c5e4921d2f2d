/*
 * Runs the About box in its Qt window and checks that the window shows what the box object holds,
 * that its button and keys close it, and that it asks for help. SetUp creates the navigator before
 * the box, and each test hands RunModal a function that works on the window while it is open. Help
 * is tested once with the real help window and once with a toolkit that records the requests, put
 * in place before the run.
 */
#include <QTableWidget>
#include <QTextBrowser>

#include "expert/AboutVeltrane.h"
#include "tests/ui/UiFixture.h"
#include "ui/AboutWindow.h"
#include "ui/HelpWindow.h"
#include "ui/OutlineImages.h"

namespace veltrane {
namespace {

class AboutWindowTest : public support::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Navigator();  // the legend shows its images
    about_ = std::make_unique<TAboutVeltraneBox>();
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the box goes before what UiFixture set up.
    about_.reset();
    UiFixture::TearDown();
  }
  TAboutVeltraneBox& Box() { return *about_; }
  static ui::AboutWindow& Window(ui::FormWindow& window) {
    return dynamic_cast<ui::AboutWindow&>(window);
  }
  std::unique_ptr<TAboutVeltraneBox> about_;
  support::HelpRecordingToolkit help;  // outlives TearDown, when a test uses it
};

TEST_F(AboutWindowTest, showsTheBoxsComponents) {
  RunModal(Box(), [&](ui::FormWindow& shown) {
    ui::AboutWindow& window = Window(shown);
    EXPECT_EQ(window.windowTitle(), "About...");
    EXPECT_EQ(window.size(), QSize(472, 218));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    const QPushButton* ok = window.ButtonFor(Box().Button1);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_TRUE(ok->font().bold());
    EXPECT_EQ(ok->text(), "Ok");
    for (const TListView* list : {&Box().ListView1, &Box().ListView2, &Box().ListView3}) {
      const QTableWidget* table = window.ListFor(*list);
      ASSERT_EQ(table->rowCount(), static_cast<int>(list->Items.size())) << list->Name;
      EXPECT_TRUE(table->showGrid());
      for (int row = 0; row < table->rowCount(); ++row) {
        const TListItem& item = list->Items[static_cast<std::size_t>(row)];
        EXPECT_EQ(table->item(row, 0)->text().toStdString(), item.Caption);
        // QIcon has no ==; equal cache keys mean that both share one icon's data, so a separate
        // copy of the same picture would not pass.
        EXPECT_EQ(table->item(row, 0)->icon().cacheKey(),
                  ui::OutlineIcon(item.ImageIndex).cacheKey())
            << item.Caption;
      }
      // On a disabled panel: no click reaches the list.
      EXPECT_TRUE(table->parentWidget()->testAttribute(Qt::WA_TransparentForMouseEvents));
      // The attribute above stops the mouse only; this keeps Tab from reaching the list.
      EXPECT_EQ(table->focusPolicy(), Qt::NoFocus);
    }
  });
}

TEST_F(AboutWindowTest, okEscapeAndEnterCloseTheBox) {
  struct Case {
    const char* how;
    std::function<void(ui::AboutWindow&)> close;
  };
  const Case cases[] = {
      {"Ok",
       [&](ui::AboutWindow& w) { QTest::mouseClick(w.ButtonFor(Box().Button1), Qt::LeftButton); }},
      {"Escape", [](ui::AboutWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
      {"Enter", [](ui::AboutWindow& w) { QTest::keyClick(w.focusWidget(), Qt::Key_Return); }},
  };
  // The same box is run three times, so closing it must leave it fit to be shown again.
  for (const Case& c : cases) {
    bool closed = false;
    const TModalResult result = RunModal(Box(), [&](ui::FormWindow& shown) {
      c.close(Window(shown));
      // Read inside the run, so it is the click or key that hid the window, not the end of
      // RunModal.
      closed = !shown.isVisible();
    });
    EXPECT_TRUE(closed) << c.how;
    EXPECT_EQ(result, mrOk) << c.how;
  }
}

// The help window is no box of the modal run: it shows beside the box and takes the user's
// keys, which come through the window system as a user's do, while the box is still open.
TEST_F(AboutWindowTest, helpOpensTheHelpWindowOnTheBoxsTopicBesideTheBox) {
  RunModal(Box(), [&](ui::FormWindow& shown) {
    QTest::mouseClick(Window(shown).ButtonFor(Box().BBHelp), Qt::LeftButton);
    ui::HelpWindow* help = qt.Help();
    ASSERT_TRUE(help);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    EXPECT_EQ(help->Browser().source().toString().toStdString(), "qrc:/help/10-about.md");
    EXPECT_EQ(QApplication::activeWindow(), help);
    QTest::keyClick(help->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
    // Escape closes the help window alone; had it reached the box as well, that would have closed
    // too.
    EXPECT_TRUE(shown.isVisible());
  });
}

TEST_F(AboutWindowTest, f1_asksForTheBoxsHelpAsTheHelpButtonDoes) {
  UseToolkit(help);
  RunModal(Box(), [&](ui::FormWindow& shown) {
    QTest::keyClick(shown.focusWidget() ? shown.focusWidget() : &shown, Qt::Key_F1);
    EXPECT_EQ(help.requests, std::vector<std::string>{"Veltrane.hlp 10"});
    QTest::mouseClick(Window(shown).ButtonFor(Box().BBHelp), Qt::LeftButton);
    // The extra parentheses keep the macro from taking the comma in the braces for one between its
    // arguments.
    EXPECT_EQ(help.requests, (std::vector<std::string>{"Veltrane.hlp 10", "Veltrane.hlp 10"}));
    EXPECT_TRUE(shown.isVisible());
  });
}

}  // namespace
}  // namespace veltrane
