// The host add-in interface over real QScintilla editors.
#include <Qsci/qscilexer.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFontMetricsF>
#include <QStatusBar>
#include <functional>

#include "host/DiskFile.h"
#include "tests/host/HostFixture.h"

namespace veltrane::hosteditor {
namespace {

using EditorInterfacesTest = HostFixture;

// Gives null for a file that has no module. The module is destroyed on return, so the editor
// interface has to work without it.
std::unique_ptr<TIEditorInterface> EditorOf(TIToolServices& services, const std::string& path) {
  std::unique_ptr<TIModuleInterface> module = services.GetModuleInterface(path);
  return module ? module->GetEditorInterface() : nullptr;
}

// What a reader gives in requests of 16,383 characters, as the add-in asks, and the counts.
std::string ReadAll(TIEditReader& reader, std::vector<int>* counts) {
  std::string text;
  char buffer[16384];
  for (int position = 0;;) {
    // The buffer has one byte more than is asked for. An answer shorter than the request ends the
    // reading, so a text of exactly 16383 bytes takes a second request, which gives 0. That
    // closing answer is recorded as well.
    const int n = reader.GetText(position, buffer, 16383);
    counts->push_back(n);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    position += n;
    if (n < 16383) break;
  }
  return text;
}

TEST_F(EditorInterfacesTest, readerGivesTheUnsavedUtf8BytesInChunks) {
  struct Case {
    int length;
    std::vector<int> counts;
  };
  // 40000 bytes make two full requests and a rest: 2 * 16383 + 7234.
  for (const Case& c : {Case{0, {0}}, Case{16383, {16383, 0}}, Case{40000, {16383, 16383, 7234}}}) {
    // "ä" is two bytes: the length counts bytes, as the add-in's characters are.
    std::string text = "\xC3\xA4";
    text.resize(static_cast<std::size_t>(c.length), 'x');
    if (c.length == 0) text.clear();
    SourceEditor* editor = Open("Chunks.pas", "");
    ASSERT_TRUE(editor);
    // The file on disk stays empty, so a reader that went to the disk would give nothing here.
    editor->ReplaceBytes(0, 0, text);  // typed, not saved
    std::unique_ptr<TIEditReader> reader = EditorOf(*services, dir / "Chunks.pas")->CreateReader();
    ASSERT_TRUE(reader);
    std::vector<int> counts;
    EXPECT_EQ(ReadAll(*reader, &counts), text) << c.length;
    EXPECT_EQ(counts, c.counts) << c.length;
    char byte;
    // A position before the start is an error, -1, and not the 0 that means the end of the text.
    EXPECT_EQ(reader->GetText(-1, &byte, 1), -1);
    CloseDiscarding(editor);
  }
}

TEST_F(EditorInterfacesTest, writerEditsBecomeOneUndoStepWhenReleased) {
  const std::string old = "unit A;\r\ninterface\r\nimplementation\r\nend.\r\n";
  struct Case {
    const char* what;
    std::function<void(TIEditWriter&)> edit;
    std::string expected;
  };
  // The index of the last byte, not the length. DeleteTo takes the byte at its position too, so
  // DeleteTo(last) after CopyTo(0) removes the whole text.
  const int last = static_cast<int>(old.size()) - 1;
  const std::vector<Case> cases = {
      {"replace all",
       [&](TIEditWriter& w) {
         w.CopyTo(0);
         w.DeleteTo(last);
         w.Insert("unit B;\r\n");
       },
       "unit B;\r\n"},
      {"two edits",
       [&](TIEditWriter& w) {
         // CopyTo stops before its position: bytes 0 to 4 are kept, then DeleteTo(5) drops only
         // the "A" at 5. CopyTo(9) keeps the rest of the first line with its line break. The last
         // call reaches past the end and keeps all that is left.
         w.CopyTo(5);
         w.DeleteTo(5);
         w.Insert("Z");
         w.CopyTo(9);
         w.Insert("{ here }\r\n");
         w.CopyTo(1000);
       },
       "unit Z;\r\n{ here }\r\ninterface\r\nimplementation\r\nend.\r\n"},
      {"append",
       [&](TIEditWriter& w) {
         w.CopyTo(last + 1);
         w.Insert("// tail");
       },
       old + "// tail"},
      {"backwards fails and changes nothing",
       [&](TIEditWriter& w) {
         // Positions may only grow. Going back from 9 to 3 makes the writer fail for good: later
         // calls fail too, and "lost", inserted before the error, is dropped with the rest.
         w.CopyTo(9);
         w.Insert("lost");
         EXPECT_FALSE(w.CopyTo(3));
         EXPECT_FALSE(w.Insert("more"));
       },
       old},
  };
  for (const Case& c : cases) {
    SourceEditor* editor = Open("W.pas", old);
    ASSERT_TRUE(editor);
    {
      // The inner block ends the writer's life, and it is its destruction that puts the edits into
      // the editor.
      std::unique_ptr<TIEditWriter> writer =
          EditorOf(*services, dir / "W.pas")->CreateUndoableWriter();
      ASSERT_TRUE(writer);
      c.edit(*writer);
      EXPECT_EQ(editor->Bytes(), old) << c.what << ": nothing changes before the release";
    }
    EXPECT_EQ(editor->Bytes(), c.expected) << c.what;
    EXPECT_EQ(editor->isModified(), c.expected != old) << c.what;
    // In the failing case there is no step to take back, and the text must stay as it was.
    editor->undo();
    EXPECT_EQ(editor->Bytes(), old) << c.what << ": one undo takes it all back";
    CloseDiscarding(editor);
  }
}

TEST_F(EditorInterfacesTest, aWriterDropsItsEditsWhenTheUserTypedMeanwhile) {
  SourceEditor* editor = Open("T.pas", "unit T;\n");
  ASSERT_TRUE(editor);
  {
    std::unique_ptr<TIEditWriter> writer =
        EditorOf(*services, dir / "T.pas")->CreateUndoableWriter();
    writer->CopyTo(0);
    writer->DeleteTo(7);
    writer->Insert("gone");
    editor->setFocus();
    // The writer's positions belong to the text as it was when the writer was made. These keys
    // shift it, so applying the edits at the release would hit the wrong bytes.
    QTest::keyClicks(editor, "typed ");
  }
  EXPECT_EQ(editor->Bytes(), "typed unit T;\n");
}

TEST_F(EditorInterfacesTest, viewPositionsAndSizeAreThoseOfTheWidget) {
  std::string text;
  for (int i = 1; i <= 200; ++i) text += "\tline" + std::to_string(i) + "\n";
  SourceEditor* editor = Open("V.pas", text);
  ASSERT_TRUE(editor);
  std::unique_ptr<TIEditView> view = EditorOf(*services, dir / "V.pas")->GetView(0);
  ASSERT_TRUE(view);
  // An editor has a single view, index 0; another index gives null.
  EXPECT_FALSE(EditorOf(*services, dir / "V.pas")->GetView(1));

  // Columns count a tab as the view shows it: two columns wide here.
  view->SetPos(0, {4, 120});
  int line = 0;
  int index = 0;
  editor->getCursorPosition(&line, &index);
  // The widget counts lines from 0, the view from 1. The tab fills columns 1 and 2 and "l" column
  // 3, so column 4 comes after two bytes.
  EXPECT_EQ(line, 119);
  EXPECT_EQ(index, 2);  // bytes into the line: the tab, then "l"
  EXPECT_EQ(view->GetPos(0), (TEditPos{4, 120}));

  view->SetPos(1, {1, 117});
  // Position 1 is the top left corner of the view, where position 0 is the cursor. It works both
  // ways: setting it scrolls the widget, and scrolling the widget changes what it gives.
  EXPECT_EQ(editor->firstVisibleLine(), 116);
  EXPECT_EQ(view->GetPos(1), (TEditPos{1, 117}));
  editor->setFirstVisibleLine(10);
  EXPECT_EQ(view->GetPos(1).Line, 11);

  const TEditSize size = view->GetSize();
  // The division drops a row that is only partly visible.
  const int rows = editor->viewport()->height() / editor->textHeight(0);
  EXPECT_EQ(size.cy, rows);
  const double charWidth =
      QFontMetricsF(editor->lexer()->font(0)).horizontalAdvance(QString(100, 'M')) / 100;
  // The line numbers', the bookmarks' and the fold margins.
  int marginsWidth = 0;
  for (int margin = 0; margin < editor->margins(); ++margin)
    marginsWidth += editor->marginWidth(margin);
  const int textWidth = editor->viewport()->width() - marginsWidth;
  EXPECT_NEAR(size.cx, textWidth / charWidth, 1);
  // The view made before the resize must give the new size, so it has to measure at each call.
  window->resize(window->width() + 200, window->height() + 200);
  Settle();
  EXPECT_GT(view->GetSize().cx, size.cx);
  EXPECT_GT(view->GetSize().cy, size.cy);
}

TEST_F(EditorInterfacesTest, interfacesOfAClosedFileFailSoftly) {
  SourceEditor* editor = Open("C.pas", "unit C;\n");
  ASSERT_TRUE(editor);
  const std::string path = dir / "C.pas";
  std::unique_ptr<TIModuleInterface> module = services->GetModuleInterface(path);
  std::unique_ptr<TIEditorInterface> editorIntf = module->GetEditorInterface();
  std::unique_ptr<TIEditReader> reader = editorIntf->CreateReader();
  std::unique_ptr<TIEditWriter> writer = editorIntf->CreateUndoableWriter();
  std::unique_ptr<TIEditView> view = editorIntf->GetView(0);
  // All the interfaces are taken while the file is open and outlive it. They are tried twice:
  // right after the close, and again after Settle, when the widget itself is gone.
  ASSERT_TRUE(window->Close(editor));

  char buffer[8];
  EXPECT_FALSE(module->ShowSource());
  EXPECT_FALSE(module->GetEditorInterface());
  EXPECT_FALSE(editorIntf->CreateReader());
  EXPECT_EQ(reader->GetText(0, buffer, 8), -1);
  EXPECT_FALSE(writer->CopyTo(1));
  EXPECT_EQ(view->GetSize(), TEditSize{});
  // There is no result to check; the call only has to return without touching the closed editor.
  view->SetPos(0, {1, 1});
  EXPECT_FALSE(services->IsFileOpen(path));
  EXPECT_FALSE(services->GetModuleInterface(path));
  Settle();  // the editor is deleted now
  EXPECT_EQ(reader->GetText(0, buffer, 8), -1);
  EXPECT_EQ(view->GetPos(0), TEditPos{});
  // Releasing a writer normally applies its edits; with its editor deleted it must do nothing.
  writer.reset();

  // The window itself gone: the services answer with nothing.
  Open("D.pas", "unit D;\n");
  // The services and the old module are kept past the window, so they must notice that it is gone
  // instead of using a dangling pointer.
  window.reset();
  EXPECT_EQ(services->GetCurrentFile(), "");
  EXPECT_FALSE(services->IsFileOpen(dir / "D.pas"));
  EXPECT_FALSE(services->OpenFile(dir / "D.pas"));
  EXPECT_FALSE(services->GetMainMenu());
  EXPECT_EQ(module->GetEditorInterface(), nullptr);
}

TEST_F(EditorInterfacesTest, filesAreKnownByAnyNameThatLeadsToThem) {
  SourceEditor* first = Open("src/First.pas", "unit First;\n");
  SourceEditor* second = Open("Second.pas", "unit Second;\n");
  ASSERT_TRUE(first && second);
  // Through the link the same file has a second full path, so comparing the names as text would
  // miss it. The relative names need the current directory set below.
  std::filesystem::create_symlink(dir.path() / "src", dir.path() / "link");
  std::filesystem::current_path(dir.path());
  for (const char* name : {"src/First.pas", "./src/../src/First.pas", "link/First.pas"}) {
    EXPECT_TRUE(services->IsFileOpen(name)) << name;
    ASSERT_TRUE(services->GetModuleInterface(name)) << name;
  }
  EXPECT_EQ(services->GetCurrentFile(), dir / "Second.pas");
  EXPECT_TRUE(services->GetModuleInterface("link/First.pas")->ShowSource());
  EXPECT_EQ(window->CurrentEditor(), first);
  EXPECT_EQ(services->GetCurrentFile(), dir / "src/First.pas");

  // Opening an open file brings it to front; a file that cannot be read opens no tab.
  EXPECT_TRUE(services->OpenFile("Second.pas"));
  EXPECT_EQ(window->CurrentEditor(), second);
  EXPECT_FALSE(services->OpenFile("Missing.pas"));
  EXPECT_EQ(window->Editors().size(), 2u);
  EXPECT_EQ(services->GetBaseRegistryKey(), "Software\\Borland\\Delphi\\4.0");
}

TEST_F(EditorInterfacesTest, filesThatCannotBeReadOpenNoTabAndSayWhy) {
  std::filesystem::create_directories(dir.path() / "folder");
  // A plain open of a pipe for reading waits until someone writes, so the test would hang if the
  // host did not find out the kind of file first.
  ASSERT_EQ(::mkfifo((dir / "pipe.pas").c_str(), 0600), 0);
  for (const std::string& path :
       {dir / "missing.pas", dir / "folder", dir / "pipe.pas", std::string("/proc/self/mem")}) {
    const Result<SourceEditor*> opened = window->OpenFile(path);
    ASSERT_FALSE(opened) << path;
    const std::string& err = opened.error().message;
    EXPECT_TRUE(err.starts_with(CanonicalFileName(path) + ": ")) << err;
    EXPECT_FALSE(services->OpenFile(path)) << path;
    // The service answers only true or false, so the reason reaches the user through the status
    // bar, in the same words as the window's own error.
    EXPECT_EQ(window->statusBar()->currentMessage().toStdString(), "Cannot open " + err);
  }
  EXPECT_TRUE(window->Editors().empty());
}

}  // namespace
}  // namespace veltrane::hosteditor
