/*
 * Checks reading and replacing the text of editor buffers, and holding a view of one, against a
 * host kept in memory. Texts set in the host are read through the buffer unit and compared line by
 * line; writes are compared with the host's own text. The host also counts read requests, can be
 * told to fail, and counts the interfaces still held, which must return to 0 after success and
 * failure alike. Installing the host comes before initialising the unit, and finalising comes
 * before the host is destroyed.
 */
#include "idebuffer/UIDEBuffer.h"

#include <gtest/gtest.h>

#include "memhost/MemoryHost.h"
#include "platform/SourceText.h"
#include "platform/runtime/HostRuntime.h"
#include "testing/ResultChecks.h"

namespace veltrane {
namespace {

// A text of exactly length bytes, lines of 40 characters ended by CR LF.
std::string TextOfLength(std::size_t length) {
  std::string text;
  text.reserve(length);
  while (text.size() < length) {
    // Columns 0 to 39 are letters, 40 is CR and 41 is LF. A length may end inside a line break: 41
    // bytes end in a lone CR.
    const std::size_t column = text.size() % 42;
    text += column == 40 ? '\r' : column == 41 ? '\n' : static_cast<char>('a' + column % 26);
  }
  return text;
}

class UIDEBufferTest : public testing::Test {
 protected:
  void SetUp() override {
    host.Install();
    InitializeUIDEBuffer();
  }
  void TearDown() override { FinalizeUIDEBuffer(); }

  // Requests the reads of one operation took.
  template <typename Operation>
  int RequestsOf(Operation&& operation) {
    // The host's counter keeps running through a test, so the difference is what one operation
    // cost.
    const int before = host.GetTextRequests();
    operation();
    return host.GetTextRequests() - before;
  }

  MemoryHost host;
};

TEST_F(UIDEBufferTest, getIDEBuffer_readsIn16383CharacterRequestsUntilOneComesUpShort) {
  struct Case {
    std::size_t length;
    int requests;
  };
  // A request that comes back full does not show the end, so a text of exactly 16383 characters
  // takes a second, empty one. In the same way 32766, twice 16383, takes three, and 40000 takes
  // two full ones and one of 7234.
  for (const Case c : {Case{0, 1}, Case{1, 1}, Case{16382, 1}, Case{16383, 2}, Case{16384, 2},
                       Case{32766, 3}, Case{40000, 3}}) {
    SCOPED_TRACE(testing::Message() << c.length << " characters");
    const std::string text = TextOfLength(c.length);
    host.SetBuffer("u.pas", text);
    LineList lines;
    EXPECT_EQ(RequestsOf([&] { lines = GetIDEBuffer(); }), c.requests);
    EXPECT_EQ(lines, SplitLines(text));
    EXPECT_EQ(host.LiveInterfaces(), 0);
  }
}

TEST_F(UIDEBufferTest, getIDEBuffer_splitsAtEveryLineBreakAndEndsAtNul) {
  struct Case {
    std::string text;
    LineList lines;
  };
  // CR LF is one break, and a lone CR or LF is one as well, so a CR before CR LF leaves an empty
  // line between. A break at the end starts no further line. Texts with a NUL are given with their
  // length, as the literal would stop there.
  const Case cases[] = {
      {"", {}},
      {"a\r\n", {"a"}},
      {"\r\n", {""}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\nb\n\n", {"a", "b", ""}},
      {"a\r\r\nb", {"a", "", "b"}},
      {std::string("a\r\nb\0c\r\nd", 9), {"a", "b"}},
      {std::string("\0a", 2), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    host.SetBuffer("u.pas", c.text);
    EXPECT_EQ(GetIDEBuffer(), c.lines);
  }
  EXPECT_EQ(host.LiveInterfaces(), 0);
}

TEST_F(UIDEBufferTest, realUnit_readsBackLineForLineAsFromDisk) {
  // Free Pascal 3.2.2, package fv: 81 KB in a legacy code page, read as Windows-1252.
  const std::string path = "/usr/share/fpcsrc/3.2.2/packages/fv/src/menus.pas";
  const Result<LineList> read = ReadSourceLines(path);
  ASSERT_TRUE(read) << read.error().message;
  const LineList& disk = *read;
  const Status opened = host.OpenFromDisk(path);
  ASSERT_TRUE(opened) << opened.error().message;
  LineList lines;
  // Four full requests hold 65532 characters, fewer than this file has, so a fifth is needed and
  // lines are joined across several request borders.
  EXPECT_GT(RequestsOf([&] { lines = GetIDEBuffer(); }), 4);
  EXPECT_EQ(lines, disk);
  EXPECT_EQ(GetIDENamedBuffer(path), disk);
  EXPECT_EQ(host.LiveInterfaces(), 0);
}

TEST_F(UIDEBufferTest, fileNotOpen_readsEmptyAndHasNoBuffer) {
  host.SetBuffer("open.pas", "text\r\n");
  // A file that is not open is recognised before any text is requested.
  EXPECT_EQ(RequestsOf([] { EXPECT_EQ(GetIDENamedBuffer("closed.pas"), LineList{}); }), 0);
  const Result<LineList> closed = ReadIDENamedBuffer("closed.pas");
  ASSERT_TRUE(Succeeded(closed));
  EXPECT_EQ(*closed, LineList{});
  EXPECT_FALSE(IDEHasBuffer("closed.pas"));
  EXPECT_TRUE(IDEHasBuffer("open.pas"));
  host.SetNoCurrent();
  EXPECT_EQ(GetIDEBuffer(), LineList{});
  EXPECT_EQ(host.LiveInterfaces(), 0);
}

TEST_F(UIDEBufferTest, readFailingPartWay_dropsWhatWasReadAndReleasesAll) {
  host.SetBuffer("u.pas", TextOfLength(40000));
  // The 40000 characters take three requests, so these counts make the first, second and third one
  // fail in turn.
  for (const int goodRequests : {0, 1, 2}) {
    SCOPED_TRACE(testing::Message() << goodRequests << " good requests");
    host.FailReadsAfter(goodRequests);
    // The plain form gives no lines at all rather than the part that was read.
    EXPECT_EQ(GetIDENamedBuffer("u.pas"), LineList{});
    // The failure-aware form tells the failure from a file that is not open.
    const Result<LineList> read = ReadIDENamedBuffer("u.pas");
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), (Error{ErrorKind::Unreadable, "Reading \"u.pas\" failed"}));
    EXPECT_EQ(host.LiveInterfaces(), 0);
  }
}

TEST_F(UIDEBufferTest, setIDEBuffer_leavesExactlyTheLinesAsOneUndoableChange) {
  host.SetBuffer("other.pas", "other");
  // The buffer set last is the current one, so the write below goes to u.pas and other.pas must
  // stay untouched.
  host.SetBuffer("u.pas", "old\r\ntext");
  const LineList lines{"unit u;", "", "end."};
  // The old text has to be measured before it can be replaced; its nine characters fit into one
  // request.
  EXPECT_EQ(RequestsOf([&] { EXPECT_TRUE(Succeeded(SetIDEBuffer(lines))); }), 1)
      << "measured by one read";
  EXPECT_EQ(host.Buffer("u.pas"), "unit u;\r\n\r\nend.\r\n");
  EXPECT_EQ(host.Buffer("other.pas"), "other");
  EXPECT_EQ(GetIDEBuffer(), lines);
  // A single undo brings the old text back, so removing it and inserting the new lines count as
  // one change.
  EXPECT_TRUE(host.Undo("u.pas"));
  EXPECT_EQ(host.Buffer("u.pas"), "old\r\ntext");

  // No lines give an empty buffer, not a lone line break, and an empty buffer can be filled again.
  EXPECT_TRUE(Succeeded(SetIDEBuffer({})));
  EXPECT_EQ(host.Buffer("u.pas"), "");
  EXPECT_TRUE(Succeeded(SetIDEBuffer({"again"})));
  EXPECT_EQ(host.Buffer("u.pas"), "again\r\n");
  EXPECT_EQ(host.LiveInterfaces(), 0);
}

TEST_F(UIDEBufferTest, setIDEBufferFailing_reportsTheErrorAfterReleasingAll) {
  struct Case {
    const char* name;
    std::function<void(MemoryHost&)> fault;
    Error error;
  };
  const Case cases[] = {
      {"no current file",
       [](MemoryHost& h) { h.SetNoCurrent(); },
       {ErrorKind::NotFound, "No editor buffer for \"\""}},
      {"writer refuses",
       [](MemoryHost& h) { h.SetWritesFail("u.pas", true); },
       {ErrorKind::NotWritable, "Writing \"u.pas\" failed"}},
      {"measuring read fails",
       [](MemoryHost& h) { h.FailReadsAfter(1); },
       {ErrorKind::Unreadable, "Reading \"u.pas\" failed"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh host in place of the fixture's, so a fault set for one case does not
    // reach the next.
    MemoryHost faulty;
    faulty.Install();
    InitializeUIDEBuffer();
    // Measuring this length takes two requests, so a fault after one good read strikes midway.
    faulty.SetBuffer("u.pas", TextOfLength(20000));
    c.fault(faulty);
    const Status set = SetIDEBuffer({"new"});
    ASSERT_FALSE(set);
    EXPECT_EQ(set.error(), c.error);
    // Whichever step fails, the old text stays whole.
    EXPECT_EQ(faulty.Buffer("u.pas"), TextOfLength(20000));
    EXPECT_EQ(faulty.LiveInterfaces(), 0);
    // The unit has to let go of this host before it is destroyed at the end of the round. TearDown
    // finalises once more, so a repeated call must do no harm.
    FinalizeUIDEBuffer();
  }
}

TEST_F(UIDEBufferTest, noToolServices_readsNothingAndWritingReportsIt) {
  host.SetBuffer("u.pas", "text\r\n");
  host.SetProjectName("Demo.dpr");
  host.SetToolServicesOffered(false);
  host.Install();
  InitializeUIDEBuffer();
  // The reading functions have no way to report the missing services and give empty results;
  // writing returns an error.
  EXPECT_EQ(GetIDEBuffer(), LineList{});
  EXPECT_FALSE(IDEHasBuffer("u.pas"));
  EXPECT_EQ(GetIDECurrentView(), nullptr);
  EXPECT_EQ(GetIDEProjectName(), "");
  const Status set = SetIDEBuffer({"x"});
  ASSERT_FALSE(set);
  EXPECT_EQ(set.error(), (Error{ErrorKind::NotFound, "ToolServices Unavailable !"}));

  // The unit keeps the copy it took at initialisation.
  host.SetToolServicesOffered(true);
  // Installing again is not enough: the next read is still empty, and the text appears only after
  // the unit is initialised anew.
  host.Install();
  EXPECT_EQ(GetIDEBuffer(), LineList{});
  InitializeUIDEBuffer();
  EXPECT_EQ(GetIDEBuffer(), LineList{"text"});
  EXPECT_EQ(GetIDEProjectName(), "Demo.dpr");
}

TEST_F(UIDEBufferTest, getIDEView_bringsTheFileToFrontAndHoldsItsViewUntilFreed) {
  std::vector<std::string> fronts;
  // Notes each file the host really brings to the front, in order.
  host.OnShowSource([&fronts](const std::string& path) { fronts.push_back(path); });
  host.SetBuffer("a.pas", "a\r\n");
  host.SetBuffer("b.pas", "b\r\n");
  ASSERT_TRUE(host.SetCursor("a.pas", {4, 12}));

  TIEditView* view = GetIDEView("a.pas");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(host.CurrentFile(), "a.pas");
  EXPECT_EQ(view->GetPos(0), (TEditPos{4, 12}));
  // Position 0 is the cursor and 1 the top of the view; the host still has the new top after the
  // view is freed.
  view->SetPos(1, {1, 9});
  EXPECT_EQ(host.LiveInterfaces(), 3) << "module, editor and view held";
  FreeIDEView();
  EXPECT_EQ(host.LiveInterfaces(), 0);
  EXPECT_EQ(host.Top("a.pas"), (TEditPos{1, 9}));

  host.SetShowSourceFails("b.pas", true);
  ASSERT_TRUE(host.SetCurrent("b.pas"));
  view = GetIDECurrentView();
  ASSERT_NE(view, nullptr) << "a failing ShowSource is ignored";
  EXPECT_EQ(view->GetPos(0), (TEditPos{1, 1}));
  FreeIDEView();

  EXPECT_EQ(GetIDEView("closed.pas"), nullptr);
  EXPECT_EQ(host.LiveInterfaces(), 0);
  // Neither the refused ShowSource for b.pas nor the request for a closed file was noted.
  EXPECT_EQ(fronts, std::vector<std::string>{"a.pas"});
}

TEST_F(UIDEBufferTest, finalize_releasesAHeldView) {
  host.SetBuffer("u.pas", "");
  ASSERT_NE(GetIDECurrentView(), nullptr);
  // The view is deliberately not freed first, so finalising has to release its interfaces.
  FinalizeUIDEBuffer();
  EXPECT_EQ(host.LiveInterfaces(), 0);
}

}  // namespace
}  // namespace veltrane
