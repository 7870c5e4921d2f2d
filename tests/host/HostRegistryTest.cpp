// The host's own registry data: its RootDir, and the sources of this machine (Free Pascal, the
// LCL) as the add-in's VCL candidates and the library search path.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/HostRegistry.h"
#include "host/MachineSources.h"
#include "platform/ScriptedToolkit.h"
#include "settings/FVeltraneOptions.h"
#include "testing/Files.h"
#include "testing/InstalledToolkit.h"
#include "testing/TempDir.h"

namespace veltrane::hosteditor {
namespace {

namespace fs = std::filesystem;

class HostRegistryTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetRegistryStores(); }

  // A version directory below base holding probe.
  void Install(const std::string& base, const std::string& version, const std::string& probe) {
    fs::create_directories(dir.path() / base / version / probe);
  }

  // The add-in's two VCL candidates and its VCL path, as it loads its settings.
  std::vector<std::string> AddinCandidates() {
    ScriptedToolkit toolkit;
    support::InstalledToolkit installed{toolkit};
    TVeltraneOptions options;
    std::vector<std::string> paths = {options.RBStandard.Caption, options.RBStandardD4.Caption,
                                      vclPath};
    return paths;
  }

  support::TempDir dir;
};

TEST_F(HostRegistryTest, theNewestVersionThatHoldsTheProbeIsFound) {
  Install("fpcsrc", "3.0.4", "rtl");
  Install("fpcsrc", "3.10.0", "rtl");
  Install("fpcsrc", "3.2.2", "rtl");
  Install("fpcsrc", "4.0.0", "docs");  // no rtl
  Install("fpcsrc", "latest", "rtl");  // no version
  EXPECT_EQ(NewestVersionDir(dir / "fpcsrc", "rtl"), dir / "fpcsrc/3.10.0");
  EXPECT_EQ(NewestVersionDir(dir / "fpcsrc", "lcl"), std::nullopt);
  EXPECT_EQ(NewestVersionDir(dir / "none", "rtl"), std::nullopt);
  EXPECT_EQ(LclSearchPath("/usr/lib/lazarus/2.2.6"),
            "/usr/lib/lazarus/2.2.6/lcl;/usr/lib/lazarus/2.2.6/lcl/widgetset;"
            "/usr/lib/lazarus/2.2.6/components/lazutils");
}

TEST_F(HostRegistryTest, theFreePascalSourcesAreTheVclCandidatesAndTheDefaultVclPath) {
  Install("fpcsrc", "3.2.2", "rtl/unix");
  const MachineSources sources = FindMachineSources(dir / "fpcsrc", dir / "lazarus");
  ASSERT_EQ(sources.fpcSources, dir / "fpcsrc/3.2.2");
  ASSERT_TRUE(UseRegistryDirectory(dir / "registry", "/opt/host", sources));

  const std::string root = dir / "registry/root";
  EXPECT_EQ(AddinCandidates(),
            (std::vector<std::string>{root + "/Source", root + "/Sources", root + "/Source"}));
  for (const char* name : {"Source", "Sources"})
    EXPECT_TRUE(fs::is_directory(fs::path(root) / name / "rtl/unix")) << name;
  const HostKeys keys = ReadHostKeys();
  EXPECT_EQ(keys.rootDir, root);
  // The store is the machine's from now on: the add-in may not write it.
  EXPECT_FALSE(RegistryStore(HKEY_LOCAL_MACHINE).writable);

  // A newer version found at a later start leads the links there; values written stay.
  Install("fpcsrc", "3.4.0", "rtl/unix");
  ASSERT_TRUE(UseRegistryDirectory(dir / "registry", "/opt/host",
                                   FindMachineSources(dir / "fpcsrc", dir / "lazarus")));
  EXPECT_EQ(fs::read_symlink(fs::path(root) / "Source"), dir / "fpcsrc/3.4.0");
  EXPECT_EQ(ReadHostKeys().rootDir, root);
}

TEST_F(HostRegistryTest, withoutTheSourcesRootDirIsWhereTheHostIsAndWhatIsThereStays) {
  ASSERT_TRUE(UseRegistryDirectory(dir / "plain", "/opt/host", {}));
  EXPECT_EQ(ReadHostKeys().rootDir, "/opt/host");
  EXPECT_EQ(AddinCandidates()[1], "/opt/host/Sources");
  EXPECT_FALSE(fs::exists(dir / "plain/root"));

  // A store holding its RootDir already, and a Source of the user's own, are kept.
  Install("fpcsrc", "3.2.2", "rtl");
  support::WriteFile(dir / "kept/machine.reg",
                     "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Borland\\Delphi\\4.0]\n"
                     "\"RootDir\"=\"/opt/d4\"\n");
  fs::create_directories(dir / "kept/root/Source/mine");
  ASSERT_TRUE(UseRegistryDirectory(dir / "kept", "/opt/host",
                                   FindMachineSources(dir / "fpcsrc", dir / "lazarus")));
  EXPECT_EQ(ReadHostKeys().rootDir, "/opt/d4");
  EXPECT_TRUE(fs::exists(dir / "kept/root/Source/mine"));
  EXPECT_TRUE(fs::is_symlink(dir / "kept/root/Sources"));
  EXPECT_EQ(AddinCandidates()[0], dir / "kept/root/Source");
}

TEST_F(HostRegistryTest, theLclIsTheSeededSearchPathAndAStoredOneStays) {
  SetRegistryStore(HKEY_CURRENT_USER, dir / "user.reg");
  ASSERT_TRUE(SeedHostKeys("/l/lcl;/l/lcl/widgetset"));
  EXPECT_EQ(ReadHostKeys().searchPath, "/l/lcl;/l/lcl/widgetset");
  ASSERT_TRUE(SeedHostKeys("/other/lcl"));
  EXPECT_EQ(ReadHostKeys().searchPath, "/l/lcl;/l/lcl/widgetset");
}

// The packages scripts/lib.sh installs: what a fresh machine of ours offers.
TEST_F(HostRegistryTest, thisMachinesSourcesAreFound) {
  const MachineSources sources = FindMachineSources();
  ASSERT_TRUE(sources.fpcSources);
  EXPECT_TRUE(fs::exists(*sources.fpcSources + "/rtl/unix/sysutils.pp"));
  ASSERT_TRUE(sources.lazarus);
  EXPECT_TRUE(fs::exists(*sources.lazarus + "/lcl/forms.pp"));
}

}  // namespace
}  // namespace veltrane::hosteditor
