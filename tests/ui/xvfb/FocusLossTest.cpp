// Under an X server, with a second process whose window takes the focus.
#include <QProcess>

#include "expert/AboutVeltrane.h"
#include "tests/ui/UiFixture.h"

namespace veltrane {
namespace {

class FocusLossTest : public support::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    host.SetBuffer("/p/Shapes.pas", "unit Shapes;\r\ninterface\r\nimplementation\r\nend.\r\n");
    TVeltraneForm& form = Navigator();
    // Counts what the window delivers; the form's own handler still runs.
    form.OnDeactivate = [this, &form](TObject* sender) {
      ++deactivations;
      form.FormDeactivate(sender);
    };
  }

  // Starts the other application and waits until its window has the focus.
  void StealFocus(QProcess& thief) {
    thief.start(VELTRANE_FOCUS_THIEF, {"4000"});
    ASSERT_TRUE(thief.waitForStarted(5000));
    ASSERT_TRUE(thief.waitForReadyRead(10000));
    EXPECT_EQ(thief.readLine().trimmed().toStdString(), "active");
  }

  int deactivations = 0;
};

TEST_F(FocusLossTest, navigatorClosesWhenAnotherApplicationTakesTheFocusButNotForItsOwnBox) {
  QProcess thief;
  bool closedByThief = false;
  const TModalResult result = RunNavigator([&](ui::FormWindow& window) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 5000));

    // The About box takes the activation and gives it back.
    bool aboutActive = false;
    OnNextModal([&](QWidget& about) {
      aboutActive = QTest::qWaitForWindowActive(&about, 5000);
      QTest::qWait(500);
      EXPECT_TRUE(window.isVisible()) << "closed for its own box";
      QTest::keyClick(&about, Qt::Key_Escape);
    });
    QTest::keyClick(window.focusWidget(), Qt::Key_F1);
    EXPECT_TRUE(aboutActive);
    ASSERT_TRUE(window.isVisible()) << "closed for its own box";
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 5000));

    StealFocus(thief);
    closedByThief = QTest::qWaitFor([&] { return !window.isVisible(); }, 10000);
  });
  thief.kill();
  thief.waitForFinished(5000);
  EXPECT_TRUE(closedByThief);
  EXPECT_GE(deactivations, 1);
  EXPECT_EQ(result, mrCancel);
}

}  // namespace
}  // namespace veltrane
