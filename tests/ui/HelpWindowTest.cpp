// The help window's topics: one for each help context the windows ask for, with links between
// them; a context without one says so.
#include <QTextBrowser>
#include <QTextDocument>
#include <set>

#include "expert/AboutVeltrane.h"
#include "tests/ui/UiFixture.h"
#include "ui/HelpWindow.h"

namespace veltrane {
namespace {

class HelpWindowTest : public support::UiFixture {
 protected:
  ui::HelpWindow& Help(int context) {
    qt.HelpContext("Veltrane.hlp", context);
    EXPECT_TRUE(qt.Help());
    return *qt.Help();
  }
  static std::string Shown(const ui::HelpWindow& help) {
    return help.Browser().document()->toPlainText().toStdString();
  }
};

void CollectContexts(const TWinControl& parent, std::set<int>& contexts) {
  for (const TControl* control : parent.Controls()) {
    if (control->HelpContext) contexts.insert(control->HelpContext);
    if (const auto* holder = dynamic_cast<const TWinControl*>(control))
      CollectContexts(*holder, contexts);
  }
}

TEST_F(HelpWindowTest, everyContextTheWindowsAskForHasItsTopic) {
  Navigator();
  TAboutVeltraneBox about;
  TVeltraneOptions& options = Navigator().Options();
  std::set<int> contexts = {about.HelpContext, options.HelpContext};
  CollectContexts(about, contexts);
  CollectContexts(options, contexts);
  EXPECT_EQ(contexts.size(), 14u);  // the About box, the dialog and twelve of its controls
  for (const int context : contexts) {
    SCOPED_TRACE(context);
    const QString path = ui::HelpTopicPath(context);
    ASSERT_FALSE(path.isEmpty());
    ui::HelpWindow& help = Help(context);
    EXPECT_EQ(help.Browser().source().toString(), "qrc" + path);
    // The topic's heading comes first, as a heading and not as the markdown's "#".
    const std::string text = Shown(help);
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text[0], '#') << text;
  }
}

TEST_F(HelpWindowTest, linksLeadToOtherTopicsAndAContextWithoutOneSaysSo) {
  ui::HelpWindow& help = Help(90);
  EXPECT_TRUE(help.isVisible());
  EXPECT_NE(Shown(help).find("Ignore forward declarations"), std::string::npos);
  // The topic's one link, to the options, reached with Tab and followed with Enter.
  help.Browser().setFocus();
  QTest::keyClick(&help.Browser(), Qt::Key_Tab);
  QTest::keyClick(&help.Browser(), Qt::Key_Return);
  EXPECT_EQ(help.Browser().source().toString().toStdString(), "qrc:/help/60-options.md");
  EXPECT_NE(Shown(help).find("Every setting of Veltrane"), std::string::npos);

  help.close();
  EXPECT_EQ(&Help(11), &help);
  EXPECT_TRUE(help.isVisible());
  EXPECT_NE(Shown(help).find("There is no help topic for help context 11."), std::string::npos);
}

}  // namespace
}  // namespace veltrane
