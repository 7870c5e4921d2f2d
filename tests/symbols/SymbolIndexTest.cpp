// The index of every declaration over small trees in temporary directories: units by name,
// finding declarations, includes, refreshing, editor buffers and queries while it builds.

#include "symbols/SymbolIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <utility>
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
  // The limit keeps the best.
  EXPECT_EQ(Describe(index.Find("STR", 2), dir),
            (std::vector<std::string>{"Str procedure a.pas a.pas:5:14",
                                      "Str procedure a.pas a.pas:14:22"}));
  EXPECT_TRUE(index.Find("", 100).empty());
  EXPECT_TRUE(index.Find("str", 0).empty());
}

// The same declaration in units of several targets: the running system's first, though its
// path is longer.
TEST(SymbolIndex, find_putsOtherTargetsUnitsLast) {
  TempDir dir;
  for (const char* path : {"rtl/win/crt.pp", "rtl/linux/crt.pp", "rtl/go32v2/crt.pp"})
    WriteFile(dir / path, Unit("Crt", "procedure ClrScr;"));
  SymbolIndex index;
  Build(index, {{dir / "rtl"}, {}, {}});
  EXPECT_EQ(
      Describe(index.Find("clrscr", 10), dir),
      (std::vector<std::string>{"ClrScr procedure rtl/linux/crt.pp rtl/linux/crt.pp:2:10",
                                "ClrScr procedure rtl/win/crt.pp rtl/win/crt.pp:2:10",
                                "ClrScr procedure rtl/go32v2/crt.pp rtl/go32v2/crt.pp:2:10"}));
}

TEST(SymbolIndex, find_givesEachMatchKindBestFirstAndFoldsLetterCase) {
  TempDir dir;
  WriteFile(dir / "u.pas", Unit("U",
                                "procedure ListItems;\nprocedure SortList;\n"
                                "procedure LoadIniStream;\nprocedure Other;"));
  SymbolIndex index;
  Build(index, {{}, {}, {dir / "u.pas"}});
  struct Case {
    const char* query;
    std::vector<std::pair<std::string, MatchKind>> hits;
  };
  const Case cases[] = {
      {"LIST",
       {{"ListItems", MatchKind::Prefix},
        {"SortList", MatchKind::Substring},
        {"LoadIniStream", MatchKind::Subsequence}}},
      // The shorter name first within a kind.
      {"o",
       {{"Other", MatchKind::Prefix},
        {"SortList", MatchKind::Substring},
        {"LoadIniStream", MatchKind::Substring}}},
      {"u", {{"U", MatchKind::Prefix}}},
      {"zz", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, MatchKind>> got;
    for (const DeclarationHit& hit : index.Find(c.query, 10)) got.emplace_back(hit.name, hit.match);
    EXPECT_EQ(got, c.hits) << c.query;
  }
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
  const std::shared_ptr<const FileSymbols> symbols = index.SymbolsOf(dir / "rtl/unix/system.pp");
  ASSERT_TRUE(symbols);
  std::vector<std::string> names;
  for (const Symbol& symbol : symbols->symbols) names.emplace_back(symbols->Name(symbol));
  EXPECT_EQ(names, (std::vector<std::string>{"System", "InSystemH", "OsLinux"}));
  EXPECT_EQ(index.SymbolsOf(dir / "rtl/inc/systemh.inc"), nullptr);
  EXPECT_EQ(index.SymbolsOf(dir / "nowhere.pas"), nullptr);
}

// An include that units of several targets read is one declaration, given for the running
// system's unit; an .inc named on its own counts as a unit only when nothing includes it.
TEST(SymbolIndex, sharedInclude_isGivenOnceForTheBestUnit) {
  TempDir dir;
  const std::string system =
      "unit System;\ninterface\n{$I ../inc/heaph.inc}\nimplementation\nend.\n";
  for (const char* target : {"win32", "linux", "amiga", "atari", "beos", "go32v2", "os2"})
    WriteFile(dir / ("rtl/" + std::string(target) + "/system.pp"), system);
  WriteFile(dir / "rtl/inc/heaph.inc", "function GetHeapStatus: Integer;\n");
  WriteFile(dir / "rtl/win64/heapex.pp", Unit("HeapEx", "function GetHeapStatusEx: Integer;"));
  WriteFile(dir / "alone.inc", "procedure Alone;\n");
  SymbolIndex index;
  Build(index, {{dir / "rtl"}, {}, {dir / "rtl/inc/heaph.inc", dir / "alone.inc"}});
  const std::vector<std::string> both{
      "GetHeapStatus function rtl/linux/system.pp rtl/inc/heaph.inc:0:9",
      "GetHeapStatusEx function rtl/win64/heapex.pp rtl/win64/heapex.pp:2:9"};
  EXPECT_EQ(Describe(index.Find("GetHeap", 10), dir), both);
  // With a small limit the seven copies crowd the best few: the rest are still looked at.
  EXPECT_EQ(Describe(index.Find("GetHeap", 2), dir), both);
  EXPECT_EQ(Describe(index.Find("Alone", 10), dir),
            std::vector<std::string>{"Alone procedure alone.inc alone.inc:0:10"});
}

// A unit that another includes as a whole ({$I JwaWinType.pas}) holds its declarations itself;
// the includer's full scan still has them.
TEST(SymbolIndex, includedUnit_holdsItsOwnDeclarations) {
  TempDir dir;
  WriteFile(dir / "all.pas", Unit("All", "{$I JwaWinType.pas}\nprocedure InAll;"));
  WriteFile(dir / "JwaWinType.pas",
            "{$IFNDEF JWA_OMIT_SECTIONS}unit JwaWinType; interface{$ENDIF}\n"
            "type DWORD = Cardinal;\n"
            "{$IFNDEF JWA_OMIT_SECTIONS}implementation end.{$ENDIF}\n");
  SymbolIndex index;
  Build(index, {{}, {dir.path().string()}, {}});
  EXPECT_EQ(Describe(index.Find("DWORD", 10), dir),
            std::vector<std::string>{"DWORD type JwaWinType.pas JwaWinType.pas:1:5"});
  const std::shared_ptr<const FileSymbols> symbols = index.SymbolsOf(dir / "all.pas");
  ASSERT_TRUE(symbols);
  std::vector<std::string> names;
  for (const Symbol& symbol : symbols->symbols) names.emplace_back(symbols->Name(symbol));
  EXPECT_NE(std::find(names.begin(), names.end(), "DWORD"), names.end());
}

TEST(SymbolIndex, unreadableRoots_areProblemsAndTheRestIsIndexed) {
  TempDir dir;
  WriteFile(dir / "a.pas", Unit("A", "procedure InA;"));
  SymbolIndex index;
  Build(index, {{dir / "no-tree"}, {dir / "no-dir"}, {dir / "no-file.pas", dir / "a.pas"}});
  EXPECT_EQ(Describe(index.Find("InA", 10), dir),
            std::vector<std::string>{"InA procedure a.pas a.pas:2:10"});
  const std::string root = dir.path().string() + "/";
  EXPECT_EQ(index.Problems(),
            (std::vector<std::string>{root + "no-dir: the directory cannot be listed",
                                      root + "no-file.pas: no such file",
                                      root + "no-tree: the directory cannot be listed"}));
}

// What a refresh notices: a file whose size or modification time changed, a new file, a file
// gone, and an include that changed under its unit.
TEST(SymbolIndex, refresh_rescansWhatChangedAndDropsWhatWent) {
  TempDir dir;
  WriteFile(dir / "same.pas", Unit("Same", "procedure OldSame;"));
  WriteFile(dir / "grown.pas", Unit("Grown", "procedure OldGrown;"));
  WriteFile(dir / "gone.pas", Unit("Gone", "procedure OldGone;"));
  WriteFile(dir / "incl.pas", Unit("Incl", "{$I part.inc}"));
  WriteFile(dir / "part.inc", "procedure OldPart;\n");
  WriteFile(dir / "keep.pas", Unit("Keep", "procedure OldKeep;"));
  WriteFile(dir / "late.pas", Unit("Late", "{$I late.inc}"));
  SymbolIndex index;
  Build(index, {{dir.path().string()}, {}, {}});
  ASSERT_EQ(index.Find("Old", 10).size(), 5u);

  const auto touch = [&](const std::string& name, const std::string& text) {
    const auto before = std::filesystem::last_write_time(dir / name);
    WriteFile(dir / name, text);
    std::filesystem::last_write_time(dir / name, before + std::chrono::seconds(2));
  };
  touch("same.pas", Unit("Same", "procedure NewSame;"));  // the same size, a later time
  WriteFile(dir / "grown.pas", Unit("Grown", "procedure NewerGrown;"));
  std::filesystem::remove(dir / "gone.pas");
  WriteFile(dir / "sub/fresh.pas", Unit("Fresh", "procedure NewFresh;"));
  touch("part.inc", "procedure NewPart;\n");
  // Found now among the tree's include files, though not beside its unit.
  WriteFile(dir / "inc/late.inc", "procedure NewLate;\n");
  index.Refresh();
  index.WaitUntilBuilt();
  std::vector<std::string> names;
  for (const DeclarationHit& hit : index.Find("o", 100))
    if (hit.kind == SymbolKind::kProcedure) names.push_back(hit.name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"NewerGrown", "OldKeep"}));
  names.clear();
  for (const DeclarationHit& hit : index.Find("New", 100)) names.push_back(hit.name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{"NewFresh", "NewLate", "NewPart", "NewSame", "NewerGrown"}));
  EXPECT_TRUE(index.UnitFiles("Gone").empty());
  EXPECT_EQ(index.SymbolsOf(dir / "gone.pas"), nullptr);
}

TEST(SymbolIndex, buffers_winOverTheDiskUntilForgotten) {
  TempDir dir;
  WriteFile(dir / "a.pas", Unit("A", "{$I a.inc}\nprocedure OnDisk;"));
  WriteFile(dir / "a.inc", "procedure IncOnDisk;\n");
  SymbolIndex index;
  // A buffer set before the build is what the build reads.
  index.SetBuffer(dir / "a.inc", "procedure IncInEditor;\n");
  Build(index, {{}, {dir.path().string()}, {}});
  const auto names = [&](const char* query) {
    std::vector<std::string> out;
    for (const DeclarationHit& hit : index.Find(query, 10)) out.push_back(hit.name);
    return out;
  };
  EXPECT_EQ(names("Inc"), std::vector<std::string>{"IncInEditor"});

  index.SetBuffer(dir / "./a.pas", Unit("A", "\n\nprocedure InEditor;"));
  EXPECT_EQ(Describe(index.Find("InEditor", 10), dir),
            std::vector<std::string>{"InEditor procedure a.pas a.pas:4:10"});
  EXPECT_TRUE(names("OnDisk").empty());
  const std::shared_ptr<const FileSymbols> symbols = index.SymbolsOf(dir / "a.pas");
  ASSERT_TRUE(symbols);
  EXPECT_EQ(symbols->Name(symbols->symbols.back()), "InEditor");

  // Refreshing keeps the buffer's text; forgetting it goes back to the disk's.
  index.Refresh();
  index.WaitUntilBuilt();
  EXPECT_EQ(names("InEditor"), std::vector<std::string>{"InEditor"});
  index.ForgetBuffer(dir / "a.pas");
  EXPECT_EQ(names("OnDisk"), std::vector<std::string>{"OnDisk"});
  EXPECT_EQ(names("Inc"), std::vector<std::string>{"IncInEditor"});
  index.ForgetBuffer(dir / "a.inc");
  EXPECT_EQ(names("Inc"), std::vector<std::string>{"IncOnDisk"});
  // Many edits in a row leave one current state.
  for (int k = 0; k < 40; ++k)
    index.SetBuffer(dir / "a.pas", Unit("A", "procedure Edit" + std::to_string(k) + ";"));
  EXPECT_EQ(names("Edit"), std::vector<std::string>{"Edit39"});
  EXPECT_EQ(index.UnitFiles("a"), std::vector<std::string>{dir / "a.pas"});
  // A buffer of a file that no root names changes nothing.
  index.SetBuffer(dir / "elsewhere/b.pas", Unit("B", "procedure InB;"));
  EXPECT_TRUE(names("InB").empty());
}

// A large text is scanned in the turns the owner gives, so that it waits while the owner works
// on another; a small one never waits.
TEST(SymbolIndex, largeTexts_areScannedInTheOwnersTurns) {
  TempDir dir;
  WriteFile(dir / "a.pas", Unit("A", "procedure Small;"));
  LargeTextTurns turns;
  SymbolIndex index(&turns);
  Build(index, {{}, {dir.path().string()}, {}});
  std::string large = Unit("A", "procedure Large;");
  large.resize(LargeTextTurns::kLargeText, ' ');

  std::optional<LargeTextTurns::Turn> held(turns.Take(LargeTextTurns::kLargeText));
  index.SetBuffer(dir / "a.pas", Unit("A", "procedure StillSmall;"));
  EXPECT_EQ(index.Find("StillSmall", 10).size(), 1u);
  std::future<void> scanned =
      std::async(std::launch::async, [&] { index.SetBuffer(dir / "a.pas", large); });
  EXPECT_EQ(scanned.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  held.reset();
  scanned.get();
  EXPECT_EQ(index.Find("Large", 10).size(), 1u);
}

// Queries from one thread while the index builds and refreshes on others: a build shows what it
// has indexed so far (never less than before), a refresh the previous state until it is done.
TEST(SymbolIndex, queriesWhileBuilding_seeAGrowingIndexThenTheWhole) {
  TempDir dir;
  constexpr int kUnits = 400;
  for (int k = 0; k < kUnits; ++k) {
    const std::string number = std::to_string(k);
    std::string path = "d";
    path.append(std::to_string(k % 7)).append("/Unit").append(number).append(".pas");
    std::string body = "type TThing";
    body.append(number).append(" = class\n  Field: Integer;\nend;");
    WriteFile(dir / path, Unit("Unit" + number, body));
  }
  SymbolIndex index;
  index.SetRoots({{dir.path().string()}, {}, {}});
  index.StartBuild();
  std::size_t seen = 0;
  while (!index.Built()) {
    const std::vector<DeclarationHit> hits = index.Find("TThing", 1000);
    ASSERT_GE(hits.size(), seen);
    seen = hits.size();
    for (const DeclarationHit& hit : hits) ASSERT_EQ(hit.match, MatchKind::Prefix);
    index.UnitFiles("Unit3");
    index.SymbolsOf(dir / "d3/Unit3.pas");
  }
  index.WaitUntilBuilt();
  ASSERT_EQ(index.Find("TThing", 1000).size(), std::size_t{kUnits});

  WriteFile(dir / "d0/Extra.pas", Unit("Extra", "type TThingExtra = record end;"));
  index.Refresh();
  while (!index.Built()) {
    const std::size_t count = index.Find("TThing", 1000).size();
    ASSERT_TRUE(count == kUnits || count == kUnits + 1) << count;
  }
  EXPECT_EQ(index.Find("TThing", 1000).size(), std::size_t{kUnits + 1});
  // A build started anew, and the index destroyed while it runs.
  index.StartBuild();
}

}  // namespace
}  // namespace veltrane::symbols
