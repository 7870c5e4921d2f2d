// A picture of editing in the host (build/screenshots/host-replace.png): the sample project's unit
// with a class body folded away, and the find bar with its replace row, under a title that names
// the project and the file.
#include <QDir>
#include <QImage>
#include <QLineEdit>

#include "tests/host/HostFixture.h"

namespace veltrane::hosteditor {
namespace {

using EditingScreenshotTest = HostFixture;

TEST_F(EditingScreenshotTest, aFoldedClassAndTheReplaceRow) {
  namespace fs = std::filesystem;
  fs::copy(VELTRANE_EXAMPLES, dir.path() / "examples", fs::copy_options::recursive);
  window->resize(1000, 560);
  ASSERT_TRUE(window->OpenProject(dir / "examples/Demo.dpr"));
  const Result<SourceEditor*> opened = window->OpenFile("Shapes.pas");
  ASSERT_TRUE(opened) << opened.error().message;
  SourceEditor* unit = *opened;
  Activate(window.get());
  unit->setFocus();
  // TShape's body, from "TShape = class" on line 15.
  unit->foldLine(14);
  ASSERT_FALSE(unit->SendScintilla(QsciScintillaBase::SCI_GETLINEVISIBLE, 16UL));
  QTest::keyClick(unit, Qt::Key_R, Qt::ControlModifier);
  QTest::keyClicks(window->findChild<QLineEdit*>("FindText"), "TShape");
  QTest::keyClicks(window->findChild<QLineEdit*>("ReplaceText"), "TFigure");
  QTest::keyClick(window->findChild<QLineEdit*>("FindText"), Qt::Key_Return);
  EXPECT_EQ(unit->selectedText(), "TShape");
  EXPECT_EQ(window->windowTitle(), "Demo.dpr - Shapes.pas");
  QApplication::processEvents();

  const QImage shot = window->grab().toImage();
  ASSERT_TRUE(QDir().mkpath(VELTRANE_SCREENSHOTS));
  const QString file = QString(VELTRANE_SCREENSHOTS) + "/host-replace.png";
  ASSERT_TRUE(shot.save(file)) << file.toStdString();
  EXPECT_TRUE(prompts.lines.empty()) << prompts.lines.front();
}

}  // namespace
}  // namespace veltrane::hosteditor
