// The real package loaded into the host editor with dlopen, and packages that fail.
#include <elf.h>
#include <sys/stat.h>

#include <QAction>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "host/HostSession.h"
#include "platform/Registry.h"
#include "platform/runtime/HostRuntime.h"
#include "tests/host/HostFixture.h"

namespace veltrane::hosteditor {
namespace {

class PackageTest : public ::testing::Test {
 protected:
  // Both roots point at files inside dir before a test body runs, so a test seeds the package's
  // settings by writing user.reg before it loads the package.
  void SetUp() override {
    SetRegistryStore(HKEY_CURRENT_USER, dir / "user.reg");
    SetRegistryStore(HKEY_LOCAL_MACHINE, dir / "machine.reg", false);
  }
  // Runs before the fixture's members are destroyed, so the stores are let go while dir still
  // exists.
  void TearDown() override { ResetRegistryStores(); }

  // The Search and Help menus of the window's menu bar.
  static std::string Menus(EditorWindow& window) {
    // Items are indented by two spaces, so "\n&" matches only the title of a top-level menu. The
    // last substr runs to the end of the text, which means that Help has to be the last menu.
    const std::string all = MenuText(*window.menuBar());
    const std::size_t search = all.find("&Search\t");
    const std::size_t next = all.find("\n&", search) + 1;  // the menu after Search
    const std::size_t help = all.find("&Help\t");
    return all.substr(search, next - search) + all.substr(help);
  }

  support::TempDir dir;
  ScriptedPrompts prompts;
};

TEST_F(PackageTest, theRealPackageInsertsVeltraneAfterGoToAndFinalizeRemovesIt) {
  // The package reads its hot key from the store the host chose, through its own registry code.
  support::WriteFile(dir / "user.reg",
                     "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Veltrane]\n"
                     "\"EDShortCut\"=\"Ctrl+E\"\n");
  HostSession session(prompts);
  const std::string before = Menus(session.Window());
  // The streamed front() is evaluated only when the load fails, and a failed load leaves a line in
  // prompts.lines; after a success the list is empty and must not be read this way.
  ASSERT_TRUE(session.LoadPackage(VELTRANE_PACKAGE)) << prompts.lines.front();
  // The host and the package share one runtime, so the global read here is the one the package
  // uses. It is null again after UnloadPackage.
  EXPECT_EQ(ToolServices, &session.Services());
  EXPECT_EQ(Menus(session.Window()),
            "&Search\tSearchMenu\t\n"
            "  &Find...\tSearchFindItem\tCtrl+F\n"
            "  &Go to Line Number...\tSearchGoToItem\tAlt+G\n"
            "  &Veltrane\tTMyExpertItem\tCtrl+E\n"
            "  &Browse Symbol...\tSearchBrowseItem\t\n"
            "&Help\tHelpMenu\t\n"
            "  About Veltrane\tHelpAddinItem1\t\n");
  ASSERT_EQ(RegisteredExperts().size(), 1u);
  EXPECT_EQ(RegisteredExperts()[0]->GetIDString(), "Mosk.Veltrane");

  // The Help menu's item runs the add-in's Execute: its About box.
  std::string about;
  // Queued before trigger(), which does not return while the About box is open: the timer fires
  // inside the box's own event loop and closes it. If no box appears, about stays empty and the
  // comparison below fails.
  QTimer::singleShot(0, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      about = box->windowTitle().toStdString();
      box->close();
    }
  });
  session.Window().menuBar()->findChild<QAction*>("HelpAddinItem1")->trigger();
  EXPECT_EQ(about, "About...");

  session.UnloadPackage();
  // Objects handed to deleteLater die only when an event loop delivers their DeferredDelete
  // events. No loop runs here, so they are delivered by hand before the menus are compared with
  // the state before the load.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Menus(session.Window()), before);
  EXPECT_TRUE(RegisteredExperts().empty());
  EXPECT_EQ(ToolServices, nullptr);
  EXPECT_TRUE(prompts.lines.empty());
}

TEST_F(PackageTest, ctrlWInTheEditorShowsTheNavigatorAndEnterWarpsToTheRoutine) {
  HostSession session(prompts);
  ASSERT_TRUE(session.LoadPackage(VELTRANE_PACKAGE)) << prompts.lines.front();
  EditorWindow& window = session.Window();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  support::WriteFile(dir / "Nav.pas",
                     "unit Nav;\ninterface\ntype\n  TNav = class\n  end;\nimplementation\n"
                     "procedure Go;\nbegin\nend;\nend.\n");
  const Result<SourceEditor*> opened = window.OpenFile(dir / "Nav.pas");
  ASSERT_TRUE(opened) << opened.error().message;
  SourceEditor* editor = *opened;
  QApplication::setActiveWindow(&window);
  editor->setFocus();

  // Runs inside the navigator's modal run, which the key below starts.
  std::vector<std::string> roots;
  // Must be queued before Ctrl+W is sent, because keyClick returns only after the navigator has
  // closed. An ASSERT in the lambda leaves the lambda alone; roots then stays empty and the check
  // after the key reports it.
  QTimer::singleShot(0, [&] {
    QWidget* navigator = QApplication::activeModalWidget();
    ASSERT_TRUE(navigator);
    auto* tree = navigator->findChild<QTreeView*>();
    ASSERT_TRUE(tree);
    for (int row = 0; row < tree->model()->rowCount(); ++row)
      roots.push_back(tree->model()->index(row, 0).data().toString().toStdString());
    QTest::keyClick(tree, Qt::Key_4);  // "4. Procedures", expanded
    // Down goes from the expanded "4. Procedures" to its first child, Go, and Return jumps there
    // and ends the modal run.
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Return);
  });
  QTest::keyClick(editor, Qt::Key_W, Qt::ControlModifier);
  EXPECT_FALSE(QApplication::activeModalWidget());
  EXPECT_EQ(roots, (std::vector<std::string>{"1. Classes", "2. Interface", "3. Implementation",
                                             "4. Procedures", "5. Functions", "6. Project ",
                                             "7. Components", "9. VCL Source"}));
  EXPECT_EQ(editor->Cursor(), (TEditPos{1, 7}));
  EXPECT_TRUE(prompts.lines.empty());
}

// Each file is checked before the loader maps it: a cut package used to end the editor with
// SIGBUS before any window.
TEST_F(PackageTest, aPackageThatFailsIsReportedAndTheEditorStillWorks) {
  const std::string package = support::ReadFile(VELTRANE_PACKAGE);
  ASSERT_GT(package.size(), 4096u);
  // Overwrites bytes at an offset and keeps the length, so only the named header field differs.
  // The fields are little-endian: {2, 0} in e_type reads as type 2, and {183, 0} in e_machine as
  // machine 183.
  auto changed = [&](std::size_t offset, std::string bytes) {
    return package.substr(0, offset) + bytes + package.substr(offset + bytes.size());
  };
  // Where the file's segments end: debug sections may follow them, which a cut may lose.
  Elf64_Ehdr header;
  // Copied with memcpy because the string's bytes need not be aligned for the ELF structs.
  std::memcpy(&header, package.data(), sizeof header);
  std::size_t segmentsEnd = 0;
  for (int k = 0; k < header.e_phnum; ++k) {
    Elf64_Phdr segment;
    std::memcpy(&segment, package.data() + header.e_phoff + k * sizeof segment, sizeof segment);
    // p_filesz counts the bytes a segment takes in the file; p_memsz may be larger, as zeroed data
    // has no bytes there.
    segmentsEnd = std::max<std::size_t>(segmentsEnd, segment.p_offset + segment.p_filesz);
  }
  ASSERT_LE(segmentsEnd, package.size());
  // Each file is damaged at a later stage of the checks. 40 bytes are fewer than the 64 of the ELF
  // header; 300 bytes hold that header and at most four program headers of 56 bytes; libcut.so
  // lacks just the last byte its segments need.
  const std::pair<const char*, std::string> files[] = {
      {"libnot.so", std::string(4096, '#')},
      {"libempty.so", ""},
      {"libheader.so", package.substr(0, 40)},
      {"libtable.so", package.substr(0, 300)},
      {"libcut.so", package.substr(0, segmentsEnd - 1)},
      {"lib32.so", changed(EI_CLASS, {ELFCLASS32})},
      {"libexec.so", changed(offsetof(Elf64_Ehdr, e_type), {ET_EXEC, 0})},
      {"libarm.so", changed(offsetof(Elf64_Ehdr, e_machine), {static_cast<char>(EM_AARCH64), 0})},
  };
  for (const auto& [name, bytes] : files) support::WriteFile(dir / name, bytes);
  std::filesystem::create_directory(dir.path() / "libdir.so");
  // Opening a FIFO for reading normally blocks until a writer comes, so this case would hang a
  // loader that opened it without looking at its type first.
  ASSERT_EQ(::mkfifo((dir / "libfifo.so").c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::string why;
  };
  // Each why is only the start of the expected reason. The one for libtable.so stops before the
  // number, which depends on how the package was built. The stub is a sound shared object, so it
  // passes the file checks and fails only for want of Initialize.
  const Case cases[] = {
      {dir / "libnowhere.so", "cannot open: No such file or directory"},
      {dir / "libdir.so", "not a regular file"},
      {dir / "libfifo.so", "not a regular file"},
      {dir / "libnot.so", "not an ELF file"},
      {dir / "libempty.so", "not an ELF file"},
      {dir / "libheader.so", "truncated: its ELF header needs 64 bytes, the file has 40"},
      {dir / "libtable.so", "truncated or garbled: its program headers reach byte "},
      {dir / "libcut.so", "truncated or garbled: its segments reach byte " +
                              std::to_string(segmentsEnd) + ", the file has " +
                              std::to_string(segmentsEnd - 1)},
      {dir / "lib32.so", "a 32-bit ELF file"},
      {dir / "libexec.so", "an ELF file of type 2, not a shared object"},
      {dir / "libarm.so", "an ELF file for another processor (machine 183)"},
      {VELTRANE_PACKAGE_STUB, "no entry point Initialize: not an add-in package"},
  };
  for (const Case& c : cases) {
    prompts.lines.clear();
    HostSession session(prompts);
    const std::string before = MenuText(*session.Window().menuBar());
    EXPECT_FALSE(session.LoadPackage(c.path));
    // Exactly one report, and an ASSERT because the next check reads lines[0].
    ASSERT_EQ(prompts.lines.size(), 1u) << c.path;
    EXPECT_NE(prompts.lines[0].find("The add-in package was not loaded:\n" + c.path + ": " + c.why),
              std::string::npos)
        << prompts.lines[0];
    EXPECT_EQ(MenuText(*session.Window().menuBar()), before);
    EXPECT_EQ(ToolServices, nullptr);

    EditorWindow& window = session.Window();
    window.show();
    // Written anew in each round, since the round before saved "{ ok }" into it.
    support::WriteFile(dir / "Still.pas", "unit Still;\n");
    const Result<SourceEditor*> opened = window.OpenFile(dir / "Still.pas");
    ASSERT_TRUE(opened) << opened.error().message;
    SourceEditor* editor = *opened;
    editor->setFocus();
    QTest::keyClicks(editor, "{ ok }");
    EXPECT_TRUE(window.Save(editor));
    EXPECT_EQ(support::ReadFile(dir / "Still.pas"), "{ ok }unit Still;\n");
  }
}

}  // namespace
}  // namespace veltrane::hosteditor
