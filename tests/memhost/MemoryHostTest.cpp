/*
 * Drives an in-memory editor host through its service interfaces and checks the outcome through
 * the host's own accessors. A test seeds text with SetBuffer, then goes from Services() to a
 * module, its editor, and from there to a reader, writer or view. A writer's edit lands in the
 * buffer when the writer is released, so the writer tests hold it in an inner scope and look at
 * the text afterwards. The host also keeps the cursor, the current file, an undo step and counters
 * of requests and live interfaces. Only the install test touches the process-wide ToolServices
 * pointer.
 */
#include "memhost/MemoryHost.h"

#include <gtest/gtest.h>

#include <tuple>

#include "platform/runtime/HostRuntime.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

namespace veltrane {
namespace {

// Returns null when the host has no module for the path. Most callers dereference the result at
// once, so the buffer has to be set first. The module is released on return, and the editor must
// keep working without it.
std::unique_ptr<TIEditorInterface> EditorOf(MemoryHost& host, const std::string& path) {
  const auto module = host.Services()->GetModuleInterface(path);
  return module ? module->GetEditorInterface() : nullptr;
}

std::string ReadAll(TIEditReader& reader, int position, int count, int* returned) {
  // The '?' filler exposes a reader that claims more bytes than it wrote. A negative count
  // allocates nothing.
  std::string buffer(static_cast<std::size_t>(std::max(count, 0)), '?');
  *returned = reader.GetText(position, buffer.data(), count);
  // A return of -1 is clamped to size 0, so a failed read and a read at the end both give "". Only
  // *returned tells them apart.
  buffer.resize(static_cast<std::size_t>(std::max(*returned, 0)));
  return buffer;
}

TEST(MemoryHostReader, getText_copiesAtMostCountFromPositionAndReturnsHowMany) {
  MemoryHost host;
  host.SetBuffer("u.pas", "h\xC3\xA9llo");  // six bytes: a character is a byte
  const auto reader = EditorOf(host, "u.pas")->CreateReader();
  struct Case {
    int position, count;
    std::string text;
    int returned;
  };
  // The accented character takes bytes 1 and 2, so position 4 leaves two bytes, "lo", however many
  // are asked for. Starting at the end (6) or beyond it (9) returns 0, while a negative position
  // is an error, -1.
  const Case cases[] = {{0, 3, "h\xC3\xA9", 3}, {4, 10, "lo", 2}, {0, 6, "h\xC3\xA9llo", 6},
                        {6, 5, "", 0},          {9, 1, "", 0},    {-1, 1, "", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "position " << c.position << " count " << c.count);
    int returned = 0;
    EXPECT_EQ(ReadAll(*reader, c.position, c.count, &returned), c.text);
    EXPECT_EQ(returned, c.returned);
  }
  // One request per case: the one that returned -1 counts as well.
  EXPECT_EQ(host.GetTextRequests(), 6);
}

TEST(MemoryHostReader, failReadsAfter_failsEveryNewReaderAfterThatManyRequests) {
  MemoryHost host;
  host.SetBuffer("u.pas", "abcdef");
  host.FailReadsAfter(2);
  const auto failing = EditorOf(host, "u.pas")->CreateReader();
  char buffer[4];
  EXPECT_EQ(failing->GetText(0, buffer, 2), 2);
  EXPECT_EQ(failing->GetText(2, buffer, 2), 2);
  // Two bytes are still left at position 4, so this -1 comes from the limit and not from the end
  // of the text. The next call shows that the failure lasts.
  EXPECT_EQ(failing->GetText(4, buffer, 2), -1);
  EXPECT_EQ(failing->GetText(4, buffer, 2), -1);
  host.FailReadsAfter(std::nullopt);
  EXPECT_EQ(EditorOf(host, "u.pas")->CreateReader()->GetText(4, buffer, 2), 2);
  // Two reads that worked, two that failed and one after the limit was lifted.
  EXPECT_EQ(host.GetTextRequests(), 5);
}

TEST(MemoryHostWriter, copyToZeroDeleteToLastInsert_leavesExactlyTheNewTextAndUndoes) {
  const std::string olds[] = {"", "x", "line 1\r\nline 2\r\n", "caf\xC3\xA9"};
  const std::string news[] = {"", "new\r\n", "unit u;\r\n\r\nend.\r\n"};
  for (const auto& old : olds) {
    for (const auto& text : news) {
      SCOPED_TRACE(testing::Message() << "old '" << old << "' new '" << text << "'");
      MemoryHost host;
      host.SetBuffer("u.pas", old);
      {
        const auto writer = EditorOf(host, "u.pas")->CreateUndoableWriter();
        EXPECT_TRUE(writer->CopyTo(0));
        // DeleteTo takes the last position to delete, inclusive. For an empty old text this is
        // DeleteTo(-1), which must succeed and delete nothing.
        EXPECT_TRUE(writer->DeleteTo(static_cast<int>(old.size()) - 1));
        EXPECT_TRUE(writer->Insert(text));
        EXPECT_EQ(host.Buffer("u.pas"), old) << "changed before the writer was released";
      }
      EXPECT_EQ(host.Buffer("u.pas"), text);
      // Undo reports whether there was a change to take back. Only the pair of empty old and empty
      // new text has none.
      EXPECT_EQ(host.Undo("u.pas"), old != text);
      EXPECT_EQ(host.Buffer("u.pas"), old);
      // The module, editor and writer were all released above, so a count above zero means one
      // leaked.
      EXPECT_EQ(host.LiveInterfaces(), 0);
    }
  }
}

// CopyTo(2) keeps positions 0 and 1, DeleteTo(3) drops 2 and 3, and the release carries over the
// untouched "ef".
TEST(MemoryHostWriter, partialEdit_keepsTheRestOfTheOldText) {
  MemoryHost host;
  host.SetBuffer("u.pas", "abcdef");
  {
    const auto writer = EditorOf(host, "u.pas")->CreateUndoableWriter();
    EXPECT_TRUE(writer->CopyTo(2));
    EXPECT_TRUE(writer->DeleteTo(3));
    EXPECT_TRUE(writer->Insert("XY"));
  }
  EXPECT_EQ(host.Buffer("u.pas"), "abXYef");
}

TEST(MemoryHostWriter, writerThatOnlyCopied_leavesTheBufferAsItIsNow) {
  MemoryHost host;
  host.SetBuffer("u.pas", "abcdef");
  {
    const auto writer = EditorOf(host, "u.pas")->CreateUndoableWriter();
    EXPECT_TRUE(writer->CopyTo(2));
    // The buffer changes while the writer is open. Writing back the "abcdef" it started from would
    // lose this text, so a writer without edits must write nothing on release.
    host.SetBuffer("u.pas", "typed meanwhile");
  }
  EXPECT_EQ(host.Buffer("u.pas"), "typed meanwhile");
  EXPECT_FALSE(host.Undo("u.pas"));
}

TEST(MemoryHostWriter, failedStep_changesNothing) {
  MemoryHost host;
  host.SetBuffer("u.pas", "abcdef");
  {
    const auto writer = EditorOf(host, "u.pas")->CreateUndoableWriter();
    EXPECT_TRUE(writer->CopyTo(3));
    EXPECT_FALSE(writer->CopyTo(1)) << "a writer only moves forward";
    EXPECT_FALSE(writer->Insert("X")) << "a writer that failed stays failed";
  }
  host.SetWritesFail("u.pas", true);
  {
    const auto writer = EditorOf(host, "u.pas")->CreateUndoableWriter();
    // CreateUndoableWriter still hands out a writer here; its steps fail, even a copy of nothing.
    EXPECT_FALSE(writer->CopyTo(0));
    EXPECT_FALSE(writer->Insert("X"));
  }
  EXPECT_EQ(host.Buffer("u.pas"), "abcdef");
  EXPECT_FALSE(host.Undo("u.pas"));
}

TEST(MemoryHostView, positionsAndSize_areTheFilesView) {
  MemoryHost host;
  host.SetBuffer("u.pas", "a\r\nb\r\n");
  const auto editor = EditorOf(host, "u.pas");
  const auto view = editor->GetView(0);
  EXPECT_EQ(editor->GetView(1), nullptr);
  EXPECT_EQ(view->GetPos(0), (TEditPos{1, 1}));
  EXPECT_EQ(view->GetSize(), (TEditSize{80, 25}));
  // Index 0 is the cursor and index 1 the top position, as the host's accessors confirm below.
  view->SetPos(0, {3, 2});
  view->SetPos(1, {2, 1});
  host.SetViewSize({100, 40});
  EXPECT_EQ(host.Cursor("u.pas"), (TEditPos{3, 2}));
  EXPECT_EQ(host.Top("u.pas"), (TEditPos{2, 1}));
  // The view was obtained before SetViewSize, so it must read the size from the host on each call.
  EXPECT_EQ(view->GetSize(), (TEditSize{100, 40}));
  EXPECT_TRUE(host.SetCursor("u.pas", {1, 7}));
  EXPECT_EQ(editor->GetView(0)->GetPos(0), (TEditPos{1, 7}));
}

TEST(MemoryHostToolServices, reportFilesProjectAndRegistryKey) {
  MemoryHost host;
  host.SetBuffer("a.pas", "");
  host.SetBuffer("b.pas", "");
  host.SetProjectName("proj/Demo.dpr");
  host.AddProjectUnit("src/Main.pas", "Form1");
  host.AddProjectUnit("lib/util.pp");
  TIToolServices& services = *host.Services();

  EXPECT_EQ(services.GetCurrentFile(), "b.pas");
  EXPECT_TRUE(services.IsFileOpen("a.pas"));
  // Paths are compared with case.
  EXPECT_FALSE(services.IsFileOpen("A.pas"));
  EXPECT_EQ(services.GetModuleInterface("c.pas"), nullptr);
  EXPECT_EQ(services.GetProjectName(), "proj/Demo.dpr");
  EXPECT_EQ(services.GetBaseRegistryKey(), "Software\\Borland\\Delphi\\4.0");

  using Call = std::tuple<void*, std::string, std::string, std::string>;
  std::vector<Call> calls;
  int param = 0;
  const auto record = [&calls](void* p, const std::string& file, const std::string& unit,
                               const std::string& form) {
    calls.emplace_back(p, file, unit, form);
    return true;
  };
  EXPECT_TRUE(services.EnumProjectUnits(record, &param));
  // The unit name is the file name without directory and extension, and a unit added without a
  // form reports an empty one.
  EXPECT_EQ(calls, (std::vector<Call>{{&param, "src/Main.pas", "Main", "Form1"},
                                      {&param, "lib/util.pp", "util", ""}}));
  int seen = 0;
  // The callback returns false on its first call, since 1 < 1 fails. That stops the enumeration
  // before the second unit and becomes the result.
  EXPECT_FALSE(services.EnumProjectUnits([&seen](void*, const std::string&, const std::string&,
                                                 const std::string&) { return ++seen < 1; },
                                         nullptr));
  EXPECT_EQ(seen, 1);
  // Indexes start at 0 and the result is the unit's path, unlike the short name passed to the
  // callback. Out of range gives "".
  EXPECT_EQ(services.GetUnitName(1), "lib/util.pp");
  EXPECT_EQ(services.GetUnitName(2), "");
  EXPECT_EQ(services.GetUnitName(-1), "");

  EXPECT_TRUE(host.Close("b.pas"));
  // Closing the current file leaves none current, even though a.pas is still open.
  EXPECT_EQ(services.GetCurrentFile(), "");
  EXPECT_EQ(host.OpenFiles(), std::vector<std::string>{"a.pas"});
}

TEST(MemoryHostToolServices, openFile_readsFromDiskKeepsOpenBuffersAndNotifies) {
  const support::TempDir dir;
  const std::string cafe = dir / "cafe.pas";
  support::WriteFile(cafe, "caf\xE9\r\n");  // Windows-1252
  MemoryHost host;
  std::vector<std::string> opened;
  host.OnOpenFile([&opened](const std::string& path, bool done) {
    opened.push_back((done ? "opened " : "not opened ") + path);
  });
  TIToolServices& services = *host.Services();

  EXPECT_TRUE(services.OpenFile(cafe));
  EXPECT_EQ(host.Buffer(cafe), "caf\xC3\xA9\r\n");
  EXPECT_EQ(host.CurrentFile(), cafe);

  host.SetBuffer(cafe, "unsaved");
  // Takes the front away from the first file, so the check after reopening shows that OpenFile
  // brings an open buffer forward without rereading the disk.
  host.SetBuffer("other.pas", "");
  EXPECT_TRUE(services.OpenFile(cafe));
  EXPECT_EQ(host.Buffer(cafe), "unsaved");
  EXPECT_EQ(host.CurrentFile(), cafe);

  const std::string missing = dir / "missing.pas";
  // A failed open still notifies, with done false, and leaves the current file alone.
  EXPECT_FALSE(services.OpenFile(missing));
  EXPECT_FALSE(host.IsOpen(missing));
  EXPECT_EQ(host.CurrentFile(), cafe);
  EXPECT_EQ(opened, (std::vector<std::string>{"opened " + cafe, "opened " + cafe,
                                              "not opened " + missing}));
  const Status read = host.OpenFromDisk(missing);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().message, missing + ": No such file or directory");
}

TEST(MemoryHostModule, showSource_bringsTheFileToFrontUnlessToldToFail) {
  MemoryHost host;
  std::vector<std::string> fronts;
  host.OnShowSource([&fronts](const std::string& path) { fronts.push_back(path); });
  host.SetBuffer("a.pas", "");
  host.SetBuffer("b.pas", "");
  host.SetShowSourceFails("b.pas", true);

  EXPECT_TRUE(host.Services()->GetModuleInterface("a.pas")->ShowSource());
  EXPECT_EQ(host.CurrentFile(), "a.pas");
  // The refused call neither changes the current file nor reaches the callback, so fronts holds
  // a.pas alone.
  EXPECT_FALSE(host.Services()->GetModuleInterface("b.pas")->ShowSource());
  EXPECT_EQ(host.CurrentFile(), "a.pas");
  EXPECT_EQ(fronts, std::vector<std::string>{"a.pas"});
}

TEST(MemoryHostInterfaces, countedWhileAliveAndSafeAfterTheirFileOrHostIsGone) {
  // Held by pointer so that the host can be destroyed while the interfaces taken from it are still
  // alive.
  auto host = std::make_unique<MemoryHost>();
  host->SetBuffer("u.pas", "text");
  auto module = host->Services()->GetModuleInterface("u.pas");
  auto editor = module->GetEditorInterface();
  auto reader = editor->CreateReader();
  auto writer = editor->CreateUndoableWriter();
  auto view = editor->GetView(0);
  auto menu = host->Services()->GetMainMenu();
  auto item = menu->FindMenuItem("SearchGoToItem");
  // Module, editor, reader, writer, view, menu and menu item; the services object is not counted.
  EXPECT_EQ(host->LiveInterfaces(), 7);

  EXPECT_TRUE(host->Close("u.pas"));
  char buffer[4];
  EXPECT_EQ(reader->GetText(0, buffer, 4), -1);
  EXPECT_FALSE(writer->Insert("x"));
  EXPECT_FALSE(module->ShowSource());
  EXPECT_EQ(module->GetEditorInterface(), nullptr);
  EXPECT_EQ(editor->CreateReader(), nullptr);
  EXPECT_EQ(view->GetPos(0), TEditPos{});
  // Reopens the same path before the old writer is released. The writer belongs to the closed
  // buffer and must not find the new one by name.
  host->SetBuffer("u.pas", "reopened");
  writer.reset();
  EXPECT_EQ(host->Buffer("u.pas"), "reopened") << "a writer of the closed file wrote";

  host.reset();
  EXPECT_EQ(item->GetIndex(), -1);
  EXPECT_EQ(menu->FindMenuItem("SearchGoToItem"), nullptr);
}

TEST(MemoryHostToolServices, install_pointsTheProcessAtTheOfferedServices) {
  {
    MemoryHost host;
    host.Install();
    EXPECT_EQ(ToolServices, host.Services());
    // Without this check the comparison above would also pass if both pointers were null.
    ASSERT_NE(ToolServices, nullptr);
  }
  // Destroying the installed host must clear the global, or it would dangle.
  EXPECT_EQ(ToolServices, nullptr);
  MemoryHost host;
  host.SetToolServicesOffered(false);
  host.Install();
  EXPECT_EQ(ToolServices, nullptr);
}

}  // namespace
}  // namespace veltrane
