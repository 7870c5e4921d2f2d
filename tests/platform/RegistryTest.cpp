/*
 * Drives TRegistry against store files in a temporary folder and compares the files byte for byte
 * with what should be left. SetRegistryStore ties a root key to a file, and OpenKey reads that
 * file, creating a missing key at once when asked to. Writes then wait with the open key, where
 * its own reads already see them, until CloseKey, the opening of another key or the destructor
 * merges them into the file as it stands by then. A failure to store therefore shows at the close,
 * whose Status the tests check. The last two tests need no store file: one edits a
 * RegistryDocument made from text, the other looks up the default paths.
 */
#include "platform/Registry.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/RegistryStoreFile.h"
#include "testing/Files.h"
#include "testing/ResultChecks.h"
#include "testing/TempDir.h"

namespace veltrane {
namespace {

using support::ReadFile;
using support::TempDir;
using support::WriteFile;

// Gives each test its own pair of stores, neither of which exists as a file at the start. A test
// that needs content writes the file itself before it opens a key.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRegistryStore(HKEY_CURRENT_USER, user);
    // The last argument makes this store read-only, whatever the mode of its file; the user's
    // store above is writable by default.
    SetRegistryStore(HKEY_LOCAL_MACHINE, machine, false);
  }
  void TearDown() override { ResetRegistryStores(); }

  // Has to stay above the two paths, which are built from it while the members are initialised in
  // order.
  TempDir dir;
  // Two folders deep on purpose: neither exists yet, so creating a key has to make them too.
  std::string user = dir / "config/veltrane/user.reg";
  std::string machine = dir / "machine.reg";
};

TEST_F(RegistryTest, openMissingKeyWithoutCreating_failsAndWritesNothing) {
  TRegistry reg;
  EXPECT_FALSE(reg.OpenKey("Software\\Veltrane", false));
  // A lookup that fails must not leave an empty store behind.
  EXPECT_FALSE(std::filesystem::exists(user));
  // The failed open left no key open, so reads find nothing and writes are refused.
  EXPECT_FALSE(reg.ValueExists("CBShowScope"));
  EXPECT_FALSE(reg.WriteBool("CBShowScope", true));
}

TEST_F(RegistryTest, openWithCreate_createsDirectoryFileAndEmptyKey) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Veltrane", true));
  // The file is read while reg still has the key open: the creation itself is stored at once and
  // does not wait for the close as values do.
  EXPECT_EQ(ReadFile(user), "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Veltrane]\n");
  TRegistry again;
  // A leading backslash is dropped and case is ignored, so this finds the key written as
  // Software\Veltrane.
  EXPECT_TRUE(again.OpenKey("\\software\\VELTRANE", false));
}

TEST_F(RegistryTest, writes_storeValuesInExportFormatAndReadBack) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Veltrane", true));
  EXPECT_TRUE(reg.WriteBool("On", true));
  EXPECT_TRUE(reg.WriteBool("Off", false));
  EXPECT_TRUE(reg.WriteInteger("Ten", 10));
  // Stored as the 32-bit two's complement: 4294967296 - 2 is fffffffe, which ReadInteger turns
  // back into -2 below.
  EXPECT_TRUE(reg.WriteInteger("Minus", -2));
  // Covers the characters that need escaping. A backslash and a quote get a backslash in front,
  // and the line feed becomes a backslash and an n, so that the value stays on one line of the
  // store.
  EXPECT_TRUE(reg.WriteString("Path", "C:\\Lib \"x\"\nnext"));
  EXPECT_TRUE(reg.WriteString("Empty", ""));
  EXPECT_TRUE(reg.WriteInteger("ten", 11));  // names ignore case: changes Ten in place
  // The writes reach the store when the key closes.
  ASSERT_TRUE(reg.CloseKey());
  // Values stand in the order of their first write. Writing "ten" gave Ten the number 11, which is
  // 0000000b, but kept its place and its first spelling.
  EXPECT_EQ(ReadFile(user),
            "REGEDIT4\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software\\Veltrane]\n"
            "\"On\"=dword:00000001\n"
            "\"Off\"=dword:00000000\n"
            "\"Ten\"=dword:0000000b\n"
            "\"Minus\"=dword:fffffffe\n"
            "\"Path\"=\"C:\\\\Lib \\\"x\\\"\\nnext\"\n"
            "\"Empty\"=\"\"\n");

  // A second object has to parse the file, so these reads check the stored text and its
  // unescaping, not what the first object held in memory.
  TRegistry fresh;
  ASSERT_TRUE(fresh.OpenKey("Software\\Veltrane", false));
  EXPECT_EQ(fresh.ReadBool("On"), true);
  EXPECT_EQ(fresh.ReadBool("Off"), false);
  EXPECT_EQ(fresh.ReadInteger("TEN"), 11);
  EXPECT_EQ(fresh.ReadInteger("Minus"), -2);
  EXPECT_EQ(fresh.ReadString("Path"), "C:\\Lib \"x\"\nnext");
  EXPECT_EQ(fresh.ReadString("Empty"), "");
}

TEST_F(RegistryTest, readOfAnotherType_countsAsAbsent) {
  WriteFile(user,
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Veltrane]\n"
            "\"Text\"=\"1\"\n\"Number\"=dword:00000001\n\"Binary\"=hex:01,00\n");
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Veltrane", false));
  // No conversion between types: the text "1" is neither true nor the number 1, and a caller gets
  // nullopt just as for a name that is missing.
  EXPECT_EQ(reg.ReadBool("Text"), std::nullopt);
  EXPECT_EQ(reg.ReadInteger("Text"), std::nullopt);
  EXPECT_EQ(reg.ReadString("Number"), std::nullopt);
  EXPECT_EQ(reg.ReadBool("Binary"), std::nullopt);
  EXPECT_EQ(reg.ReadString("Binary"), std::nullopt);
  EXPECT_EQ(reg.ReadBool("Missing"), std::nullopt);
  // Asks only whether the name is there, so it finds a value that no typed read above returns.
  EXPECT_TRUE(reg.ValueExists("Binary"));
}

TEST_F(RegistryTest, write_keepsForeignKeysCommentsUnknownTypesAndLineEnds) {
  // Holds what a naive rewrite would lose: comments, a default value, a hex value continued on a
  // second line, a type with no reader here, a line that is no value at all and CR LF ends.
  const std::string before =
      "REGEDIT4\r\n"
      "; written by the host\r\n"
      "\r\n"
      "[HKEY_CURRENT_USER\\Software\\Borland\\Delphi\\4.0\\Library]\r\n"
      "\"Search Path\"=\"$(DELPHI)\\\\Lib\"\r\n"
      "@=\"default\"\r\n"
      "\"Blob\"=hex:01,02,03,\\\r\n"
      "  04,05\r\n"
      "\"Multi\"=hex(7):41,00,00,00\r\n"
      "something this store does not know\r\n"
      "\r\n"
      "[HKEY_CURRENT_USER\\Software\\Veltrane]\r\n"
      "\"CBShowScope\"=dword:00000000\r\n"
      "; a comment inside the key\r\n"
      "\"VCLPath\"=\"old\"\r\n"
      "\r\n"
      "[HKEY_CURRENT_USER\\Software\\Other]\r\n"
      "\"Kept\"=dword:00000007\r\n";
  WriteFile(user, before);
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Veltrane", false));
  ASSERT_TRUE(reg.WriteBool("CBShowScope", true));
  // VCLPath is left out of the writes on purpose: values the program does not write must stay as
  // they are.
  ASSERT_TRUE(reg.WriteString("LocalLibPath", "new"));
  ASSERT_TRUE(reg.CloseKey());  // which stores the writes
  // The changed value stays on its line. The new one goes after the key's last value and before
  // the blank line, so that the gap to the next key is kept.
  EXPECT_EQ(ReadFile(user),
            "REGEDIT4\r\n"
            "; written by the host\r\n"
            "\r\n"
            "[HKEY_CURRENT_USER\\Software\\Borland\\Delphi\\4.0\\Library]\r\n"
            "\"Search Path\"=\"$(DELPHI)\\\\Lib\"\r\n"
            "@=\"default\"\r\n"
            "\"Blob\"=hex:01,02,03,\\\r\n"
            "  04,05\r\n"
            "\"Multi\"=hex(7):41,00,00,00\r\n"
            "something this store does not know\r\n"
            "\r\n"
            "[HKEY_CURRENT_USER\\Software\\Veltrane]\r\n"
            "\"CBShowScope\"=dword:00000001\r\n"
            "; a comment inside the key\r\n"
            "\"VCLPath\"=\"old\"\r\n"
            "\"LocalLibPath\"=\"new\"\r\n"
            "\r\n"
            "[HKEY_CURRENT_USER\\Software\\Other]\r\n"
            "\"Kept\"=dword:00000007\r\n");
}

// Lines others wrote keep their own ends; new lines take the first line's.
TEST_F(RegistryTest, mixedLineEnds_eachLineKeepsItsOwn) {
  const struct {
    const char* name;
    std::string before;
    std::string after;
  } cases[] = {
      {"CR LF store with LF lines of another tool",
       "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Host]\n\"Name\"=\"host\"\n\n"
       "[HKEY_CURRENT_USER\\Software\\Veltrane]\r\n\"A\"=dword:00000001\n\"B\"=\"b\"\r\n",
       "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Host]\n\"Name\"=\"host\"\n\n"
       "[HKEY_CURRENT_USER\\Software\\Veltrane]\r\n\"A\"=dword:00000002\n\"B\"=\"b\"\r\n"
       "\"C\"=\"c\"\r\n\r\n[HKEY_CURRENT_USER\\Software\\New]\r\n\"D\"=dword:00000004\r\n"},
      {"LF store with CR LF lines",
       "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Veltrane]\r\n\"A\"=dword:00000001\r\n\r\n",
       "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Veltrane]\r\n\"A\"=dword:00000002\r\n"
       "\"C\"=\"c\"\n\r\n[HKEY_CURRENT_USER\\Software\\New]\n\"D\"=dword:00000004\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(user, c.before);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Veltrane", false));
    ASSERT_TRUE(reg.WriteInteger("A", 2));
    ASSERT_TRUE(reg.WriteString("C", "c"));
    // Opening a second key first stores the writes to A and C, then adds the new key to the file.
    ASSERT_TRUE(reg.OpenKey("Software\\New", true));
    ASSERT_TRUE(reg.WriteInteger("D", 4));
    ASSERT_TRUE(reg.CloseKey());
    // In the first case A's line keeps its LF while its number changes, and the lines for C and
    // the new key take CR LF from the REGEDIT4 line. In the second it is the other way round, and
    // the blank line already at the end serves as the gap, so no other is added before the new
    // key.
    EXPECT_EQ(ReadFile(user), c.after);
  }
}

// As an import of the file would: a key's sections add up, the last line of a name counts.
// A write to the key leaves one section, at the first one's place, and one line of each name,
// at the first one's place with the last one's text. Keys not written keep their repeats.
TEST_F(RegistryTest, repeatedKeysAndValues_readAsTheLastAndCollapseOnAWrite) {
  // Veltrane has two sections that differ in case, A stands twice in the first, and B once in
  // each. Other repeats X but is never written.
  WriteFile(user,
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Veltrane]\n\"A\"=dword:00000001\n"
            "\"B\"=\"first\"\n\"a\"=dword:2\n\n"
            "[HKEY_CURRENT_USER\\Software\\Other]\n\"X\"=dword:00000001\n\"X\"=dword:00000002\n\n"
            "[hkey_current_user\\software\\veltrane]\n; added by hand\n\"B\"=\"last\"\n"
            "\"C\"=\"c\"\n\n[HKEY_CURRENT_USER\\Software\\Tail]\n");
  TRegistry other;
  ASSERT_TRUE(other.OpenKey("Software\\Other", false));
  EXPECT_EQ(other.ReadInteger("X"), 2);
  // Closing without a write stores nothing, so both lines of X survive, as the whole-file check at
  // the end shows.
  ASSERT_TRUE(other.CloseKey());

  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Veltrane", false));
  // The line spelled "a" comes later than "A" and wins, with 2; B gets its text from the second
  // section.
  EXPECT_EQ(reg.ReadInteger("A"), 2);
  EXPECT_EQ(reg.ReadString("B"), "last");
  // Each name is listed once, B at its first place with its last text. A is missing because it is
  // no string.
  const std::vector<RegistryStringValue> strings = {{"B", "last"}, {"C", "c"}};
  EXPECT_EQ(reg.ReadStringValues(), strings);
  ASSERT_TRUE(reg.WriteInteger("A", 2));  // as it stands: its line stays as written
  // This is the write that really changes the key and so brings about the collapse.
  ASSERT_TRUE(reg.WriteInteger("D", 4));
  ASSERT_TRUE(reg.CloseKey());
  // The "a" line now stands where "A" stood, and B has its last text at its first place. The
  // comment and C moved up from the second section, whose header is gone, and D follows as the
  // newest value.
  EXPECT_EQ(ReadFile(user),
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Veltrane]\n\"a\"=dword:2\n"
            "\"B\"=\"last\"\n; added by hand\n\"C\"=\"c\"\n\"D\"=dword:00000004\n\n"
            "[HKEY_CURRENT_USER\\Software\\Other]\n\"X\"=dword:00000001\n\"X\"=dword:00000002\n\n"
            "[HKEY_CURRENT_USER\\Software\\Tail]\n");
}

// Saving settings the user did not change costs no rewrite and keeps the user's own spelling.
TEST_F(RegistryTest, writingWhatIsStored_leavesTheFileAlone) {
  // The short dword:1 is a spelling that WriteInteger would not produce, so a needless rewrite of
  // the line would show as dword:00000001.
  const std::string before =
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Veltrane]\n\"A\"=dword:1\n\"B\"=\"b\"\n";
  WriteFile(user, before);
  struct stat old {};
  ASSERT_EQ(::stat(user.c_str(), &old), 0);
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Veltrane", false));
  // True is stored as dword 1 and names ignore case, so this matches the line for A and changes
  // nothing.
  ASSERT_TRUE(reg.WriteBool("a", true));
  ASSERT_TRUE(reg.WriteString("B", "b"));
  ASSERT_TRUE(reg.CloseKey());
  struct stat now {};
  ASSERT_EQ(::stat(user.c_str(), &now), 0);
  // Equal bytes alone would not rule out a rewrite. A new file put in the store's place would have
  // another inode number while the old one still existed.
  EXPECT_EQ(now.st_ino, old.st_ino);
  EXPECT_EQ(ReadFile(user), before);
}

TEST_F(RegistryTest, createKey_appendsItAtTheEnd) {
  // The last line has no line end. One must be added before the new key, or its header would run
  // on from Kept's value.
  WriteFile(user, "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Other]\n\"Kept\"=\"1\"");
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Veltrane", true));
  ASSERT_TRUE(reg.WriteInteger("CompareOption", 2));
  ASSERT_TRUE(reg.CloseKey());  // which stores the write
  EXPECT_EQ(ReadFile(user),
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Other]\n\"Kept\"=\"1\"\n"
            "\n[HKEY_CURRENT_USER\\Software\\Veltrane]\n\"CompareOption\"=dword:00000002\n");
}

TEST_F(RegistryTest, unparseableStore_failsEveryKeyAndIsNeverOverwritten) {
  // Each text breaks one rule of the format, and the message names the line, counted from 1, where
  // the parser gave up.
  const struct {
    const char* text;
    const char* why;
  } broken[] = {
      {"garbage \x01\x02 that is no store", "line 1: the store does not begin with REGEDIT4"},
      {"[HKEY_CURRENT_USER\\Software\\Veltrane]\n\"A\"=dword:00000001\n",
       "line 1: the store does not begin with REGEDIT4"},
      {"REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Veltrane\n",
       "line 3: a key line without its closing \"]\""},
      {"REGEDIT4\n\"A\"=dword:00000001\n", "line 2: a value outside any key"},
      {"REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Veltrane]\n\"A\"=\"open\n",
       "line 4: the text has no closing quote"},
      {"REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Veltrane]\n\"A\"=dword:xyz\n",
       "line 4: a dword needs 1 to 8 hex digits"},
      {"REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Veltrane]\n\"A\"=\"x\" junk\n",
       "line 4: characters after the closing quote"},
      {"REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Veltrane]\n\"A\" dword:1\n",
       "line 4: a value without \"=\""},
  };
  for (const auto& c : broken) {
    SCOPED_TRACE(c.text);
    WriteFile(user, c.text);
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey("Software\\Veltrane", false));
    // Permission to create a key must not turn into permission to start the store afresh: a file
    // that cannot be read as a store is not an empty one.
    const Status opened = reg.OpenKey("Software\\Veltrane", true);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), (Error{ErrorKind::Corrupt, user + ", " + c.why}));
    // Even a key that the text does not mention fails, because the file is parsed as a whole
    // before any key is looked up.
    EXPECT_FALSE(reg.OpenKey("Software\\New", true));
    EXPECT_FALSE(reg.WriteBool("A", true));
    EXPECT_EQ(ReadFile(user), c.text);
    // Reading the file directly gives the same error, so OpenKey passes the reason on unchanged.
    const Result<RegistryDocument> document = ReadStoreFile(user);
    ASSERT_FALSE(document);
    EXPECT_EQ(document.error(), (Error{ErrorKind::Corrupt, user + ", " + c.why}));
  }
}

// Each is tried in a child first, where a blocking open ends at the alarm instead of hanging
// the tests.
TEST_F(RegistryTest, fifoAsTheStore_failsAtOnceWithAMessage) {
  // mkfifo makes no folders, and no WriteFile call has made them here.
  std::filesystem::create_directories(std::filesystem::path(user).parent_path());
  ASSERT_EQ(::mkfifo(user.c_str(), 0600), 0);
  // An ASSERT and not an EXPECT: if the child is ended by its alarm, the test stops here and never
  // makes the same calls in this process, where they would hang.
  ASSERT_EXIT(
      {
        ::alarm(10);
        (void)ReadStoreFile(user);
        (void)TRegistry().OpenKey("Software\\Veltrane", true);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  const Result<RegistryDocument> document = ReadStoreFile(user);
  ASSERT_FALSE(document);
  // Unreadable and not Corrupt, since no text was ever parsed.
  EXPECT_EQ(document.error(), (Error{ErrorKind::Unreadable, user + ": Not a regular file"}));
  TRegistry reg;
  EXPECT_FALSE(reg.OpenKey("Software\\Veltrane", false));
  EXPECT_FALSE(reg.OpenKey("Software\\Veltrane", true));
}

TEST_F(RegistryTest, writesOfAnOpenKey_areReadBackAndStoredTogetherAtClose) {
  const std::string before =
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Veltrane]\n\"A\"=dword:00000001\n";
  WriteFile(user, before);
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Veltrane", false));
  ASSERT_TRUE(reg.WriteInteger("A", 2));
  ASSERT_TRUE(reg.WriteString("B", "b"));
  // Replaces the waiting write of B, as the names differ only in case. The value is read back as
  // "bb" and is listed and stored once, under the first spelling.
  ASSERT_TRUE(reg.WriteString("b", "bb"));
  EXPECT_EQ(reg.ReadInteger("A"), 2);
  EXPECT_EQ(reg.ReadString("B"), "bb");
  const std::vector<RegistryStringValue> strings = {{"B", "bb"}};
  EXPECT_EQ(reg.ReadStringValues(), strings);
  // Nothing has reached the file yet, although the reads above already see the new values.
  EXPECT_EQ(ReadFile(user), before);
  {
    // Someone else stores a value of the same key meanwhile, and sees none of ours.
    TRegistry other;
    // A separate object reads the file, and so finds the old A and no B. Its own close stores C
    // before reg closes.
    ASSERT_TRUE(other.OpenKey("Software\\Veltrane", false));
    EXPECT_EQ(other.ReadInteger("A"), 1);
    EXPECT_FALSE(other.ValueExists("B"));
    ASSERT_TRUE(other.WriteInteger("C", 3));
    ASSERT_TRUE(other.CloseKey());
  }
  const Status closed = reg.CloseKey();
  ASSERT_TRUE(closed) << closed.error().message;
  // The close applied only reg's writes to the file as it now was: A changed in place, C from the
  // other object stayed, and B went after it. Writing back what reg had read at its open would
  // have lost C.
  EXPECT_EQ(ReadFile(user),
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Veltrane]\n\"A\"=dword:00000002\n"
            "\"C\"=dword:00000003\n\"B\"=\"bb\"\n");
  EXPECT_FALSE(reg.WriteInteger("A", 4));  // no open key
}

TEST_F(RegistryTest, destructorAndOpeningAnotherKey_storeTheOpenKeysWrites) {
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Veltrane", true));
    ASSERT_TRUE(reg.WriteBool("A", true));
    // Stores the waiting write of A before it moves on, so no CloseKey is needed in between.
    ASSERT_TRUE(reg.OpenKey("Software\\Other", true));
    EXPECT_EQ(ReadFile(user),
              "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Veltrane]\n\"A\"=dword:00000001\n"
              "\n[HKEY_CURRENT_USER\\Software\\Other]\n");
    // Left waiting on purpose: the end of the block destroys reg, and only the destructor can
    // store it.
    ASSERT_TRUE(reg.WriteString("B", "b"));
  }
  EXPECT_EQ(ReadFile(user),
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Veltrane]\n\"A\"=dword:00000001\n"
            "\n[HKEY_CURRENT_USER\\Software\\Other]\n\"B\"=\"b\"\n");
}

// The store turns unwritable between the open and the close, in ways that stop root as well.
// Each case runs in a child: one of them lowers the child's file size limit.
TEST_F(RegistryTest, storeUnwritableAtClose_closeFailsAndNothingIsStored) {
  const std::string folder = std::filesystem::path(user).parent_path();
  // Beside the folder and not inside it, so that the third case can rename the folder to this
  // name.
  const std::string moved = folder + ".moved";
  const std::string before =
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Veltrane]\n\"A\"=dword:00000001\n";
  const struct {
    const char* name;
    // Runs in the child once its writes are waiting. What it does to the files is seen by the
    // parent too, while a changed limit or signal setting ends with the child.
    std::function<void()> spoil;
    std::string storeAfter;  // where the old store is then
    std::string bytesAfter;
    const char* why;  // the end of CloseKey's message, as a pattern
  } cases[] = {
      {"turned unparseable", [&] { WriteFile(user, "broken"); }, user, "broken",
       ", line 1: the store does not begin with REGEDIT4"},
      {"made read-only", [&] { ::chmod(user.c_str(), 0444); }, user, before,
       ": read-only \\(mode 0444\\)"},
      {"its folder moved away and a file put in its place",
       [&] {
         // With a plain file at the folder's name, looking up anything below it fails with "Not a
         // directory", for root as well. The old store stays whole under the moved name.
         std::filesystem::rename(folder, moved);
         WriteFile(folder, "");
       },
       moved + "/user.reg", before, ": cannot look up: Not a directory"},
      {"a file size limit below the new store",
       [&] {
         ::signal(SIGXFSZ, SIG_IGN);
         // By default a write beyond the limit ends the process with SIGXFSZ. With the signal
         // ignored the write fails instead, with the error "File too large".
         rlimit limit{};
         ::getrlimit(RLIMIT_FSIZE, &limit);
         // The old text would just fit. The hundred letters of B make the new store longer, so the
         // write fails part of the way through. Only the soft limit is lowered, which lets the
         // child raise it again.
         limit.rlim_cur = before.size();
         ::setrlimit(RLIMIT_FSIZE, &limit);
       },
       user, before, ": cannot write: File too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Also removes the plain file that the third case leaves at this name; with that in the way
    // the next WriteFile could not make its folder.
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(moved);
    WriteFile(user, before);
    // Exit code 0 means that the close failed as it should, 1 that it stored after all, and 2 or 3
    // that the open or a write failed before the store was spoiled. The printed message must start
    // with an absolute path and end in the case's reason.
    EXPECT_EXIT(
        {
          ::alarm(10);
          TRegistry reg;
          if (!reg.OpenKey("Software\\Veltrane", false)) std::exit(2);
          if (!reg.WriteInteger("A", 2) || !reg.WriteString("B", std::string(100, 'b')))
            std::exit(3);
          c.spoil();
          const Status stored = reg.CloseKey();
          rlimit limit{};  // the message must not meet the file size limit
          ::getrlimit(RLIMIT_FSIZE, &limit);
          limit.rlim_cur = limit.rlim_max;
          ::setrlimit(RLIMIT_FSIZE, &limit);
          std::fprintf(stderr, "[%s]\n", stored ? "" : stored.error().message.c_str());
          std::exit(stored ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), std::string("\\[/.*") + c.why + "\\]");
    // Looks where the old store is now: only the first case finds other bytes, and those were put
    // there by spoil.
    EXPECT_EQ(ReadFile(c.storeAfter), c.bytesAfter);
    // Nothing of the failed write is left beside it.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(c.storeAfter).parent_path()))
      EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

TEST_F(RegistryTest, machineStore_isReadOnly) {
  WriteFile(machine,
            "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Borland\\Delphi\\4.0]\n"
            "\"RootDir\"=\"/opt/d4\"\n");
  const std::string before = ReadFile(machine);
  TRegistry reg;
  // Has to be set before OpenKey, which looks the key up under this root.
  reg.RootKey = HKEY_LOCAL_MACHINE;
  const Status created = reg.OpenKey("Software\\Borland\\Delphi\\3.0", true);
  ASSERT_FALSE(created);
  EXPECT_EQ(created.error(),
            (Error{ErrorKind::NotWritable,
                   machine + ": read-only, cannot create HKEY_LOCAL_MACHINE\\Software\\Borland\\"
                             "Delphi\\3.0"}));
  // Asking to create does no harm when the key is there: nothing has to be written, so even a
  // read-only store opens it.
  ASSERT_TRUE(reg.OpenKey("Software\\Borland\\Delphi\\4.0", true));
  EXPECT_EQ(reg.ReadString("RootDir"), "/opt/d4");
  // The store refuses at the write itself, before anything could wait for a close.
  const Status written = reg.WriteString("RootDir", "/elsewhere");
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), (Error{ErrorKind::NotWritable, machine + ": read-only"}));
  EXPECT_EQ(ReadFile(machine), before);
  // The user's root does not see the machine's keys.
  TRegistry user;
  // The user's store has no file in this test, which counts as a store without the key: NotFound
  // and not Unreadable. The local object hides the fixture's path of the same name, hence
  // this->user below.
  const Status opened = user.OpenKey("Software\\Borland\\Delphi\\4.0", false);
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error(),
            (Error{ErrorKind::NotFound,
                   this->user + ": no key HKEY_CURRENT_USER\\Software\\Borland\\Delphi\\4.0"}));
}

TEST_F(RegistryTest, readStringValues_listsStringsInStoreOrder) {
  WriteFile(user,
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Borland\\Delphi\\4.0\\Known Packages]\n"
            "\"/lib/b.bpl\"=\"Package B\"\n\"/lib/count\"=dword:00000002\n"
            "\"/lib/a.bpl\"=\"Package A\"\n");
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Borland\\Delphi\\4.0\\Known Packages", false));
  // Package B comes first, as in the file, so the list is not sorted. The dword between the two
  // strings is left out.
  const std::vector<RegistryStringValue> expected = {{"/lib/b.bpl", "Package B"},
                                                     {"/lib/a.bpl", "Package A"}};
  EXPECT_EQ(reg.ReadStringValues(), expected);
  ASSERT_TRUE(reg.CloseKey());
  // With no key open there is nothing to list, and the call returns an empty list.
  EXPECT_TRUE(reg.ReadStringValues().empty());
}

TEST(RegistryDocumentTest, removeValue_dropsOnlyThatLineOfThatKey) {
  const std::string text =
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"X\"=dword:00000001\n; kept\n\"Y\"=\"y\"\n"
      "\n[HKEY_CURRENT_USER\\B]\n\"X\"=dword:00000002\n";
  Result<RegistryDocument> parsed = RegistryDocument::Parse(text);
  ASSERT_TRUE(parsed) << parsed.error().message;
  // Refers to the document inside parsed, so it is valid only after the check above and while
  // parsed lives.
  RegistryDocument& doc = *parsed;
  // Key and value names both ignore case here, as they do for TRegistry.
  EXPECT_TRUE(doc.RemoveValue("hkey_current_user\\a", "x"));
  // The first call took X away, so false means that there was nothing to remove. The X of key B
  // must not be taken in its place.
  EXPECT_FALSE(doc.RemoveValue("HKEY_CURRENT_USER\\A", "X"));
  EXPECT_FALSE(doc.RemoveValue("HKEY_CURRENT_USER\\C", "X"));
  // The comment next to the removed line stays, and so does the X of the other key.
  EXPECT_EQ(doc.Text(),
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n; kept\n\"Y\"=\"y\"\n"
            "\n[HKEY_CURRENT_USER\\B]\n\"X\"=dword:00000002\n");
}

TEST(RegistryStoreTest, defaultStores_followXdgConfigHome) {
  ResetRegistryStores();
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  // Copied because changing the environment may invalidate the pointer that getenv gave.
  const std::string savedConfig = oldConfig ? oldConfig : "";
  setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(RegistryStore(HKEY_CURRENT_USER).path, "/tmp/cfg/veltrane/user.reg");
  unsetenv("XDG_CONFIG_HOME");
  // No reset in between: the path is worked out from the environment as it is at the call, with
  // .config under HOME when the variable is unset.
  EXPECT_EQ(RegistryStore(HKEY_CURRENT_USER).path,
            std::string(std::getenv("HOME")) + "/.config/veltrane/user.reg");
  // Uses the pointer only to tell whether the variable was set before. If it was not, the unsetenv
  // above has already restored that state.
  if (oldConfig) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  EXPECT_EQ(RegistryStore(HKEY_LOCAL_MACHINE).path, "/etc/veltrane/machine.reg");
  EXPECT_FALSE(RegistryStore(HKEY_LOCAL_MACHINE).writable);
}

}  // namespace
}  // namespace veltrane
