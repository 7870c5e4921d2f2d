/*
 * Loads a stub package with dlopen and checks that it reaches the host's tool services and
 * registers its expert with the host, and that a null expert is refused.
 */
#include "platform/runtime/HostRuntime.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "memhost/MemoryHost.h"

namespace veltrane {
namespace {

TEST(HostRuntime, loadedPackage_seesTheHostsToolServicesAndRegistersWithTheHost) {
  MemoryHost host;
  host.Install();
  void* package = ::dlopen(VELTRANE_PACKAGE_STUB, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(package, nullptr) << ::dlerror();
  using Register = TIToolServices* (*)();
  const auto stubRegister = reinterpret_cast<Register>(::dlsym(package, "StubRegister"));
  ASSERT_NE(stubRegister, nullptr) << ::dlerror();

  EXPECT_EQ(stubRegister(), host.Services());
  ASSERT_EQ(RegisteredExperts().size(), 1u);
  EXPECT_EQ(RegisteredExperts()[0]->GetIDString(), "Test.Stub");

  // The objects' code lives in the package, so they go before it does.
  ReleaseLibraryExperts();
  EXPECT_TRUE(RegisteredExperts().empty());
  ::dlclose(package);
}

// The list of experts is shared by the whole process, so it is empty here only if earlier tests
// released theirs.
TEST(HostRuntime, registerNone_isRefused) {
  EXPECT_FALSE(RegisterLibraryExpert(nullptr));
  EXPECT_TRUE(RegisteredExperts().empty());
}

}  // namespace
}  // namespace veltrane
