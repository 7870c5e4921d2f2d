// The index of every declaration over small trees in temporary directories: units by name,
// finding declarations, includes, refreshing, editor buffers and queries while it builds.

#include "symbols/SymbolIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/Files.h"
#include "testing/TempDir.h"

namespace veltrane::symbols {
namespace {

using support::TempDir;
using support::WriteFile;

std::string Unit(const std::string& name, const std::string& interface,
                 const std::string& implementation = "") {
  return "unit " + name + ";\ninterface\n" + interface + "\nimplementation\n" + implementation +
         "\nend.\n";
}

// Each hit as "NAME KIND UNIT FILE:LINE:COLUMN", paths relative to the tree.
std::vector<std::string> Describe(const std::vector<DeclarationHit>& hits, const TempDir& dir) {
  const std::string root = dir.path().string() + "/";
  const auto relative = [&](const std::string& path) {
    return path.starts_with(root) ? path.substr(root.size()) : path;
  };
  std::vector<std::string> lines;
  for (const DeclarationHit& hit : hits) {
    lines.push_back(hit.name + " " + std::string(KindName(hit.kind)) + " " +
                    relative(hit.unitPath) + " " + relative(hit.file) + ":" +
                    std::to_string(hit.line) + ":" + std::to_string(hit.column));
  }
  return lines;
}

std::vector<std::string> Relative(const std::vector<std::string>& paths, const TempDir& dir) {
  std::vector<std::string> out;
  for (const std::string& path : paths) out.push_back(path.substr(dir.path().string().size() + 1));
  return out;
}

void Build(SymbolIndex& index, IndexRoots roots) {
  index.SetRoots(std::move(roots));
  index.StartBuild();
  index.WaitUntilBuilt();
  ASSERT_TRUE(index.Built());
}

TEST(SymbolIndex, unitFiles_putOtherTargetsLastAndPasBeforePp) {
  TempDir dir;
  for (const char* path :
       {"rtl/win32/sysutils.pp", "rtl/unix/sysutils.pp", "rtl/objpas/SysUtils.pas",
        "rtl/win/SYSUTILS.PAS", "rtl/unix/classes.pp", "rtl/inc/sysutils.inc"})
    WriteFile(dir / path, Unit("SysUtils", ""));
  WriteFile(dir / "project/sysutils.pp", Unit("SysUtils", ""));
  SymbolIndex index;
  Build(index, {{dir / "rtl"}, {}, {dir / "project/sysutils.pp"}});
  EXPECT_EQ(Relative(index.UnitFiles("sysUtils"), dir),
            (std::vector<std::string>{"rtl/objpas/SysUtils.pas", "project/sysutils.pp",
                                      "rtl/unix/sysutils.pp", "rtl/win/SYSUTILS.PAS",
                                      "rtl/win32/sysutils.pp"}));
  EXPECT_TRUE(index.UnitFiles("nosuchunit").empty());
}

TEST(SymbolIndex, find_ranksMatchKindThenDeclarationKind) {
  TempDir dir;
  WriteFile(dir / "a.pas", Unit("A",
                                "type\n  TStringList = class\n    FStr: Integer;\n"
                                "    procedure Str(AStr: Integer);\n  end;\n"
                                "const Str = 1;\nfunction Strip(S: string): string;",
                                "function Strip(S: string): string;\nvar Stripped: string;\n"
                                "begin\nend;\nprocedure TStringList.Str(AStr: Integer);\n"
                                "begin\nend;"));
  SymbolIndex index;
  Build(index, {{}, {dir.path().string()}, {}});
  EXPECT_EQ(Describe(index.Find("str", 100), dir),
            (std::vector<std::string>{
                "Str procedure a.pas a.pas:5:14",     // exact, routine, interface
                "Str procedure a.pas a.pas:14:22",    // exact, routine, implementation
                "Str const a.pas a.pas:7:6",          // exact, constant
                "Strip function a.pas a.pas:8:9",     // prefix
                "Strip function a.pas a.pas:10:9",    // its body
                "TStringList class a.pas a.pas:3:2",  // substring
                "FStr field a.pas a.pas:4:4",         // (no parameter AStr, no local Stripped)
            }));
  EXPECT_EQ(index.Find("str", 2).size(), 2u);
  EXPECT_TRUE(index.Find("", 100).empty());
}

TEST(SymbolIndex, includedDeclarations_belongToTheIncluderAndStandInTheInclude) {
  TempDir dir;
  WriteFile(dir / "rtl/unix/system.pp",
            "unit System;\ninterface\n{$i systemh.inc}\n{$I osh.inc}\nimplementation\nend.\n");
  WriteFile(dir / "rtl/inc/systemh.inc", "\n\nprocedure InSystemH;\n");
  WriteFile(dir / "rtl/win/osh.inc", "procedure OsWin;\n");
  WriteFile(dir / "rtl/linux/osh.inc", "procedure OsLinux;\n");
  SymbolIndex index;
  Build(index, {{dir / "rtl"}, {}, {}});
  EXPECT_EQ(
      Describe(index.Find("InSystemH", 10), dir),
      std::vector<std::string>{"InSystemH procedure rtl/unix/system.pp rtl/inc/systemh.inc:2:10"});
  EXPECT_EQ(
      Describe(index.Find("os", 10), dir),
      std::vector<std::string>{"OsLinux procedure rtl/unix/system.pp rtl/linux/osh.inc:0:10"});
  ASSERT_TRUE(index.SymbolsOf(dir / "rtl/unix/system.pp"));
  EXPECT_EQ(index.SymbolsOf(dir / "rtl/inc/systemh.inc"), nullptr);
}

}  // namespace
}  // namespace veltrane::symbols
