// Saving, closing and files changed on disk: nothing typed is lost without the user's word.
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLabel>
#include <QTabWidget>
#include <QWidget>
#include <csignal>

#include "host/SafeSave.h"
#include "tests/host/HostFixture.h"

namespace veltrane::hosteditor {
namespace {

namespace fs = std::filesystem;
using SavingTest = HostFixture;
using Choice = HostPrompts::SaveChoice;

// The mask drops the file type bits: a regular file of mode 0100640 gives 0640. st starts zeroed,
// so a path that stat cannot reach gives 0.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// Tells the two ways of saving apart: a rename puts another inode under the name, a write in place
// keeps the old one. Gives 0 when stat fails.
ino_t InodeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_ino;
}

// Sorted because directory_iterator promises no order. Hidden files are listed too, so a temporary
// file left behind by a save makes a comparison fail.
std::vector<std::string> Names(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// While it lives, files are reached as an ordinary user (nobody) would reach them: root passes
// every permission check, users meet the refusals tested here.
class AsOrdinaryUser final {
 public:
  // Only the ids for file access change, and only for the calling thread; the effective user stays
  // root, which is what lets the destructor switch back. For a process that is not root, the
  // object does nothing.
  AsOrdinaryUser() {
    if (!root_) return;
    ::setfsgid(65534);
    ::setfsuid(65534);
  }
  ~AsOrdinaryUser() {
    if (!root_) return;
    ::setfsuid(0);
    ::setfsgid(0);
  }
  AsOrdinaryUser(const AsOrdinaryUser&) = delete;
  AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

 private:
  // Asked once, before the constructor's body runs, so that constructor and destructor take the
  // same branch.
  const bool root_ = ::geteuid() == 0;
};

// Writes beyond the limit fail with EFBIG while it lives, instead of raising SIGXFSZ.
class FileSizeLimit final {
 public:
  // The signal is ignored before the limit is set, since the default action of SIGXFSZ ends the
  // process.
  explicit FileSizeLimit(rlim_t bytes) : signal_(::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the soft
    // one again without privileges.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Undone in reverse order: the limit goes first, so no write can meet it once the signal has its
  // old action back.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, signal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*signal_)(int);
};

// Ends the expected text of each refused save that offers Save As.
constexpr const char* kStillInTheEditor =
    "\n\nYour changes are still in the editor; Save As writes them to another file.";

// What the window shows of a file: its tab's text, the window's title, the status bar's mark.
std::string Shown(EditorWindow& window, SourceEditor* editor) {
  // The label is found by its object name. With nothing to report it is empty, so the text then
  // ends in " | ".
  auto* tabs = window.findChild<QTabWidget*>();
  auto* mark = window.findChild<QLabel*>("FileStateLabel");
  return (tabs->tabText(tabs->indexOf(editor)) + " | " + window.windowTitle() + " | " +
          mark->text())
      .toStdString();
}

TEST_F(SavingTest, saveReplacesTheFileByRenameAndKeepsItsPermissions) {
  SourceEditor* editor = Open("Keep.pas", "unit Keep;\n");
  ASSERT_TRUE(editor);
  const std::string path = dir / "Keep.pas";
  ::chmod(path.c_str(), 0640);
  const ino_t before = InodeOf(path);
  // An empty range inserts. Byte 10 lies just after "unit Keep;", before the line's own newline,
  // which is why the saved text ends in two newlines.
  editor->ReplaceBytes(10, 10, "{ edited }\n");
  ASSERT_TRUE(editor->isModified());

  ASSERT_TRUE(window->Save(editor));
  EXPECT_EQ(support::ReadFile(path), "unit Keep;{ edited }\n\n");
  // The renamed file is a new one, so it has 0640 only if the save carries the mode over.
  EXPECT_EQ(ModeOf(path), 0640u);
  EXPECT_NE(InodeOf(path), before);  // a new file took the old one's name
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"Keep.pas"});
  EXPECT_FALSE(editor->isModified());
  EXPECT_TRUE(prompts.lines.empty());
}

TEST_F(SavingTest, savingOverWhatAnotherProgramWroteAsksFirst) {
  SourceEditor* editor = Open("Both.pas", "unit Both;\n");
  ASSERT_TRUE(editor);
  editor->ReplaceBytes(0, 0, "{ mine }");
  support::WriteFile(dir / "Both.pas", "unit Both; { theirs }\n");
  // The answers are used in order: the first Save is told no and must leave both the disk and the
  // modified buffer alone, the second is told yes and writes over the other text.
  prompts.yesNo = {false, true};
  EXPECT_FALSE(window->Save(editor));
  EXPECT_EQ(support::ReadFile(dir / "Both.pas"), "unit Both; { theirs }\n");
  EXPECT_TRUE(editor->isModified());
  EXPECT_TRUE(window->Save(editor));
  EXPECT_EQ(support::ReadFile(dir / "Both.pas"), "{ mine }unit Both;\n");
  EXPECT_EQ(prompts.lines,
            (std::vector<std::string>{"overwrite? Both.pas", "overwrite? Both.pas"}));
  // After its own save the window has to remember the file's new state, or this edit would bring
  // the question up a third time.
  editor->ReplaceBytes(0, 0, " ");
  EXPECT_TRUE(window->Save(editor)) << "its own save is no change by another program";
  EXPECT_EQ(prompts.lines.size(), 2u);
}

TEST_F(SavingTest, savingThroughALinkReplacesItsTargetAndKeepsTheLink) {
  support::WriteFile(dir / "real/Unit1.pas", "old");
  fs::create_symlink(dir.path() / "real/Unit1.pas", dir.path() / "Unit1.pas");
  // A rename onto the link's own path would put a regular file in its place and leave the target
  // old, so the save has to resolve the link first.
  const Status saved = SaveFileSafely(dir / "Unit1.pas", "new");
  ASSERT_TRUE(saved) << saved.error().message;
  EXPECT_TRUE(fs::is_symlink(dir.path() / "Unit1.pas"));
  EXPECT_EQ(support::ReadFile(dir / "real/Unit1.pas"), "new");
}

TEST_F(SavingTest, aFailedSaveSaysWhyAndKeepsTheBufferModified) {
  SourceEditor* editor = Open("gone/Lost.pas", "unit Lost;\n");
  ASSERT_TRUE(editor);
  editor->ReplaceBytes(0, 0, "{ typed }");
  // Even root cannot write into a directory that became a file.
  fs::rename(dir.path() / "gone", dir.path() / "moved");
  // With a plain file named gone, a path that goes through it fails with ENOTDIR, the "Not a
  // directory" looked for below.
  support::WriteFile(dir / "gone", "a file now");

  EXPECT_FALSE(window->Save(editor));
  ASSERT_EQ(prompts.lines.size(), 1u);
  EXPECT_NE(prompts.lines[0].find("Lost.pas was not saved:\n" + (dir / "gone/Lost.pas")),
            std::string::npos)
      << prompts.lines[0];
  EXPECT_NE(prompts.lines[0].find("Not a directory"), std::string::npos) << prompts.lines[0];
  EXPECT_TRUE(editor->isModified());
  EXPECT_EQ(editor->Bytes(), "{ typed }unit Lost;\n");
  EXPECT_EQ(support::ReadFile(dir / "moved/Lost.pas"), "unit Lost;\n");
}

TEST_F(SavingTest, closingAModifiedFileAsksFirst) {
  struct Case {
    Choice answer;
    bool saveFails;
    bool closed;
    std::string onDisk;
  };
  // The last case is the one that could lose text: the user chose Save, the save fails, and the
  // tab has to stay open with its buffer modified.
  const std::vector<Case> cases = {
      {Choice::Cancel, false, false, "unit U;\n"},
      {Choice::Discard, false, true, "unit U;\n"},
      {Choice::Save, false, true, "// typed\nunit U;\n"},
      {Choice::Save, true, false, "unit U;\n"},
  };
  for (const Case& c : cases) {
    // A round with a failing save turns d into a file and leaves moved behind, so both are removed
    // before d/U.pas is created again.
    fs::remove_all(dir.path() / "d");
    fs::remove_all(dir.path() / "moved");
    SourceEditor* editor = Open("d/U.pas", "unit U;\n");
    ASSERT_TRUE(editor);
    editor->ReplaceBytes(0, 0, "// typed\n");
    std::string onDisk = dir / "d/U.pas";
    if (c.saveFails) {
      fs::rename(dir.path() / "d", dir.path() / "moved");
      support::WriteFile(dir / "d", "");
      // The original went along with its directory, so the unchanged text is looked for there.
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
      // A tab that stayed open would still hold d/U.pas in the next round.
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
  // B is unmodified and gets no question. A is saved before the Cancel at C, so it stays written
  // as "a1" although the window remains open.
  prompts.saveChoices = {Choice::Save, Choice::Cancel};
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(prompts.lines, (std::vector<std::string>{"save? A.pas", "save? C.pas"}));
  EXPECT_EQ(support::ReadFile(dir / "A.pas"), "a1");
  EXPECT_TRUE(c->isModified());
  static_cast<void>(b);

  // Only C is still modified, so one answer is enough; Discard leaves "c" on disk.
  prompts.saveChoices = {Choice::Discard};
  EXPECT_TRUE(window->close());
  EXPECT_EQ(support::ReadFile(dir / "C.pas"), "c");
}

TEST_F(SavingTest, aFileChangedOnDiskIsOfferedForReloadingWhenTheWindowIsActivatedAgain) {
  SourceEditor* editor = Open("Disk.pas", "unit Disk;\n");
  ASSERT_TRUE(editor);
  // A second window is needed to take the activation away, because the question is tied to the
  // editor window becoming active again.
  QWidget other;
  other.show();
  // The order matters: the file changes while the other window is active, so the return to the
  // editor window is the moment that finds it.
  auto changeOnDisk = [&](const std::string& text) {
    Activate(&other);
    support::WriteFile(dir / "Disk.pas", text);
    Activate(window.get());
  };

  Activate(window.get());
  EXPECT_TRUE(prompts.lines.empty()) << "nothing changed yet";

  prompts.yesNo = {false};
  changeOnDisk("unit Disk; { theirs }\n");
  EXPECT_EQ(prompts.lines, std::vector<std::string>{"reload? Disk.pas"});
  EXPECT_EQ(editor->Bytes(), "unit Disk;\n");
  // Activated again with no new change on disk: the earlier no still holds for this version of the
  // file.
  Activate(&other);
  Activate(window.get());
  EXPECT_EQ(prompts.lines.size(), 1u) << "one question per change";

  editor->ReplaceBytes(0, 0, "{ mine }");
  prompts.yesNo = {true};
  changeOnDisk("unit Disk; { theirs again }\n");
  // The addition in brackets tells the user that a reload replaces typed text.
  EXPECT_EQ(prompts.lines.back(), "reload? Disk.pas (modified)");
  EXPECT_EQ(editor->Bytes(), "unit Disk; { theirs again }\n");
  EXPECT_FALSE(editor->isModified());
  editor->undo();
  EXPECT_EQ(editor->Bytes(), "{ mine }unit Disk;\n") << "the reload is one undo step";

  // A file deleted on disk lives on in its buffer, which is not closed without a question.
  editor->redo();
  ASSERT_FALSE(editor->isModified());
  Activate(&other);
  fs::remove(dir.path() / "Disk.pas");
  Activate(window.get());
  prompts.lines.clear();
  EXPECT_FALSE(window->Close(editor));
  EXPECT_EQ(prompts.lines, std::vector<std::string>{"save? Disk.pas"});
}

TEST_F(SavingTest, aFileKeepsItsEncodingOrAsksBeforeChangingIt) {
  // "\xE9" is é in Windows-1252, which is not UTF-8.
  SourceEditor* editor = Open("Latin.pas", "{ caf\xE9 }\n");
  ASSERT_TRUE(editor);
  // The buffer holds UTF-8 whatever the file uses: the single byte E9 became C3 A9. Saving turns
  // it back into E9.
  EXPECT_EQ(editor->Bytes(), "{ caf\xC3\xA9 }\n");
  editor->ReplaceBytes(0, 0, "\xE2\x82\xAC");  // the euro sign, 0x80 in Windows-1252
  ASSERT_TRUE(window->Save(editor));
  EXPECT_EQ(support::ReadFile(dir / "Latin.pas"), "\x80{ caf\xE9 }\n");

  editor->ReplaceBytes(0, 0, "\xE2\x86\x92");  // an arrow, which Windows-1252 lacks
  // After the no, nothing is converted and the buffer stays modified. After the yes, the whole
  // file becomes UTF-8, so the é and the euro sign change their bytes on disk along with the new
  // arrow.
  prompts.yesNo = {false, true};
  EXPECT_FALSE(window->Save(editor));
  EXPECT_TRUE(editor->isModified());
  ASSERT_TRUE(window->Save(editor));
  EXPECT_EQ(prompts.lines, (std::vector<std::string>{"utf-8? Latin.pas Windows-1252",
                                                     "utf-8? Latin.pas Windows-1252"}));
  EXPECT_EQ(support::ReadFile(dir / "Latin.pas"), "\xE2\x86\x92\xE2\x82\xAC{ caf\xC3\xA9 }\n");

  SourceEditor* marked = Open("Bom.pas", "\xEF\xBB\xBFunit Bom;\n");
  EXPECT_EQ(marked->Bytes(), "unit Bom;\n");
  // The byte order mark is not part of the buffer, so offset 0 is the first letter of "unit". The
  // save puts the mark back in front of the inserted space.
  marked->ReplaceBytes(0, 0, " ");
  ASSERT_TRUE(window->Save(marked));
  EXPECT_EQ(support::ReadFile(dir / "Bom.pas"), "\xEF\xBB\xBF unit Bom;\n");
}

TEST_F(SavingTest, aReadOnlyFileIsMarkedAndSaveRefusesWritingNothingAndOffersSaveAs) {
  ::chmod(dir.path().c_str(), 0755);  // where nobody may look
  // Written before the loop, while the process still has its own rights, and present even when its
  // case is skipped, as the list of names at the end expects.
  support::WriteFile(dir / "Theirs.pas", "unit Theirs;\n");
  struct Case {
    const char* name;
    mode_t mode;
    bool asOrdinaryUser;  // the file is root's, its mode lets only root write it
    std::string why;
  };
  // Two different refusals. Mode 0444 has no write bit at all, and the save honours that even for
  // root, who could write the file. Mode 0644 lets the owner write, so only an actual check of
  // access shows that this user may not.
  const Case cases[] = {
      {"Mine.pas", 0444, false, ": read-only (mode 0444)"},
      {"Theirs.pas", 0644, true, ": read-only: Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.asOrdinaryUser && ::geteuid() != 0) continue;  // only root can lend a file to nobody
    const std::string path = dir / c.name;
    if (!c.asOrdinaryUser) support::WriteFile(path, "unit Mine;\n");
    ::chmod(path.c_str(), c.mode);
    const std::string before = support::ReadFile(path);
    // Optional, so that the switch of user happens only in the case that needs it and ends with
    // the round, before the next file is written.
    std::optional<AsOrdinaryUser> user;
    if (c.asOrdinaryUser) user.emplace();
    const Result<SourceEditor*> opened = window->OpenFile(path);
    ASSERT_TRUE(opened) << opened.error().message;
    SourceEditor* editor = *opened;
    const std::string tab = std::string(c.name) + " (read-only)";
    EXPECT_EQ(Shown(*window, editor), tab + " | veltrane-host - " + tab + " | Read-only");
    editor->ReplaceBytes(0, 0, "{ typed }");
    // The star for typed text stands before the read-only mark, not after it.
    const std::string typed = std::string(c.name) + "* (read-only)";
    EXPECT_EQ(Shown(*window, editor), typed + " | veltrane-host - " + typed + " | Read-only");

    prompts.lines.clear();
    EXPECT_FALSE(window->Save(editor));
    EXPECT_EQ(prompts.lines,
              std::vector<std::string>{"save as? " + std::string(c.name) + " was not saved:\n" +
                                       path + c.why + kStillInTheEditor});
    EXPECT_EQ(support::ReadFile(path), before);
    EXPECT_TRUE(editor->isModified());
    CloseDiscarding(editor);
  }
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"Mine.pas", "Theirs.pas"}));
}

// Ctrl+Shift+S, and the Save As that a refused Save offers, write as safely as Save: the buffer
// then stands for the new file, and the old one is as it was.
TEST_F(SavingTest, saveAsWritesTheBufferToTheChosenFileWhichItThenStandsFor) {
  SourceEditor* editor = Open("Old.pas", "unit Old;\n");
  ASSERT_TRUE(editor);
  editor->ReplaceBytes(0, 0, "{ a }");
  prompts.saveAsNames = {QString::fromStdString(dir / "New.pas")};
  QApplication::setActiveWindow(window.get());
  editor->setFocus();
  // The shortcut reaches the window only when it is active and the editor has the focus, hence the
  // two calls before.
  QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(prompts.lines, std::vector<std::string>{"name? " + (dir / "Old.pas")});
  EXPECT_EQ(support::ReadFile(dir / "New.pas"), "{ a }unit Old;\n");
  EXPECT_EQ(support::ReadFile(dir / "Old.pas"), "unit Old;\n");
  EXPECT_EQ(editor->FileName(), dir / "New.pas");
  EXPECT_EQ(Shown(*window, editor), "New.pas | veltrane-host - New.pas | ");
  EXPECT_EQ(window->EditorOf(dir / "Old.pas"), nullptr);

  ::chmod((dir / "New.pas").c_str(), 0444);
  editor->ReplaceBytes(0, 0, "{ b }");
  prompts.lines.clear();
  // Save on the read-only file first offers Save As, which takes this yes, and then asks for a
  // name. Since Other.pas gets written, Save itself returns true.
  prompts.yesNo = {true};
  prompts.saveAsNames = {QString::fromStdString(dir / "Other.pas")};
  EXPECT_TRUE(window->Save(editor));
  ASSERT_EQ(prompts.lines.size(), 2u);
  EXPECT_EQ(prompts.lines[0], "save as? New.pas was not saved:\n" + (dir / "New.pas") +
                                  ": read-only (mode 0444)" + kStillInTheEditor);
  EXPECT_EQ(prompts.lines[1], "name? " + (dir / "New.pas"));
  EXPECT_EQ(support::ReadFile(dir / "Other.pas"), "{ b }{ a }unit Old;\n");
  EXPECT_EQ(support::ReadFile(dir / "New.pas"), "{ a }unit Old;\n");
  EXPECT_FALSE(editor->isModified());

  // A name that another tab holds would give one file two buffers: refused, and asked again.
  SourceEditor* old = Open("Old.pas", "unit Old;\n");
  ASSERT_TRUE(old);
  prompts.lines.clear();
  // The yes answers the offer after the refusal. The single scripted name is used up by the first
  // question, so the second gets no name and SaveAs returns false with nothing written.
  prompts.yesNo = {true};
  prompts.saveAsNames = {QString::fromStdString(dir / "Old.pas")};
  EXPECT_FALSE(window->SaveAs(editor));
  EXPECT_EQ(prompts.lines,
            (std::vector<std::string>{"name? " + (dir / "Other.pas"),
                                      "save as? Old.pas was not saved:\n" + (dir / "Old.pas") +
                                          ": open in another tab; save or close it there" +
                                          kStillInTheEditor,
                                      "name? " + (dir / "Other.pas")}));
  EXPECT_EQ(support::ReadFile(dir / "Old.pas"), "unit Old;\n");
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"New.pas", "Old.pas", "Other.pas"}));
}

TEST_F(SavingTest, aDirectoryThatRefusesTheTemporaryFileIsNamedAndSaveAsOffered) {
  ::chmod(dir.path().c_str(), 0755);
  SourceEditor* editor = Open("locked/Unit1.pas", "unit Unit1;\n");
  ASSERT_TRUE(editor);
  const std::string folder = dir / "locked";
  ::chmod((dir / "locked/Unit1.pas").c_str(), 0666);  // the file itself anyone may write
  ::chmod(folder.c_str(), 0555);
  // The file is writable by anyone and its folder by no one, so the refusal can come only from
  // creating the temporary file beside it. That is why the message names the folder and not the
  // file.
  editor->ReplaceBytes(0, 0, "{ typed }");
  {
    // Ends with the block, so the mode of the folder is set back with the process's own rights.
    // Without root the object does nothing, and the owner meets the 0555 just the same.
    AsOrdinaryUser user;
    EXPECT_FALSE(window->Save(editor));
  }
  ::chmod(folder.c_str(), 0755);
  EXPECT_EQ(prompts.lines,
            std::vector<std::string>{"save as? Unit1.pas was not saved:\n" + folder +
                                     ": cannot create a temporary file there: Permission denied" +
                                     kStillInTheEditor});
  EXPECT_EQ(support::ReadFile(dir / "locked/Unit1.pas"), "unit Unit1;\n");
  EXPECT_EQ(Names(folder), std::vector<std::string>{"Unit1.pas"});
  EXPECT_TRUE(editor->isModified());
}

TEST_F(SavingTest, aFileWithSeveralHardLinksIsWrittenInPlaceSoThatEveryLinkSeesIt) {
  SourceEditor* editor = Open("A.pas", "unit A;\n");
  ASSERT_TRUE(editor);
  // Replacing A.pas by rename would give it a new inode and leave B.pas with the old text. The
  // unchanged inode below shows that the save wrote in place.
  fs::create_hard_link(dir.path() / "A.pas", dir.path() / "B.pas");
  const ino_t inode = InodeOf(dir / "A.pas");
  editor->ReplaceBytes(0, 0, "{ new }");
  ASSERT_TRUE(window->Save(editor));
  EXPECT_EQ(support::ReadFile(dir / "B.pas"), "{ new }unit A;\n");
  EXPECT_EQ(InodeOf(dir / "A.pas"), inode);
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"A.pas", "B.pas"}));
  EXPECT_FALSE(editor->isModified());

  // A write cut short, here by a file size limit, puts the old text back and says why.
  const std::string old = support::ReadFile(dir / "A.pas");
  std::string err;
  {
    FileSizeLimit limit(4096);
    // 10000 bytes exceed the limit of 4096, so the write breaks off after part of the text is in
    // the file. The old text has 15 bytes, so putting it back fits under the limit.
    const Status saved = SaveFileSafely(dir / "B.pas", std::string(10000, 'x'));
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().kind, ErrorKind::NotWritable);
    err = saved.error().message;
  }
  EXPECT_EQ(err, dir / "B.pas" + ": cannot write: File too large");
  // A.pas and B.pas are one inode, so reading A.pas shows what the broken write through B.pas left
  // behind.
  EXPECT_EQ(support::ReadFile(dir / "A.pas"), old);
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"A.pas", "B.pas"}));
}

TEST_F(SavingTest, aFileDeletedOnDiskKeepsItsMarkUntilSavedAndTheSaveClearsTheStar) {
  SourceEditor* editor = Open("Gone.pas", "unit Gone;\n");
  ASSERT_TRUE(editor);
  QWidget other;
  other.show();
  Activate(window.get());
  EXPECT_EQ(Shown(*window, editor), "Gone.pas | veltrane-host - Gone.pas | ");
  Activate(&other);
  fs::remove(dir.path() / "Gone.pas");
  Activate(window.get());
  // The star appears although isModified() is false: the buffer is now the only copy of the text.
  const std::string marked = "Gone.pas* (deleted)";
  EXPECT_EQ(Shown(*window, editor), marked + " | veltrane-host - " + marked + " | Deleted on disk");
  Activate(&other);
  Activate(window.get());
  EXPECT_EQ(Shown(*window, editor), marked + " | veltrane-host - " + marked + " | Deleted on disk")
      << "the mark stays";

  // The buffer was never modified: its save point does not change, the marks go all the same.
  ASSERT_FALSE(editor->isModified());
  // An unmodified buffer is written all the same, which creates the file again. As the last check
  // shows, neither this save nor the activations before it asked anything.
  ASSERT_TRUE(window->Save(editor));
  EXPECT_EQ(support::ReadFile(dir / "Gone.pas"), "unit Gone;\n");
  EXPECT_EQ(Shown(*window, editor), "Gone.pas | veltrane-host - Gone.pas | ");
  EXPECT_TRUE(prompts.lines.empty()) << prompts.lines.front();
}

}  // namespace
}  // namespace veltrane::hosteditor
