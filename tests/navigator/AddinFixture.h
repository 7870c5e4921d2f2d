#pragma once
// The add-in loaded into a memory host, for tests that drive its windows.

#include <gtest/gtest.h>

#include <string>

#include "expert/VeltraneExpert.h"
#include "navigator/FVeltrane.h"
#include "platform/runtime/HostRuntime.h"
#include "settings/FVeltraneOptions.h"
#include "testing/AddinWorld.h"

namespace veltrane::support {

class AddinFixture : public ::testing::Test, protected AddinWorld {
 protected:
  void SetUp() override {
    Initialize();
    Register();
  }
  void TearDown() override {
    Finalize();
    ReleaseLibraryExperts();
  }

  // Stores a setting before the navigator exists, as a user's earlier session left it.
  void StoreDword(const std::string& name, int value) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Veltrane", true));
    ASSERT_TRUE(reg.WriteInteger(name, value));
  }

  TVeltraneForm& Navigator() {
    if (!VeltraneForm) VeltraneForm = std::make_unique<TVeltraneForm>();
    return *VeltraneForm;
  }

  // Shows the navigator, runs work inside its modal run and closes it.
  void Invoke(const std::function<void(TVeltraneForm&)>& work = {}) {
    TVeltraneForm& form = Navigator();
    toolkit.modalRun = [&](TForm&) {
      if (work) work(form);
    };
    form.ShowModal();
    toolkit.modalRun = nullptr;
  }
};

// "N lines" of a unit with routines: a heading on every third line of the implementation.
inline std::string UnitText(int lines) {
  std::string text = "unit Big;\r\ninterface\r\nimplementation\r\n";
  for (int k = 3; k < lines; ++k)
    text += k % 3 == 0 ? "procedure P" + std::to_string(k) + ";\r\n" : "begin end;\r\n";
  return text;
}

}  // namespace veltrane::support
