// Pictures of the editor for people to look at: the sample project open with the navigator over
// it (build/screenshots/host.png), the status bar telling that a file cannot be opened
// (host-cannot-open.png), and the marks of files the disk refuses or lost (host-read-only.png,
// host-deleted.png), and a declaration found with bookmarks beside it and the jump history's
// state in the status bar (host-jumps.png).
#include <sys/stat.h>

#include <QDir>
#include <QImage>

#include "host/DemoShot.h"
#include "host/EditorJumps.h"
#include "host/HostSession.h"
#include "platform/Registry.h"
#include "tests/host/HostFixture.h"

namespace veltrane::hosteditor {
namespace {

// Runs on a copy of the examples in a temporary directory, so the registry files and sources in
// use are the copies. The session has a block of its own: it must be gone before the registry
// stores are reset and the directory is removed.
TEST(ScreenshotTest, theEditorWithTheSampleProject) {
  namespace fs = std::filesystem;
  support::TempDir dir;
  // The working directory belongs to the whole process, so it is noted here and put back on the
  // last line for the tests that run later.
  const fs::path savedCwd = fs::current_path();
  fs::copy(VELTRANE_EXAMPLES, dir.path() / "examples", fs::copy_options::recursive);
  SetRegistryStore(HKEY_CURRENT_USER, dir / "examples/registry/user.reg");
  SetRegistryStore(HKEY_LOCAL_MACHINE, dir / "examples/registry/machine.reg", false);
  ScriptedPrompts prompts;
  {
    HostSession session(prompts);
    ASSERT_TRUE(session.LoadPackage(VELTRANE_PACKAGE));
    EditorWindow& window = session.Window();
    window.resize(1000, 640);
    window.show();
    // Focus and the picture need a window that is really on the screen, not merely asked to show.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const Status project = window.OpenProject(dir / "examples/Demo.dpr");
    ASSERT_TRUE(project) << project.error().message;
    const Result<SourceEditor*> form = window.OpenFile("MainForm.pas");
    ASSERT_TRUE(form) << form.error().message;
    const Result<SourceEditor*> opened = window.OpenFile("Shapes.pas");
    ASSERT_TRUE(opened) << opened.error().message;
    SourceEditor* unit = *opened;
    unit->SetCursor({3, 24});
    unit->SetTopLeft({1, 14});
    QApplication::setActiveWindow(&window);
    unit->setFocus();
    QApplication::processEvents();

    QImage shot;
    std::string err;
    ASSERT_TRUE(GrabWithNavigator(window, &shot, &err)) << err;
    // The navigator must have closed again by the time the grab returns.
    EXPECT_FALSE(QApplication::activeModalWidget());
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(QDir().mkpath(VELTRANE_SCREENSHOTS));
    const QString file = QString(VELTRANE_SCREENSHOTS) + "/host.png";
    ASSERT_TRUE(shot.save(file)) << file.toStdString();
    // Reading the picture back shows that a complete image reached the disk; a file that cannot be
    // decoded would give a null image of another size.
    EXPECT_EQ(QImage(file).size(), shot.size());
  }
  // The text behind << is evaluated only when the check fails, so front() is never asked of an
  // empty list.
  EXPECT_TRUE(prompts.lines.empty()) << prompts.lines.front();
  ResetRegistryStores();
  fs::current_path(savedCwd);
}

using StatusScreenshotTest = HostFixture;

TEST_F(StatusScreenshotTest, aFileThatCannotBeOpenedIsToldInTheStatusBar) {
  ASSERT_TRUE(Open("Here.pas", "unit Here;\n"));
  // Gone.pas is never created, so the open must fail. The picture is taken after the pending
  // events are handled, when the message has been painted.
  EXPECT_FALSE(services->OpenFile(dir / "src/Gone.pas"));
  QApplication::processEvents();
  const QImage shot = window->grab().toImage();
  ASSERT_TRUE(QDir().mkpath(VELTRANE_SCREENSHOTS));
  const QString file = QString(VELTRANE_SCREENSHOTS) + "/host-cannot-open.png";
  ASSERT_TRUE(shot.save(file)) << file.toStdString();
  // Only Here.pas remains: a failed open leaves no empty editor behind.
  EXPECT_EQ(window->Editors().size(), 1u);
}

// The marks are what the user must see at a glance, on the tab and in the status bar.
TEST_F(StatusScreenshotTest, aReadOnlyAndADeletedFileAreMarked) {
  window->resize(760, 320);
  const std::string unit = "unit %1;\ninterface\nimplementation\nend.\n";
  std::vector<SourceEditor*> editors;
  for (const char* name : {"Plain", "Locked", "Gone"}) {
    editors.push_back(
        Open(std::string(name) + ".pas", QString::fromStdString(unit).arg(name).toStdString()));
    ASSERT_TRUE(editors.back());
  }
  ::chmod((dir / "Locked.pas").c_str(), 0444);
  std::filesystem::remove(dir / "Gone.pas");
  // One file lost its write permission and the other was removed after both had been opened, so
  // the window has to look at the disk again. The empty prompts at the end show that this raises
  // no question.
  window->CheckFilesOnDisk();
  // Replacing no bytes at offset 0 inserts the text before the first line, so the read-only file
  // is tried with an edit too.
  editors[1]->ReplaceBytes(0, 0, "{ typed } ");
  ASSERT_TRUE(QDir().mkpath(VELTRANE_SCREENSHOTS));
  for (const auto& [editor, file] :
       {std::pair{editors[1], "/host-read-only.png"}, std::pair{editors[2], "/host-deleted.png"}}) {
    // The grab takes the window as it stands, so each editor is brought to the front and painted
    // before its picture.
    ASSERT_TRUE(window->ShowEditor(editor));
    QApplication::processEvents();
    const QImage shot = window->grab().toImage();
    const QString path = QString(VELTRANE_SCREENSHOTS) + file;
    ASSERT_TRUE(shot.save(path)) << path.toStdString();
  }
  EXPECT_TRUE(prompts.lines.empty()) << prompts.lines.front();
}

// Follows a type name from MainForm.pas to its declaration in another unit, sets two bookmarks
// there and returns to the first, all by key events sent straight to the editor.
TEST(JumpsScreenshotTest, aDeclarationFoundWithBookmarksBesideIt) {
  namespace fs = std::filesystem;
  support::TempDir dir;
  const fs::path savedCwd = fs::current_path();
  fs::copy(VELTRANE_EXAMPLES, dir.path() / "examples", fs::copy_options::recursive);
  // The project's own units only: no library tree to wait for.
  SetRegistryStore(HKEY_CURRENT_USER, dir / "user.reg");
  SetRegistryStore(HKEY_LOCAL_MACHINE, dir / "machine.reg", false);
  ScriptedPrompts prompts;
  {
    EditorWindow window(prompts);
    window.resize(1000, 560);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(window.OpenProject(dir / "examples/Demo.dpr"));
    const Result<SourceEditor*> form = window.OpenFile("MainForm.pas");
    ASSERT_TRUE(form);
    QApplication::setActiveWindow(&window);
    // Cursor lines count from 1 but text() counts from 0, hence line - 1. indexOf counts from 0
    // too, so adding 2 puts the cursor on the second letter of the name: an index of 9 means the T
    // is in column 10 and the cursor in column 11.
    const int line = 28;  // FShapes: TShapeList;
    (*form)->SetCursor(
        {static_cast<std::int16_t>((*form)->text(line - 1).indexOf("TShapeList") + 2), line});
    QTest::keyClick(*form, Qt::Key_Up, Qt::AltModifier);
    SourceEditor* shapes = window.CurrentEditor();
    ASSERT_TRUE(shapes && shapes != *form);
    EXPECT_EQ(shapes->DisplayName(), "Shapes.pas");
    // The line is taken from where the jump landed, so the checks below do not depend on where
    // Shapes.pas declares the type.
    const int found = shapes->Cursor().Line;
    QTest::keyClick(shapes, Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
    shapes->SetCursor({1, found + 6});
    QTest::keyClick(shapes, Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier);
    // With Shift the digit sets a bookmark, without it the digit goes to one. Bookmark 2 was set
    // six lines lower, so this key really moves the cursor back up.
    QTest::keyClick(shapes, Qt::Key_1, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(Bookmarks::LineOf(*shapes, 1), found);
    // The two entries are the jumps by Alt+Up and Ctrl+1; setting bookmarks and placing the cursor
    // from code add none.
    EXPECT_EQ(window.Jumps().History().BackCount(), 2u);

    const QImage shot = window.grab().toImage();
    ASSERT_TRUE(QDir().mkpath(VELTRANE_SCREENSHOTS));
    const QString file = QString(VELTRANE_SCREENSHOTS) + "/host-jumps.png";
    ASSERT_TRUE(shot.save(file)) << file.toStdString();
  }
  EXPECT_TRUE(prompts.lines.empty()) << prompts.lines.front();
  ResetRegistryStores();
  fs::current_path(savedCwd);
}

}  // namespace
}  // namespace veltrane::hosteditor
