// Saving, closing and files changed on disk: nothing typed is lost without the user's word.
#include <sys/stat.h>

#include <QWidget>

#include "host/editor/SafeSave.h"
#include "tests/host/HostFixture.h"

namespace veltrane::hosteditor {
namespace {

namespace fs = std::filesystem;
using SavingTest = HostFixture;
using Choice = HostPrompts::SaveChoice;

// The mask removes the file type bits, leaving the permissions with the set-id and sticky bits.
// The struct starts zeroed, so a file that cannot be read gives 0.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// Tells a replaced file from one rewritten in place: writing into the same file keeps the inode
// number.
ino_t InodeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_ino;
}

std::vector<std::string> Names(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order, so the names are sorted to be comparable.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(SavingTest, saveReplacesTheFileByRenameAndKeepsItsPermissions) {
  SourceEditor* editor = Open("Keep.pas", "unit Keep;\n");
  ASSERT_TRUE(editor);
  const std::string path = dir / "Keep.pas";
  ::chmod(path.c_str(), 0640);
  // Taken while the old file still exists, for the comparison after the save.
  const ino_t before = InodeOf(path);
  // "unit Keep;" is 10 bytes long, so this inserts between the semicolon and the line break; an
  // equal start and end replace nothing.
  editor->ReplaceBytes(10, 10, "{ edited }\n");
  ASSERT_TRUE(editor->isModified());

  ASSERT_TRUE(window->Save(editor));
  EXPECT_EQ(support::ReadFile(path), "unit Keep;{ edited }\n\n");
  EXPECT_EQ(ModeOf(path), 0640u);
  EXPECT_NE(InodeOf(path), before);  // a new file took the old one's name
  // Nothing but the file itself may remain, so a temporary file used for the save must be gone.
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"Keep.pas"});
  EXPECT_FALSE(editor->isModified());
  EXPECT_TRUE(prompts.lines.empty());
}

TEST_F(SavingTest, savingOverWhatAnotherProgramWroteAsksFirst) {
  SourceEditor* editor = Open("Both.pas", "unit Both;\n");
  ASSERT_TRUE(editor);
  editor->ReplaceBytes(0, 0, "{ mine }");
  // Changes the file behind the editor's back, after it was opened and edited.
  support::WriteFile(dir / "Both.pas", "unit Both; { theirs }\n");
  // The answers are used in order: the first save is refused and leaves file and buffer as they
  // were, the second overwrites the other program's text.
  prompts.yesNo = {false, true};
  EXPECT_FALSE(window->Save(editor));
  EXPECT_EQ(support::ReadFile(dir / "Both.pas"), "unit Both; { theirs }\n");
  EXPECT_TRUE(editor->isModified());
  EXPECT_TRUE(window->Save(editor));
  EXPECT_EQ(support::ReadFile(dir / "Both.pas"), "{ mine }unit Both;\n");
  EXPECT_EQ(prompts.lines,
            (std::vector<std::string>{"overwrite? Both.pas", "overwrite? Both.pas"}));
  editor->ReplaceBytes(0, 0, " ");
  EXPECT_TRUE(window->Save(editor)) << "its own save is no change by another program";
  EXPECT_EQ(prompts.lines.size(), 2u);
}

TEST_F(SavingTest, savingThroughALinkReplacesItsTargetAndKeepsTheLink) {
  support::WriteFile(dir / "real/Unit1.pas", "old");
  // Renaming a new file onto the link's own path would replace the link and leave the target old,
  // so the save has to resolve the link first.
  fs::create_symlink(dir.path() / "real/Unit1.pas", dir.path() / "Unit1.pas");
  std::string err;
  ASSERT_TRUE(SaveFileSafely(dir / "Unit1.pas", "new", &err)) << err;
  EXPECT_TRUE(fs::is_symlink(dir.path() / "Unit1.pas"));
  EXPECT_EQ(support::ReadFile(dir / "real/Unit1.pas"), "new");
}

TEST_F(SavingTest, aFailedSaveSaysWhyAndKeepsTheBufferModified) {
  SourceEditor* editor = Open("gone/Lost.pas", "unit Lost;\n");
  ASSERT_TRUE(editor);
  editor->ReplaceBytes(0, 0, "{ typed }");
  // Even root cannot write into a directory that became a file.
  fs::rename(dir.path() / "gone", dir.path() / "moved");
  // The editor's path now leads through a regular file, so the save fails with "Not a directory",
  // whatever the permissions. The original stays readable under moved.
  support::WriteFile(dir / "gone", "a file now");

  EXPECT_FALSE(window->Save(editor));
  ASSERT_EQ(prompts.lines.size(), 1u);
  EXPECT_NE(prompts.lines[0].find("Lost.pas was not saved: " + (dir / "gone/Lost.pas")),
            std::string::npos)
      << prompts.lines[0];
  EXPECT_NE(prompts.lines[0].find("Not a directory"), std::string::npos) << prompts.lines[0];
  EXPECT_TRUE(editor->isModified());
  EXPECT_EQ(editor->Bytes(), "{ typed }unit Lost;\n");
  // The failed attempt must not have touched the original content either.
  EXPECT_EQ(support::ReadFile(dir / "moved/Lost.pas"), "unit Lost;\n");
}

TEST_F(SavingTest, closingAModifiedFileAsksFirst) {
  struct Case {
    Choice answer;
    bool saveFails;
    bool closed;
    std::string onDisk;
  };
  // Only a failed save makes the outcome differ from the answer: the file then stays open, just as
  // after Cancel.
  const std::vector<Case> cases = {
      {Choice::Cancel, false, false, "unit U;\n"},
      {Choice::Discard, false, true, "unit U;\n"},
      {Choice::Save, false, true, "// typed\nunit U;\n"},
      {Choice::Save, true, false, "unit U;\n"},
  };
  for (const Case& c : cases) {
    // A case that makes the save fail leaves d as a plain file and the old directory as moved;
    // both must go before d/U.pas can be created again.
    fs::remove_all(dir.path() / "d");
    fs::remove_all(dir.path() / "moved");
    SourceEditor* editor = Open("d/U.pas", "unit U;\n");
    ASSERT_TRUE(editor);
    editor->ReplaceBytes(0, 0, "// typed\n");
    std::string onDisk = dir / "d/U.pas";
    if (c.saveFails) {
      fs::rename(dir.path() / "d", dir.path() / "moved");
      support::WriteFile(dir / "d", "");
      // The original file moved along with its directory, so its unchanged content is checked
      // there.
      onDisk = dir / "moved/U.pas";
    }
    prompts.saveChoices = {c.answer};
    prompts.lines.clear();
    EXPECT_EQ(window->Close(editor), c.closed);
    ASSERT_FALSE(prompts.lines.empty());
    EXPECT_EQ(prompts.lines.front(), "save? U.pas");
    EXPECT_EQ(prompts.lines.size(), c.saveFails ? 2u : 1u);  // and why the save failed
    EXPECT_EQ(support::ReadFile(onDisk), c.onDisk);
    EXPECT_EQ(window->EditorOf(dir / "d/U.pas") != nullptr, !c.closed);
    if (!c.closed) {
      EXPECT_TRUE(editor->isModified());
      // Ends the case without another question, so that the next one opens the same path in a
      // fresh editor.
      CloseDiscarding(editor);
    }
    Settle();
  }
}

TEST_F(SavingTest, quittingAsksForEveryModifiedFileAndStopsAtCancel) {
  SourceEditor* a = Open("A.pas", "a");
  SourceEditor* b = Open("B.pas", "b");
  SourceEditor* c = Open("C.pas", "c");
  a->ReplaceBytes(1, 1, "1");
  c->ReplaceBytes(1, 1, "3");
  // A.pas is saved, then the question for C.pas is cancelled. B.pas was not changed and is not
  // asked about.
  prompts.saveChoices = {Choice::Save, Choice::Cancel};
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(prompts.lines, (std::vector<std::string>{"save? A.pas", "save? C.pas"}));
  // Cancelling stops the window from closing but does not take back a save already made.
  EXPECT_EQ(support::ReadFile(dir / "A.pas"), "a1");
  EXPECT_TRUE(c->isModified());
  static_cast<void>(b);

  // One answer is enough now, because A.pas is no longer modified and only C.pas is left to ask
  // about.
  prompts.saveChoices = {Choice::Discard};
  EXPECT_TRUE(window->close());
  EXPECT_EQ(support::ReadFile(dir / "C.pas"), "c");
}

TEST_F(SavingTest, aFileChangedOnDiskIsOfferedForReloadingWhenTheWindowIsActivatedAgain) {
  SourceEditor* editor = Open("Disk.pas", "unit Disk;\n");
  ASSERT_TRUE(editor);
  // A second window is needed to take the activation away, since the check for changes runs when
  // the editor's window gets it back.
  QWidget other;
  other.show();
  auto activate = [&](QWidget* widget) {
    widget->activateWindow();
    QApplication::setActiveWindow(widget);
    Settle();
  };
  // Writes while the other window is active, so the change is noticed on the way back, as when a
  // user returns from another program.
  auto changeOnDisk = [&](const std::string& text) {
    activate(&other);
    support::WriteFile(dir / "Disk.pas", text);
    activate(window.get());
  };

  activate(window.get());
  EXPECT_TRUE(prompts.lines.empty()) << "nothing changed yet";

  prompts.yesNo = {false};
  changeOnDisk("unit Disk; { theirs }\n");
  EXPECT_EQ(prompts.lines, std::vector<std::string>{"reload? Disk.pas"});
  EXPECT_EQ(editor->Bytes(), "unit Disk;\n");
  // Coming back once more without a new change must not repeat the question the user has already
  // declined.
  activate(&other);
  activate(window.get());
  EXPECT_EQ(prompts.lines.size(), 1u) << "one question per change";

  // With unsaved text the question says so, because a yes now discards typing from the buffer.
  editor->ReplaceBytes(0, 0, "{ mine }");
  prompts.yesNo = {true};
  changeOnDisk("unit Disk; { theirs again }\n");
  EXPECT_EQ(prompts.lines.back(), "reload? Disk.pas (modified)");
  EXPECT_EQ(editor->Bytes(), "unit Disk; { theirs again }\n");
  EXPECT_FALSE(editor->isModified());
  // The replaced text, including what was typed, can be brought back by a single undo.
  editor->undo();
  EXPECT_EQ(editor->Bytes(), "{ mine }unit Disk;\n") << "the reload is one undo step";

  // A file deleted on disk lives on in its buffer, which is not closed without a question.
  editor->redo();
  // The buffer has to be unmodified here, so that the question on closing can come only from the
  // missing file.
  ASSERT_FALSE(editor->isModified());
  activate(&other);
  fs::remove(dir.path() / "Disk.pas");
  activate(window.get());
  prompts.lines.clear();
  EXPECT_FALSE(window->Close(editor));
  EXPECT_EQ(prompts.lines, std::vector<std::string>{"save? Disk.pas"});
}

TEST_F(SavingTest, aFileKeepsItsEncodingOrAsksBeforeChangingIt) {
  // "\xE9" is é in Windows-1252, which is not UTF-8.
  SourceEditor* editor = Open("Latin.pas", "{ caf\xE9 }\n");
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->Bytes(), "{ caf\xC3\xA9 }\n");
  // Still fits the file's encoding: three bytes in the buffer become the single byte 0x80 on disk,
  // and no question is asked.
  editor->ReplaceBytes(0, 0, "\xE2\x82\xAC");  // the euro sign, 0x80 in Windows-1252
  ASSERT_TRUE(window->Save(editor));
  EXPECT_EQ(support::ReadFile(dir / "Latin.pas"), "\x80{ caf\xE9 }\n");

  editor->ReplaceBytes(0, 0, "\xE2\x86\x92");  // an arrow, which Windows-1252 lacks
  // Refusing leaves the file unsaved and the buffer modified. Agreeing converts the whole file, so
  // the é and the euro sign change from one byte to two and three.
  prompts.yesNo = {false, true};
  EXPECT_FALSE(window->Save(editor));
  EXPECT_TRUE(editor->isModified());
  ASSERT_TRUE(window->Save(editor));
  EXPECT_EQ(prompts.lines, (std::vector<std::string>{"utf-8? Latin.pas Windows-1252",
                                                     "utf-8? Latin.pas Windows-1252"}));
  EXPECT_EQ(support::ReadFile(dir / "Latin.pas"), "\xE2\x86\x92\xE2\x82\xAC{ caf\xC3\xA9 }\n");

  // The three leading bytes are the UTF-8 byte order mark. It is kept out of the buffer, so offset
  // 0 is the first real character, and it goes back in front of the inserted space on saving.
  SourceEditor* marked = Open("Bom.pas", "\xEF\xBB\xBFunit Bom;\n");
  EXPECT_EQ(marked->Bytes(), "unit Bom;\n");
  marked->ReplaceBytes(0, 0, " ");
  ASSERT_TRUE(window->Save(marked));
  EXPECT_EQ(support::ReadFile(dir / "Bom.pas"), "\xEF\xBB\xBF unit Bom;\n");
}

}  // namespace
}  // namespace veltrane::hosteditor
