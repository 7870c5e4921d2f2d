/*
 * Runs tables of argument lists through ParseHostCommandLine, giving each case a fresh result and
 * error string, and checks either the fields it fills or the exact words with which it refuses.
 */
#include "host/CommandLine.h"

#include <gtest/gtest.h>

namespace veltrane::hosteditor {
namespace {

TEST(CommandLineTest, optionsProjectAndFiles) {
  struct Case {
    std::vector<std::string> args;
    std::string registry, package, project;
    std::vector<std::string> files;
    bool listMenus = false;
  };
  // The extension of the last path part picks the project, in either letter case: Demo.DPR is one,
  // dir.dpr/unit.pas is a plain file. After "--" even a name with leading dashes is a file.
  const Case cases[] = {
      {{}, "", "", "", {}},
      {{"--registry", "/r", "Demo.DPR"}, "/r", "", "Demo.DPR", {}},
      {{"--registry=/r", "--package=/p/libx.so", "a.pas", "b.pp"},
       "/r",
       "/p/libx.so",
       "",
       {"a.pas", "b.pp"}},
      {{"a.pas", "x/Demo.lpr", "--list-menus", "--", "--odd.pas"},
       "",
       "",
       "x/Demo.lpr",
       {"a.pas", "--odd.pas"},
       true},
      {{"dir.dpr/unit.pas"}, "", "", "", {"dir.dpr/unit.pas"}},
  };
  for (const Case& c : cases) {
    HostCommandLine line;
    std::string err;
    ASSERT_TRUE(ParseHostCommandLine(c.args, &line, &err)) << err;
    EXPECT_EQ(line.registryDir, c.registry);
    EXPECT_EQ(line.packagePath, c.package);
    EXPECT_EQ(line.project, c.project);
    EXPECT_EQ(line.files, c.files);
    EXPECT_EQ(line.listMenus, c.listMenus);
  }
}

TEST(CommandLineTest, usageErrorsSayWhat) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // An empty value counts as a missing one, so "--package=" fails just as a bare "--registry"
  // does.
  const Case cases[] = {
      {{"--registry"}, "--registry needs a value"},
      {{"--package="}, "--package needs a value"},
      {{"--verbose"}, "unknown option --verbose"},
      {{"A.dpr", "B.lpr"}, "one project at a time: A.dpr and B.lpr"},
  };
  for (const Case& c : cases) {
    HostCommandLine line;
    std::string err;
    EXPECT_FALSE(ParseHostCommandLine(c.args, &line, &err));
    EXPECT_EQ(err, c.err);
  }
}

}  // namespace
}  // namespace veltrane::hosteditor
