// Sessions: the open files with their positions, the project and the window's place come back at
// the next start; the window fits the screen it opens on.
#include <QScreen>

#include "host/EditorSession.h"
#include "platform/Registry.h"
#include "tests/host/HostFixture.h"

namespace veltrane::hosteditor {
namespace {

using SessionTest = HostFixture;

std::string Unit(const std::string& name, int lines) {
  std::string text = "unit " + name + ";\ninterface\nimplementation\n";
  for (int i = 0; i < lines; ++i) text += "// line " + std::to_string(i) + "\n";
  return text + "end.\n";
}

// Takes a session through its whole life: captured from one window, saved, loaded and restored
// into a second window that shares nothing with the first but the files on disk.
TEST_F(SessionTest, openFilesCursorsProjectAndPlaceComeBackInANewWindow) {
  support::WriteFile(dir / "Units.pas", Unit("Units", 10));
  support::WriteFile(dir / "P.dpr", "program P;\nuses Units;\nbegin\nend.\n");
  ASSERT_TRUE(window->OpenProject(dir / "P.dpr"));
  // A braced list is evaluated from left to right, so the project's editor is taken as the current
  // one before the Open calls can change which that is.
  std::vector<SourceEditor*> editors = {
      window->CurrentEditor(), Open("Units.pas", Unit("Units", 10)),
      Open("Long Name.pas", Unit("Long", 300)), Open("C.pas", Unit("C", 5))};
  ASSERT_TRUE(editors[3]);
  editors[1]->SetCursor({4, 6});
  editors[2]->SetCursor({3, 150});
  editors[2]->SetTopLeft({1, 140});
  // The current file is neither the first nor the last one opened, so restoring has to follow the
  // stored index.
  ASSERT_TRUE(window->ShowEditor(editors[2]));
  window->setGeometry(40, 30, 700, 500);
  // The window system may apply the new geometry later, so it has to settle before the session is
  // captured.
  Settle();

  const SessionState captured = CaptureSession(*window);
  const std::string file = dir / "config/host-session";
  ASSERT_TRUE(SaveSession(file, captured));
  // Removed after saving, so the session names a file that can no longer be opened.
  std::filesystem::remove(dir / "C.pas");
  window.reset();

  ScriptedPrompts otherPrompts;
  EditorWindow again(otherPrompts);
  const Result<SessionState> loaded = LoadSession(file);
  ASSERT_TRUE(loaded) << loaded.error().message;
  EXPECT_EQ(*loaded, captured);
  // Placed before it is shown, so the window opens at its stored place.
  PlaceWindow(again, loaded->geometry, loaded->maximized);
  again.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
  const std::vector<std::string> missed = RestoreSession(again, *loaded);
  // Restoring goes on past the lost file and returns one message for it, which starts with the
  // path; the empty prompts below show that the user is not asked.
  ASSERT_EQ(missed.size(), 1u);
  EXPECT_NE(missed[0].find("C.pas: "), std::string::npos) << missed[0];

  EXPECT_EQ(again.ProjectName(), dir / "P.dpr");
  std::vector<std::string> names;
  for (SourceEditor* editor : again.Editors()) names.push_back(editor->DisplayName().toStdString());
  EXPECT_EQ(names, (std::vector<std::string>{"P.dpr", "Units.pas", "Long Name.pas"}));
  // The index still fits because the lost file came after the current one.
  ASSERT_EQ(again.CurrentEditor(), again.Editors()[2]);
  EXPECT_EQ(again.Editors()[1]->Cursor(), (TEditPos{4, 6}));
  EXPECT_EQ(again.Editors()[2]->Cursor(), (TEditPos{3, 150}));
  EXPECT_EQ(again.Editors()[2]->TopLeft(), (TEditPos{1, 140}));
  EXPECT_EQ(again.geometry(), QRect(40, 30, 700, 500));
  EXPECT_TRUE(otherPrompts.lines.empty());
}

// Pins the exact text of a session. Positions are held column first but written line first: {12,
// 300} and {1, 280} become 300 12 280 1. The path ends its line, so blanks in it, even two
// together, need no quoting.
TEST(SessionTextTest, writtenAndReadBackWithBlanksInNames) {
  SessionState state;
  state.geometry = QRect(-10, 20, 800, 600);
  state.maximized = true;
  state.project = "/home/me/My Project/P.dpr";
  state.files = {{"/home/me/My Project/P.dpr", {1, 1}, {1, 1}},
                 {"/home/me/a  b.pas", {12, 300}, {1, 280}}};
  state.current = 1;
  const std::string text = WriteSessionText(state);
  EXPECT_EQ(text,
            "veltrane-host session 1\n"
            "geometry -10 20 800 600\n"
            "maximized\n"
            "project /home/me/My Project/P.dpr\n"
            "file 1 1 1 1 /home/me/My Project/P.dpr\n"
            "file 300 12 280 1 /home/me/a  b.pas\n"
            "current 1\n");
  const Result<SessionState> read = ReadSessionText(text, "s");
  ASSERT_TRUE(read) << read.error().message;
  EXPECT_EQ(*read, state);
  // A name that no line can hold is left out, and the current file still named rightly.
  state.files.insert(state.files.begin(), {"/tmp/new\nline.pas", {1, 1}, {1, 1}});
  // The insertion moves the current file from index 1 to 2. With the first entry left out it is
  // written as 1 again, so the text equals the earlier one.
  state.current = 2;
  EXPECT_EQ(WriteSessionText(state), text);
}

TEST(SessionTextTest, whatIsNoSessionIsToldByLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "s:0: empty"},
      {"REGEDIT4\n", "s:1: not a session of veltrane-host"},
      {"veltrane-host session 1\ngeometry 1 2 0 4\n", "s:2: geometry: expected X Y WIDTH HEIGHT"},
      {"veltrane-host session 1\ngeometry 1 2 3\n", "s:2: geometry: expected X Y WIDTH HEIGHT"},
      {"veltrane-host session 1\nfile 1 1 1 /a.pas\n",
       "s:2: file: expected LINE COLUMN TOPLINE LEFTCOLUMN PATH"},
      {"veltrane-host session 1\nfile 0 1 1 1 /a.pas\n",
       "s:2: file: expected LINE COLUMN TOPLINE LEFTCOLUMN PATH"},
      {"veltrane-host session 1\nfile 1 1 1 1\n", "s:2: file: expected a path"},
      {"veltrane-host session 1\nproject\n", "s:2: project: expected a path"},
      {"veltrane-host session 1\nfile 1 1 1 1 /a.pas\ncurrent 1\n", "s:3: current: no file 1"},
      {"veltrane-host session 1\ncurrent x\n", "s:2: current: expected the index of a file"},
  };
  for (const auto& c : cases) {
    const Result<SessionState> read = ReadSessionText(c.text, "s");
    ASSERT_FALSE(read) << c.text;
    EXPECT_EQ(read.error().kind, ErrorKind::Corrupt);
    EXPECT_EQ(read.error().message, c.error);
  }
  // Words of a later version are passed over; CR LF line ends are read as well.
  const Result<SessionState> later =
      ReadSessionText("veltrane-host session 1\r\nbookmarks 1 2\r\nfile 2 3 1 1 /a.pas\r\n", "s");
  ASSERT_TRUE(later) << later.error().message;
  // The words 2 3 are line and column, so they come back as {3, 2}.
  EXPECT_EQ(later->files, (std::vector<SessionFile>{{"/a.pas", {3, 2}, {1, 1}}}));
}

TEST(SessionFileTest, missingIsEmptyAndTheFileLivesBesideTheUserStore) {
  support::TempDir dir;
  const Result<SessionState> none = LoadSession(dir / "none/host-session");
  // A missing file is a success with an empty state, as at a first start, and not an error.
  ASSERT_TRUE(none);
  EXPECT_EQ(*none, SessionState{});
  SetRegistryStore(HKEY_CURRENT_USER, dir / "reg/user.reg");
  // The name is derived from the directory of the user store, so the store has to be set before
  // asking.
  EXPECT_EQ(SessionFileName(), dir / "reg/host-session");
  ResetRegistryStores();
  // A session that cannot be written says where and why.
  support::WriteFile(dir / "file", "");
  // A plain file stands where the directory would have to be, so saving fails whatever rights the
  // user has.
  const Status saved = SaveSession(dir / "file/host-session", SessionState{});
  ASSERT_FALSE(saved);
  EXPECT_NE(saved.error().message.find(dir / "file"), std::string::npos) << saved.error().message;
}

// A size too large is cut to the screen and the window is moved only as far as needed. For {900,
// 500, 800, 600} the right edge would be 1700, so x becomes 1280 - 800 = 480, and y becomes 800 -
// 600 = 200. On the second screen x is 1280 + 1024 - 900 = 1404.
TEST(FitToScreenTest, movedAndShrunkIntoTheScreen) {
  const QRect screen(0, 0, 1280, 800);
  const struct {
    QRect wanted, fitted;
  } cases[] = {
      {{100, 100, 800, 600}, {100, 100, 800, 600}},    // fits
      {{900, 500, 800, 600}, {480, 200, 800, 600}},    // hangs off the right and bottom
      {{-300, -50, 800, 600}, {0, 0, 800, 600}},       // off the left and top
      {{50, 50, 1920, 1200}, {0, 0, 1280, 800}},       // larger than the screen, as at scale 1.5
      {{3000, 3000, 400, 300}, {880, 500, 400, 300}},  // on a screen that is gone
  };
  for (const auto& c : cases) EXPECT_EQ(FitToScreen(c.wanted, screen), c.fitted) << c.wanted.x();
  // A second screen to the right, placed at its own origin.
  EXPECT_EQ(FitToScreen({1500, 100, 900, 900}, {1280, 0, 1024, 768}), QRect(1404, 0, 900, 768));
}

TEST_F(SessionTest, theWindowFitsTheScreenItOpensOn) {
  const QRect available = window->screen()->availableGeometry();
  // Starts near the right edge with twice the width and too much height, so the window has to be
  // both moved and shrunk.
  window->setGeometry(available.right() - 100, available.top() + 10, available.width() * 2,
                      available.height() + 300);
  FitWindowToScreen(*window);
  Settle();
  // The frame is checked, not just the inner area, because the title bar and borders must be on
  // the screen too.
  EXPECT_TRUE(available.contains(window->frameGeometry()))
      << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
      << window->frameGeometry().width() << "x" << window->frameGeometry().height();

  // Unshown and unplaced, a window too large for the screen keeps only a size that fits.
  ScriptedPrompts otherPrompts;
  EditorWindow fresh(otherPrompts);
  fresh.resize(available.width() + 500, available.height() + 500);
  // No stored geometry is given, so only the size can be checked here.
  PlaceWindow(fresh, std::nullopt, false);
  EXPECT_LE(fresh.width(), available.width());
  EXPECT_LE(fresh.height(), available.height());
}

}  // namespace
}  // namespace veltrane::hosteditor
