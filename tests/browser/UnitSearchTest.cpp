#include "browser/UnitSearch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/TargetDirectories.h"
#include "testing/FpcCorpus.h"
#include "tests/browser/BrowserFixture.h"

namespace veltrane {
namespace {

using support::BrowserFixture;

class UnitSearchTest : public BrowserFixture {
 protected:
  // A library search path, two local libraries and a VCL source tree, as both kinds of search go
  // along them.
  UnitSearchPaths Paths() {
    libraries = "A¤" + dir / "la" + ",B¤" + dir / "lb";
    vcl = dir / "vcl";
    const std::string library = dir / "lib";
    return {[library] { return library; }, libraries, vcl};
  }

  std::string libraries;
  std::string vcl;
};

// The two searches differ in their first directory only: the process's current one, or the
// document's.
TEST_F(UnitSearchTest, currentAndDocumentSearches_differOnlyInTheirFirstDirectory) {
  for (const char* file : {"cwd/Here.pp", "doc/Doc.pas", "lib/Doc.pas", "lib/Lib.pas",
                           "la/sub/Lib.pas", "lb/Deep.PAS", "vcl/x/Deep.pas", "vcl/x/y/vcl.pp"})
    File(file);
  const struct {
    const char* unit;
    std::string current;   // relative to the test's directory, or a bare name
    std::string document;  // the same, for a document in doc/
  } cases[] = {
      {"Here", "Here.pp", "Here.pas"},  // found only in the current directory
      {"Doc", "lib/Doc.pas", "doc/Doc.pas"},
      {"Lib", "lib/Lib.pas", "lib/Lib.pas"},   // the library path before the local libraries
      {"deep", "lb/Deep.PAS", "lb/Deep.PAS"},  // the local libraries before the VCL source
      {"VCL", "vcl/x/y/vcl.pp", "vcl/x/y/vcl.pp"},
      {"Nowhere", "Nowhere.pas", "Nowhere.pas"},
  };
  const UnitSearchPaths paths = Paths();
  UnitSearch current(UnitSearch::FirstDirectory::Current);
  UnitSearch document(UnitSearch::FirstDirectory::Document);
  const auto expected = [this](const std::string& found) {
    return found.find('/') == std::string::npos ? found : dir / found;
  };
  for (const auto& c : cases) {
    EXPECT_EQ(current.Find(c.unit, paths, dir / "doc"), expected(c.current)) << c.unit;
    EXPECT_EQ(document.Find(c.unit, paths, dir / "doc"), expected(c.document)) << c.unit;
  }
}

TEST_F(UnitSearchTest, directoriesAreListedOnceUntilCleared) {
  const UnitSearchPaths paths = Paths();
  std::filesystem::create_directories(dir.path() / "vcl");
  for (const auto first :
       {UnitSearch::FirstDirectory::Current, UnitSearch::FirstDirectory::Document}) {
    UnitSearch search(first);
    EXPECT_EQ(search.Find("Late", paths, dir / "doc"), "Late.pas");
    EXPECT_EQ(search.VclDirs(), dir / "vcl");
    const std::string late = File("vcl/new/Late.pas");
    EXPECT_EQ(search.Find("Late", paths, dir / "doc"), "Late.pas");  // as listed at first
    search.Clear();
    EXPECT_TRUE(search.VclDirs().empty());
    EXPECT_EQ(search.Find("Late", paths, dir / "doc"), late);
    std::filesystem::remove_all(dir.path() / "vcl/new");
  }
}

// Directories that a walk found named after another target come after all the others, .pas and
// .pp files alike; the directories the user named keep their places.
TEST_F(UnitSearchTest, unitKeptOncePerTarget_isTheRunningSystems) {
  const std::string processor(RunningTargetNames()[2]);
  const std::string other = processor == "m68k" ? "avr" : "m68k";
  const struct {
    const char* unit;
    std::vector<std::string> files;
    std::string found;
  } cases[] = {
      {"SysUtils",
       {"vcl/amiga/sysutils.pp", "vcl/unix/sysutils.pp", "vcl/win32/sysutils.pp"},
       "vcl/unix/sysutils.pp"},
      {"Dos", {"vcl/emx/dos.pas", "vcl/unix/dos.pp"}, "vcl/unix/dos.pp"},  // .pp before its .pas
      {"Cpu",
       {"vcl/linux/" + other + "/cpu.pp", "vcl/linux/" + processor + "/cpu.pp"},
       "vcl/linux/" + processor + "/cpu.pp"},
      {"WinInc", {"vcl/win/inc/wininc.pp", "vcl/zinc/wininc.pp"}, "vcl/zinc/wininc.pp"},
      {"Cased", {"vcl/Win64/Cased.pas", "vcl/zz/Cased.pas"}, "vcl/zz/Cased.pas"},
      {"Interfaces",
       {"vcl/lcl/cocoa/interfaces.pas", "vcl/lcl/gtk2/interfaces.pas", "vcl/lcl/qt5/interfaces.pp"},
       "vcl/lcl/gtk2/interfaces.pas"},
      // Found below other targets only: the first in walk order.
      {"Windows", {"vcl/wince/windows.pp", "vcl/Win32/windows.pp"}, "vcl/Win32/windows.pp"},
      // A local library's other target after the running system's below the VCL source.
      {"Shared", {"la/win32/Shared.pas", "vcl/unix/Shared.pas"}, "vcl/unix/Shared.pas"},
      // A library path entry and a library's own directory, whatever their names.
      {"Lib", {"win32/Lib.pas", "vcl/unix/Lib.pas"}, "win32/Lib.pas"},
      {"Root", {"qt5/Root.pas", "vcl/Root.pas"}, "qt5/Root.pas"},
      {"Below", {"qt5/gtk3/Below.pas", "vcl/x/Below.pas"}, "vcl/x/Below.pas"},
  };
  for (const auto& c : cases) {
    for (const std::string& file : c.files) File(file);
  }
  const std::string library = dir / "win32";
  const std::string libraries = "A¤" + dir / "la" + ",B¤" + dir / "qt5";
  const std::string vclDir = dir / "vcl";
  const UnitSearchPaths paths{[library] { return library; }, libraries, vclDir};
  for (const auto first :
       {UnitSearch::FirstDirectory::Current, UnitSearch::FirstDirectory::Document}) {
    UnitSearch search(first);
    for (const auto& c : cases)
      EXPECT_EQ(search.Find(c.unit, paths, dir / "doc"), dir / c.found) << c.unit;
  }
}

// The Free Pascal and Lazarus sources as the VCL source: each unit is the one this system builds.
TEST_F(UnitSearchTest, freePascalAndLazarusUnits_resolveToTheRunningSystemsDirectories) {
  const std::string fpc = corpus::kRoot;
  const std::string lazarus = "/usr/lib/lazarus/2.2.6";
  if (!std::filesystem::is_directory(fpc)) GTEST_SKIP() << fpc << " is not installed";
  if (!std::filesystem::is_directory(lazarus)) GTEST_SKIP() << lazarus << " is not installed";
  struct Case {
    const char* unit;
    std::string found;
  };
  const struct {
    std::string vcl;
    std::vector<Case> cases;
  } trees[] = {
      {fpc + "/rtl",
       {{"SysUtils", "unix/sysutils.pp"},
        {"Classes", "unix/classes.pp"},
        {"BaseUnix", "unix/baseunix.pp"},
        {"Dos", "unix/dos.pp"},
        {"System", "linux/system.pp"},
        {"Ports", "unix/ports.pp"},
        {"ObjPas", "objpas/objpas.pp"},
        {"Strings", "inc/strings.pp"},
        {"Windows", "win32/windows.pp"}}},
      {fpc,
       {{"SysUtils", "rtl/unix/sysutils.pp"},
        {"Sockets", "packages/rtl-extra/src/unix/sockets.pp"},
        {"Crt", "packages/rtl-console/src/unix/crt.pp"}}},
      {lazarus + "/lcl", {{"Interfaces", "interfaces/gtk2/interfaces.pas"}}},
  };
  for (const auto& tree : trees) {
    UnitSearch search(UnitSearch::FirstDirectory::Current);
    const UnitSearchPaths paths{{}, {}, tree.vcl};
    for (const Case& c : tree.cases)
      EXPECT_EQ(search.Find(c.unit, paths), tree.vcl + "/" + c.found) << c.unit;
  }
}

}  // namespace
}  // namespace veltrane
