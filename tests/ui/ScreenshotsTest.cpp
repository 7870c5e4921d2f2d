// Pictures of the windows over real sources, written to build/screenshots/ for people to look at.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTabBar>

#include "expert/AboutVeltrane.h"
#include "expert/VeltraneExpert.h"
#include "parser/OutlineImages.h"
#include "platform/ShortCut.h"
#include "settings/FVeltraneOptions.h"
#include "testing/FpcCorpus.h"
#include "tests/ui/UiFixture.h"
#include "ui/HelpWindow.h"
#include "ui/NavigatorWindow.h"
#include "ui/OptionsWindow.h"
#include "ui/OutlineImages.h"

namespace veltrane {
namespace {

class ScreenshotsTest : public support::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    ASSERT_TRUE(QDir().mkpath(VELTRANE_SCREENSHOT_DIR));
    host.SetProjectName("/home/user/demo/Demo.dpr");
    const Status opened = host.OpenFromDisk(corpus::Path("rtl/objpas/types.pp"));
    ASSERT_TRUE(opened) << opened.error().message;
    Navigator();
  }
  static void Save(QWidget& widget, const char* name) {
    const QString path = QStringLiteral(VELTRANE_SCREENSHOT_DIR "/") + name;
    EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
  }
  static ui::OutlineTreeView& Tree(ui::FormWindow& window) {
    return dynamic_cast<ui::NavigatorWindow&>(window).Tree();
  }
};

TEST_F(ScreenshotsTest, navigatorOverAnFpcUnit) {
  RunNavigator([&](ui::FormWindow& window) {
    QTest::keyClick(&Tree(window), Qt::Key_2);  // "2. Interface", next to "1. Classes"
    Settle();
    Save(window, "navigator.png");
  });
}

TEST_F(ScreenshotsTest, navigatorWithABrowseRootExpanded) {
  vclPath = corpus::Path("rtl");
  RunNavigator([&](ui::FormWindow& window) {
    QTest::keyClick(&Tree(window), Qt::Key_1);  // folds "1. Classes"
    // Without local libraries the VCL source root is the eighth.
    QTest::keyClick(&Tree(window), Qt::Key_8);
    Settle();
    EXPECT_EQ(Navigator().TreeView.Selected()->Caption(), "9. VCL Source");
    // Qt's search by letter finds the directory "objpas"; Right opens it.
    QTest::keyClick(&Tree(window), Qt::Key_O);
    QTest::keyClick(&Tree(window), Qt::Key_Right);
    Settle();
    EXPECT_EQ(Navigator().TreeView.Selected()->Caption(), "objpas");
    ui::OutlineTreeView& view = Tree(window);
    view.scrollTo(view.currentIndex(), QAbstractItemView::PositionAtTop);
    // Steps back three scroll units from the top, so that what lies above the opened directory is
    // in the picture too.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->value() - 3);
    Save(window, "navigator-browse.png");
  });
}

TEST_F(ScreenshotsTest, navigatorFindingInAnFpcUnit) {
  RunNavigator([&](ui::FormWindow& window) {
    QTest::keyClick(&Tree(window), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(&Tree(window), "rect");
    Settle();
    EXPECT_FALSE(Navigator().FindRows().empty());
    Save(window, "navigator-find.png");
  });
}

TEST_F(ScreenshotsTest, navigatorFindingNothing) {
  RunNavigator([&](ui::FormWindow& window) {
    QTest::keyClick(&Tree(window), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(&Tree(window), "no such routine anywhere");
    Settle();
    EXPECT_TRUE(Navigator().FindRows().empty());
    EXPECT_TRUE(dynamic_cast<ui::NavigatorWindow&>(window).NoMatchNote().isVisible());
    Save(window, "navigator-find-nothing.png");
  });
}

// Ctrl+F twice over the Free Pascal RTL as the VCL source: the units with a match, best first,
// and their declarations.
TEST_F(ScreenshotsTest, navigatorFindingEverywhere) {
  vclPath = corpus::Path("rtl");
  RunNavigator([&](ui::FormWindow& window) {
    Navigator().WaitForIndex();
    QTest::keyClick(&Tree(window), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(&Tree(window), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(&Tree(window), "strlist");
    Settle();
    ASSERT_FALSE(Navigator().EverywhereIndexing());
    EXPECT_GT(Navigator().EverywhereFound().DeclarationCount(), 10u);
    Save(window, "navigator-everywhere.png");
  });
}

// With the hot key that the registration gave, and with the longest one a user can give.
TEST_F(ScreenshotsTest, aboutBox) {
  TAboutVeltraneBox box;
  RunModal(box, [&](ui::FormWindow& window) { Save(window, "about.png"); });
  SetShortCut(TextToShortCut("Shift+Ctrl+Alt+PgDn"));
  RunModal(box, [&](ui::FormWindow& window) {
    EXPECT_EQ(box.Label5.Caption.substr(0, box.Label5.Caption.find('\r')),
              "Shift+Ctrl+Alt+PgDn opens the navigator.");
    Save(window, "about-hot-key.png");
  });
}

// The help window on the navigator's topic, asked for from the About box.
TEST_F(ScreenshotsTest, helpWindow) {
  TAboutVeltraneBox box;
  RunModal(box, [&](ui::FormWindow&) {
    box.BBHelp.Click();
    ASSERT_TRUE(qt.Help());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(qt.Help()));
    Save(*qt.Help(), "help.png");
    qt.HelpContext("Veltrane.hlp", 60);
    Save(*qt.Help(), "help-options.png");
  });
}

// Each page in turn, as a click on its tab shows it; the list holds two libraries.
TEST_F(ScreenshotsTest, optionsPages) {
  TVeltraneOptions& options = Navigator().Options();
  localLibPath = "Mine¤/home/user/lib,\"Old Stuff¤/home/user/old src\"";
  options.LLStringToLV();
  options.CBDefaultEntry.ItemIndex = 9;  // the longest item
  RunModal(options, [&](ui::FormWindow& window) {
    QTabBar& tabs = *dynamic_cast<ui::OptionsWindow&>(window).Pages().tabBar();
    for (int page = 0; page < tabs.count(); ++page) {
      QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(page).center());
      EXPECT_EQ(options.PageControl.ActivePageIndex, page);
      Save(window, ("options-" + std::to_string(page + 1) + ".png").c_str());
    }
  });
}

// The 23 images at 1x, and drawn at 2x.
TEST_F(ScreenshotsTest, imageList) {
  // Each image has a column 40 pixels wide: the small picture at y 8 to 24, the large one at 30 to
  // 62, its index at 64 to 80.
  QImage sheet(kImageCount * 40 + 8, 82, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  for (int k = 0; k < kImageCount; ++k) {
    const QIcon icon = ui::OutlineIcon(k);
    painter.drawPixmap(12 + k * 40, 8, icon.pixmap(16));
    QPixmap sharp = icon.pixmap(QSize(16, 16), 2.0);
    // With a ratio of 2 the painter would fit the 32 x 32 pixels into 16 x 16 on this sheet; a
    // ratio of 1 draws them one to one.
    sharp.setDevicePixelRatio(1);
    painter.drawPixmap(4 + k * 40, 30, sharp);
    painter.drawText(QRect(k * 40, 64, 40, 16), Qt::AlignCenter, QString::number(k));
  }
  // The painter must let go of the sheet before it is saved.
  painter.end();
  EXPECT_TRUE(sheet.save(QStringLiteral(VELTRANE_SCREENSHOT_DIR "/images.png")));
}

}  // namespace
}  // namespace veltrane
