#pragma once
// A memory host whose tool services the browser reaches, registry stores of its own, the
// settings globals saved and put back, and a current directory of its own inside a temporary
// directory that holds the files of the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "idebuffer/UIDEBuffer.h"
#include "settings/FVeltraneOptions.h"
#include "testing/AddinWorld.h"
#include "testing/Files.h"

namespace veltrane::support {

class BrowserFixture : public ::testing::Test, protected AddinWorld {
 protected:
  void SetUp() override {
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

 private:
  std::string savedVclPath_;
  std::string savedLocalLibPath_;
  std::filesystem::path savedCwd_;
};

}  // namespace veltrane::support
