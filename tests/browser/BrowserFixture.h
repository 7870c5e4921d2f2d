#pragma once
// A memory host whose tool services the browser reaches, registry stores of its own, the
// settings globals saved and put back, and a current directory of its own inside a temporary
// directory that holds the files of the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "host/MemoryHost.h"
#include "idebuffer/UIDEBuffer.h"
#include "platform/Registry.h"
#include "platform/ScriptedToolkit.h"
#include "settings/FVeltraneOptions.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace veltrane::support {

class BrowserFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRegistryStore(HKEY_CURRENT_USER, dir / "user.reg");
    SetRegistryStore(HKEY_LOCAL_MACHINE, dir / "machine.reg", false);
    SetToolkit(&toolkit);
    host.Install();
    InitializeUIDEBuffer();
    savedVclPath_ = vclPath;
    savedLocalLibPath_ = localLibPath;
    savedCwd_ = std::filesystem::current_path();
    std::filesystem::create_directories(dir.path() / "cwd");
    std::filesystem::current_path(dir.path() / "cwd");
  }
  void TearDown() override {
    std::filesystem::current_path(savedCwd_);
    vclPath = savedVclPath_;
    localLibPath = savedLocalLibPath_;
    FinalizeUIDEBuffer();
    SetToolkit(nullptr);
    ResetRegistryStores();
  }

  // The values of the host's library key, as the host writes them.
  void SetLibraryValues(const std::vector<std::pair<std::string, std::string>>& values) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kLibraryKey, true));
    for (const auto& [name, text] : values) ASSERT_TRUE(reg.WriteString(name, text));
  }

  // An empty file, with the directories above it.
  std::string File(const std::string& relative) {
    const std::string path = dir / relative;
    WriteFile(path, "");
    return path;
  }

  static constexpr const char* kLibraryKey = "Software\\Borland\\Delphi\\4.0\\Library";

  TempDir dir;
  ScriptedToolkit toolkit;
  MemoryHost host;

 private:
  std::string savedVclPath_;
  std::string savedLocalLibPath_;
  std::filesystem::path savedCwd_;
};

}  // namespace veltrane::support
