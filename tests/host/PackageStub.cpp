// A package of its own, loaded at run time, to show that it shares the host's runtime.

#include "platform/runtime/HostRuntime.h"

namespace {

class StubExpert final : public veltrane::TIExpert {
 public:
  std::string GetName() override { return "Stub"; }
  std::string GetAuthor() override { return {}; }
  std::string GetComment() override { return {}; }
  std::string GetPage() override { return {}; }
  std::uintptr_t GetGlyph() override { return 0; }
  veltrane::TExpertStyle GetStyle() override { return 0; }
  veltrane::TExpertState GetState() override { return 1; }
  std::string GetIDString() override { return "Test.Stub"; }
  std::string GetMenuText() override { return {}; }
  void Execute() override {}
};

}  // namespace

// Registers one add-in object and returns the tool services the package sees.
extern "C" veltrane::TIToolServices* StubRegister() {
  veltrane::RegisterLibraryExpert(std::make_unique<StubExpert>());
  return veltrane::ToolServices;
}
