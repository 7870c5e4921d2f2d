#include "platform/TargetDirectories.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrane {
namespace {

// This build's processor, the one never counted as another target here.
std::string Processor() {
  return std::string(RunningTargetNames()[2]);
}

// The processor of a case that must count as another one: any but this build's.
std::string OtherProcessor() {
  return Processor() == "m68k" ? "avr" : "m68k";
}

TEST(TargetDirectoriesTest, runningNames_areLinuxUnixThisProcessorAndGtk2) {
  ASSERT_EQ(RunningTargetNames().size(), 4u);
  EXPECT_EQ(RunningTargetNames()[0], "linux");
  EXPECT_EQ(RunningTargetNames()[1], "unix");
  EXPECT_FALSE(Processor().empty()) << "no processor name for this build";
  EXPECT_EQ(RunningTargetNames()[3], "gtk2");
#if defined(__x86_64__)
  EXPECT_EQ(Processor(), "x86_64");
#endif
  for (const std::string_view running : RunningTargetNames())
    EXPECT_FALSE(NamesOtherTarget(running));
}

TEST(TargetDirectoriesTest,
     directoryBelowItsRoot_isAnotherTargetsWhenAnyFolderBelowTheRootNamesOne) {
  const struct {
    std::string directory;
    std::string root;
    bool other;
  } cases[] = {
      {"/fpc/rtl/win32", "/fpc/rtl", true},
      {"/fpc/packages/fcl-base/src/win", "/fpc", true},  // a folder's own name
      {"/fpc/rtl/win/wininc", "/fpc/rtl", true},         // below one named after a target
      {"/fpc/rtl/linux/" + Processor(), "/fpc/rtl", false},
      {"/fpc/rtl/linux/" + OtherProcessor(), "/fpc/rtl", true},
      {"/fpc/rtl/unix", "/fpc/rtl", false},
      {"/fpc/rtl/inc", "/fpc/rtl", false},
      {"/fpc/rtl/objpas", "/fpc/rtl", false},
      {"/fpc/rtl/bsd", "/fpc/rtl", true},
      {"/laz/lcl/interfaces/gtk2", "/laz/lcl", false},
      {"/laz/lcl/interfaces/qt5", "/laz/lcl", true},
      {"/laz/components/printers/carbon", "/laz", true},
      {"/src/Win32/Include", "/src", true},           // in any letter case
      {"/src/winter", "/src", false},                 // whole names only
      {"/src/win32", "/src/win32", false},            // the root itself is the user's choice
      {"/home/win/src/lib", "/home/win/src", false},  // and so is what lies above it
      {"/fpc/rtl/win32", "/fpc/rtl/", true},          // a root written with its "/"
      {"/fpc/rtl2/win32", "/fpc/rtl", false},         // no walk of the root found it
      {"rtl/win32", "rtl", true},                     // relative
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsOtherTargetDirectory(c.directory, c.root), c.other)
        << c.directory << " below " << c.root;
}

}  // namespace
}  // namespace veltrane
