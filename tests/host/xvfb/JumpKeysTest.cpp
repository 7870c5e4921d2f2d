// The jump and bookmark keys as X delivers them, typed with xdotool into the editor's window: a
// Ctrl+Shift+digit comes as Ctrl+Shift and the digit's shifted character ("!" for 1).
#include <QProcess>

#include "host/Bookmarks.h"
#include "host/EditorJumps.h"
#include "platform/Registry.h"
#include "tests/host/HostFixture.h"

namespace veltrane::hosteditor {
namespace {

class JumpKeysTest : public HostFixture {
 protected:
  void SetUp() override {
    SetRegistryStore(HKEY_CURRENT_USER, dir / "user.reg");
    SetRegistryStore(HKEY_LOCAL_MACHINE, dir / "machine.reg", false);
    HostFixture::SetUp();
  }
  void TearDown() override {
    HostFixture::TearDown();
    ResetRegistryStores();
  }

  // Types the keys (xdotool's names) into the window that has the focus, and lets them arrive.
  static void Type(const QString& keys) {
    QProcess xdotool;
    xdotool.start("xdotool", {"key", "--delay", "30", keys});
    ASSERT_TRUE(xdotool.waitForFinished(10000));
    ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
    QTest::qWait(200);
  }
};

TEST_F(JumpKeysTest, bookmarkAndJumpKeysThroughTheWindowSystem) {
  SourceEditor* other = Open("Other.pas",
                             "unit Other;\ninterface\nprocedure Far;\nimplementation\n"
                             "procedure Far;\nbegin\nend;\nend.\n");
  SourceEditor* unit = Open("Near.pas",
                            "unit Near;\ninterface\nuses Other;\nimplementation\n"
                            "procedure Call;\nbegin\n  Far;\nend;\nend.\n");
  ASSERT_TRUE(other && unit);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 5000));
  unit->setFocus();

  const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  for (int digit = 0; digit < 10; ++digit) {
    unit->SetCursor({1, digit % 9 + 1});
    Type(QString("ctrl+shift+%1").arg(digits[digit]));
    EXPECT_EQ(Bookmarks::LineOf(*unit, digit), digit % 9 + 1) << digit;
  }
  unit->SetCursor({1, 9});
  Type("ctrl+4");
  EXPECT_EQ(unit->Cursor().Line, 5);

  unit->SetCursor({4, 7});  // on "Far"
  Type("alt+Up");
  ASSERT_EQ(window->CurrentEditor(), other);
  EXPECT_EQ(other->Cursor().Line, 3);
  Type("ctrl+shift+Down");
  EXPECT_EQ(other->Cursor().Line, 5);
  Type("alt+Left");
  EXPECT_EQ(other->Cursor().Line, 3);
  Type("alt+Left");
  EXPECT_EQ(window->CurrentEditor(), unit);
  EXPECT_EQ(unit->Cursor().Line, 7);
  Type("alt+Right");
  EXPECT_EQ(window->CurrentEditor(), other);
  EXPECT_EQ(other->Cursor().Line, 3);

  // Nothing of it was typed into either file.
  EXPECT_FALSE(unit->isModified());
  EXPECT_FALSE(other->isModified());
}

}  // namespace
}  // namespace veltrane::hosteditor
