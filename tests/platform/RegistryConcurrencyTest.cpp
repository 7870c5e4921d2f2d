// Two processes sharing one store, and a writer killed in the middle of its writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/Registry.h"
#include "platform/RegistryStoreFile.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

extern char** environ;

namespace veltrane {
namespace {

using support::TempDir;
using support::WriteFile;

constexpr const char* kKey = "HKEY_CURRENT_USER\\Software\\Veltrane";

const std::string kForeign =
    "REGEDIT4\n"
    "; the host's keys\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Host]\n"
    "\"Blob\"=hex:01,02\n"
    "\"Name\"=\"host\"\n";

pid_t StartWriter(const std::string& store, const std::string& name, const char* mode,
                  const std::string& n) {
  std::string program = REGISTRY_WRITER;
  std::vector<char*> argv = {
      program.data(),          const_cast<char*>(store.c_str()), const_cast<char*>(name.c_str()),
      const_cast<char*>(mode), const_cast<char*>(n.c_str()),     nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

int WaitExit(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(RegistryConcurrencyTest, twoWriters_bothValuesSurviveAndStoreAlwaysParses) {
  TempDir dir;
  const std::string store = dir / "user.reg";
  WriteFile(store, kForeign);
  const pid_t a = StartWriter(store, "A", "count", "1000");
  const pid_t b = StartWriter(store, "B", "count", "1000");
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  // Each writer checks after every write that the store parses and holds its value.
  EXPECT_EQ(WaitExit(a), 0);
  EXPECT_EQ(WaitExit(b), 0);

  const Result<RegistryDocument> read = ReadStoreFile(store);
  ASSERT_TRUE(read) << read.error().message;
  const RegistryDocument& document = *read;
  // Which writer created its value first is up to the scheduler.
  const std::string valueA = "\"A\"=dword:000003e8\n";
  const std::string valueB = "\"B\"=dword:000003e8\n";
  const std::string head = kForeign + "\n[HKEY_CURRENT_USER\\Software\\Veltrane]\n";
  const std::string text = document.Text();
  EXPECT_TRUE(text == head + valueA + valueB || text == head + valueB + valueA) << text;
}

TEST(RegistryConcurrencyTest, writerKilledMidWrite_leavesOldOrNewValue) {
  TempDir dir;
  const std::string store = dir / "user.reg";
  WriteFile(store, kForeign);
  const std::string pad(200000, 'x');
  int valuesSeen = 0;
  // Many kills at varied moments, so that some land while a store is being replaced.
  for (int round = 0; round < 40; ++round) {
    const int delayMs = 5 + (round * 7) % 60;
    SCOPED_TRACE(delayMs);
    const pid_t writer = StartWriter(store, "V", "pad", std::to_string(pad.size()));
    ASSERT_GT(writer, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    kill(writer, SIGKILL);
    EXPECT_EQ(WaitExit(writer), 128 + SIGKILL);

    const Result<RegistryDocument> read = ReadStoreFile(store);
    ASSERT_TRUE(read) << read.error().message;
    const RegistryDocument& document = *read;
    EXPECT_EQ(document.Values("HKEY_CURRENT_USER\\Software\\Host").size(), 2u);
    const RegistryValue* value = document.FindValue(kKey, "V");
    if (!value) continue;  // killed before its first write got through
    ASSERT_EQ(value->type, RegistryValueType::String);
    ASSERT_TRUE(value->text.starts_with("gen-"));
    const std::size_t digits = value->text.find('x');
    ASSERT_NE(digits, std::string::npos);
    EXPECT_EQ(value->text.substr(digits), pad);
    ++valuesSeen;
  }
  EXPECT_GT(valuesSeen, 0);

  // The killed writers are gone, so the next write removes the temporary files they left.
  auto temporaries = [&] {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      count += entry.path().filename().string().starts_with("user.reg.tmp.");
    return count;
  };
  const int left = temporaries();
  SetRegistryStore(HKEY_CURRENT_USER, store);
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Veltrane", true));
  ASSERT_TRUE(reg.WriteString("V", "after"));
  EXPECT_TRUE(reg.CloseKey());
  ResetRegistryStores();
  EXPECT_EQ(temporaries(), 0) << left << " were left by the killed writers";
}

std::string WriterValue(int k) {
  std::string name(1, 'W');
  return name.append(std::to_string(k));
}

// Someone else (a cleaner, a sync tool) keeps deleting the lock file while eight writers run.
// Each writer checks its own value after every write; in the end every writer's last write must
// stand.
TEST(RegistryConcurrencyTest, lockFileDeletedByOthers_noWriteIsLost) {
  TempDir dir;
  const std::string store = dir / "user.reg";
  WriteFile(store, kForeign);
  std::atomic<bool> stop = false;
  int deletions = 0;
  std::thread deleter([&] {
    const std::string lock = store + ".lock";
    while (!stop) {
      deletions += ::unlink(lock.c_str()) == 0;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  constexpr int kWriters = 8;
  constexpr int kWrites = 40;
  std::vector<pid_t> writers;
  for (int k = 0; k < kWriters; ++k) {
    writers.push_back(StartWriter(store, WriterValue(k), "count", std::to_string(kWrites)));
  }
  int failed = 0;
  for (const pid_t pid : writers) failed += pid <= 0 || WaitExit(pid) != 0;
  stop = true;
  deleter.join();

  const Result<RegistryDocument> read = ReadStoreFile(store);
  ASSERT_TRUE(read) << read.error().message;
  const RegistryDocument& document = *read;
  int lost = 0;
  for (int k = 0; k < kWriters; ++k) {
    const RegistryValue* value = document.FindValue(kKey, WriterValue(k));
    lost += !value || value->dword != kWrites;
  }
  EXPECT_GT(deletions, kWriters);  // the lock file went again and again while they wrote
  EXPECT_EQ(failed, 0) << "writers that saw a write of theirs missing";
  EXPECT_EQ(lost, 0) << "writers whose last write is not in the store\n" << document.Text();
}

}  // namespace
}  // namespace veltrane
