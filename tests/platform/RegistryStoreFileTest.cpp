// The store file is the user's, in a folder others may leave things in.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/Registry.h"
#include "platform/RegistryStoreFile.h"
#include "testing/Files.h"
#include "testing/ResultChecks.h"
#include "testing/TempDir.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;
using support::ReadFile;
using support::TempDir;
using support::WriteFile;

// This text and kAfter differ only in the last digit of A's dword, so comparing whole files shows
// both that WriteA's write landed and that nothing else changed.
const std::string kBefore =
    "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Veltrane]\n\"A\"=dword:00000001\n";
const std::string kAfter =
    "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Veltrane]\n\"A\"=dword:00000002\n";

class RegistryStoreFileTest : public ::testing::Test {
 protected:
  // The store is set outside this object and would outlast the test, which is why TearDown resets
  // it. Setting the path does not need the file to exist.
  void SetUp() override { SetRegistryStore(HKEY_CURRENT_USER, user); }
  void TearDown() override { ResetRegistryStores(); }

  // Sets A to 2 in the user's key: succeeds when the key opened, took the write and stored it.
  Status WriteA() {
    TRegistry reg;
    // Asking to create the key lets WriteA also work where the store file is not there yet.
    if (Status opened = reg.OpenKey("Software\\Veltrane", true); !opened) return opened;
    if (Status written = reg.WriteInteger("A", 2); !written) return written;
    // The write only reaches the file here. Returning this Status hands a failed store to the
    // test, which a destructor could not do.
    return reg.CloseKey();
  }

  // The names in a folder, sorted.
  static std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    // A directory iterator gives names in no fixed order, so comparing with a written list needs
    // the sort.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Declared before folder and user, whose initialisers read it: members are initialised in the
  // order of their declaration.
  TempDir dir;
  std::string folder = dir / "config";
  std::string user = folder + "/user.reg";
};

TEST_F(RegistryStoreFileTest, storeThatIsALink_isWrittenThroughAndTheLinkStays) {
  const std::string dotfiles = dir / "dotfiles";
  const struct {
    const char* name;
    // A relative target is resolved from the folder that holds the link: "../dotfiles/user.reg"
    // starts in config, while "dotfiles/user.reg" in middle.reg starts in dir.
    std::vector<std::pair<std::string, std::string>> links;  // link, what it holds
    bool targetExists;
  } cases[] = {
      {"relative link", {{user, "../dotfiles/user.reg"}}, true},
      {"link to a link",
       {{user, dir / "middle.reg"}, {dir / "middle.reg", "dotfiles/user.reg"}},
       true},
      {"link to a file not there yet", {{user, dotfiles + "/user.reg"}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing a link takes away the link and not its target, so the links and the dotfiles folder
    // are cleared separately. Each case then starts from nothing.
    fs::remove_all(folder);
    fs::remove_all(dotfiles);
    fs::remove(dir / "middle.reg");
    fs::create_directories(folder);
    fs::create_directories(dotfiles);
    // Without a target the link dangles, and the open in WriteA has to create the file where the
    // link points, not in place of the link.
    if (c.targetExists) WriteFile(dotfiles + "/user.reg", kBefore);
    for (const auto& [link, to] : c.links) fs::create_symlink(to, link);

    const Status written = WriteA();
    ASSERT_TRUE(written) << written.error().message;
    for (const auto& [link, to] : c.links) {
      // Renaming a new file onto the link's own path would leave a regular file there. Comparing
      // the stored target also catches a link that was made anew with another text.
      EXPECT_TRUE(fs::is_symlink(link));
      EXPECT_EQ(fs::read_symlink(link), to);
    }
    EXPECT_EQ(ReadFile(dotfiles + "/user.reg"), kAfter);
    // The lock and the temporary file live beside the file itself.
    EXPECT_EQ(Names(dotfiles), (std::vector<std::string>{"user.reg", "user.reg.lock"}));
    // Only the link is here: a lock or temporary file named after the link instead of its target
    // would show up in this list.
    EXPECT_EQ(Names(folder), std::vector<std::string>{"user.reg"});
  }
}

TEST_F(RegistryStoreFileTest, rewrite_keepsTheStoresModeAndOwner) {
  for (const mode_t mode : {0600, 0640, 0604, 0664}) {
    SCOPED_TRACE(mode);
    WriteFile(user, kBefore);
    // chmod sets the bits exactly, whereas a mode given when a file is created is cut down by the
    // umask.
    ASSERT_EQ(::chmod(user.c_str(), mode), 0);
    // Only root may give a file away, so only root can show that the owner stays.
    const bool root = ::geteuid() == 0;
    if (root) {
      // The two numbers differ from each other and from root's 0, so a lost owner, a lost group or
      // a swap of the two would show.
      ASSERT_EQ(::chown(user.c_str(), 4321, 4322), 0);
    }
    const Status written = WriteA();
    ASSERT_TRUE(written) << written.error().message;
    EXPECT_EQ(ReadFile(user), kAfter);
    struct stat st {};
    ASSERT_EQ(::stat(user.c_str(), &st), 0);
    // st_mode also carries the file type; the mask keeps the permission bits together with the
    // set-id and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, mode);
    if (root) {
      EXPECT_EQ(st.st_uid, 4321u);
      EXPECT_EQ(st.st_gid, 4322u);
    }
  }
}

// The mode bits are the user's word, and root, whom access() lets write anything, keeps it too.
TEST_F(RegistryStoreFileTest, readOnlyStore_isReadButNeverWritten) {
  for (const mode_t mode : {0444, 0400, 0066}) {
    SCOPED_TRACE(mode);
    WriteFile(user, kBefore);
    ASSERT_EQ(::chmod(user.c_str(), mode), 0);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Veltrane", false));
    EXPECT_EQ(reg.ReadInteger("A"), 1);
    // The refusal comes at the write and not at the close, so no write is left pending and
    // CloseKey has nothing that could fail.
    EXPECT_FALSE(reg.WriteInteger("A", 2));
    EXPECT_TRUE(reg.CloseKey());  // nothing to store
    EXPECT_FALSE(reg.OpenKey("Software\\New", true));

    // Goes around TRegistry, whose own refusal was tested above: the update of the file must
    // refuse by itself, even when the callback has changed the document.
    const Result<RegistryDocument> updated = UpdateStoreFile(user, [](RegistryDocument& doc) {
      doc.SetValue("HKEY_CURRENT_USER\\Software\\Veltrane", "A", RegistryValue::Dword(2));
      return true;
    });
    ASSERT_FALSE(updated);
    char expected[64];
    // Four octal digits with leading zeros: mode 0400 gives ": read-only (mode 0400)".
    std::snprintf(expected, sizeof expected, ": read-only (mode %04o)", mode);
    EXPECT_EQ(updated.error(), (Error{ErrorKind::NotWritable, user + expected}));
    EXPECT_EQ(ReadFile(user), kBefore);
    ::chmod(user.c_str(), 0600);
  }
}

// Never written through: what stands at the names older versions used, or at the lock's name.
TEST_F(RegistryStoreFileTest, plantedLinksAndFifos_areNeverWrittenThrough) {
  // Lies outside folder, so clearing the folder leaves it alone. It is written afresh for each
  // case and must keep its text.
  const std::string victim = dir / "victim";
  const std::string temporary = user + ".tmp";
  const std::string lock = user + ".lock";
  const struct {
    const char* name;
    std::function<void()> plant;
    bool stored;
    // It becomes part of the pattern that the child's stderr is matched against, so a dot in it
    // stands for any character.
    const char* why;  // CloseKey's message after the store's path, when not stored
  } cases[] = {
      {"link at the old temporary name", [&] { fs::create_symlink(victim, temporary); }, true, ""},
      {"FIFO at the old temporary name", [&] { ASSERT_EQ(::mkfifo(temporary.c_str(), 0600), 0); },
       true, ""},
      {"link at the lock's name", [&] { fs::create_symlink(victim, lock); }, false,
       ".lock: cannot open: Too many levels of symbolic links"},
      {"FIFO at the lock's name", [&] { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }, false,
       ".lock: not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    WriteFile(user, kBefore);
    WriteFile(victim, "the victim's own text");
    // Comes after WriteFile, which brings back the folder that the planted name needs.
    c.plant();
    // In a child, so that a FIFO opened for writing ends at the alarm instead of hanging.
    EXPECT_EXIT(
        {
          ::alarm(10);
          TRegistry reg;
          if (!reg.OpenKey("Software\\Veltrane", false) || !reg.WriteInteger("A", 2)) std::exit(2);
          const Status stored = reg.CloseKey();
          std::fprintf(stderr, "[%s]\n", stored ? "" : stored.error().message.c_str());
          std::exit(stored ? 0 : 1);
        },
        ::testing::ExitedWithCode(c.stored ? 0 : 1),
        c.stored ? std::string("\\[\\]") : "\\[" + user + c.why + "\\]");
    // Something at the bare .tmp name does not stop the store, but a lock that cannot be opened as
    // a regular file does, and then the old bytes must stand.
    EXPECT_EQ(ReadFile(user), c.stored ? kAfter : kBefore);
    EXPECT_EQ(ReadFile(victim), "the victim's own text");
  }
}

// A process that has ended: its number is free.
pid_t GonePid() {
  // The child leaves through _exit, which skips the exit handlers and buffered output it
  // inherited. The wait matters too: an ended child keeps its number until its parent has
  // collected it.
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

// Dates a file two minutes back, in both access and modification time. A link is dated itself, not
// the file it points to.
void MakeOld(const std::string& path) {
  timespec times[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// A leftover is judged by its exact name, its kind, whether the process in its name still runs,
// and its age. With a running process a young file stays and an old one goes; with a gone process
// a young file goes as well.
TEST_F(RegistryStoreFileTest, temporariesOfGoneWriters_areRemovedAndLiveOnesKept) {
  const std::string gone = std::to_string(GonePid());
  // The test's own process surely runs for as long as the test does.
  const std::string live = std::to_string(::getpid());
  const std::string victim = dir / "victim";
  enum Kind { kFile, kLink, kFolder };
  const struct {
    std::string name;
    Kind kind;
    bool old;
    bool removed;
  } cases[] = {
      {"user.reg.tmp." + gone + ".0a1b2c3d", kFile, false, true},
      {"user.reg.tmp." + live + ".0a1b2c3d", kFile, false, false},
      {"user.reg.tmp." + live + ".4e5f6071", kFile, true, true},  // the number was reused
      {"user.reg.tmp." + gone + ".8a9b0c1d", kLink, false, true},
      {"user.reg.tmp." + gone + ".2e3f4051", kFolder, false, false},
      {"user.reg.tmp", kFile, true, true},  // an older version's name, known by its age
      {"user.reg.tmp", kFile, false, false},
      {"user.reg.tmp." + gone, kFile, true, false},  // not a name a writer gives
      {"user.reg.tmpfile", kFile, true, false},
      {"user.reg.tmp.x" + gone + ".0a1b2c3d", kFile, true, false},
      {"other.reg.tmp." + gone + ".0a1b2c3d", kFile, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + (c.old ? " old" : " young"));
    fs::remove_all(folder);
    WriteFile(user, kBefore);
    WriteFile(victim, "the victim's own text");
    const std::string path = folder + "/" + c.name;
    if (c.kind == kFile) WriteFile(path, "left behind");
    if (c.kind == kLink) fs::create_symlink(victim, path);
    if (c.kind == kFolder) fs::create_directory(path);
    // Has to follow the creation, which stamps the file with the present time.
    if (c.old) MakeOld(path);
    // Nothing asks for the cleaning by name: it happens as part of storing a write.
    const Status written = WriteA();
    ASSERT_TRUE(written) << written.error().message;
    // symlink_status looks at the link itself, where a plain exists would follow it and answer for
    // the victim.
    EXPECT_EQ(fs::exists(fs::symlink_status(path)), !c.removed);
    EXPECT_EQ(ReadFile(victim), "the victim's own text");
    EXPECT_EQ(ReadFile(user), kAfter);
  }
}

}  // namespace
}  // namespace veltrane
