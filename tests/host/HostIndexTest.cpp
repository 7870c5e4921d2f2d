// What the host indexes, from its project, its open files and its registry keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "host/HostIndex.h"
#include "host/IndexQueries.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

namespace veltrane::hosteditor {
namespace {

namespace fs = std::filesystem;

TEST(HostIndexTest,
     rootsAreTheProjectsAndOpenFilesDirectoriesTheSearchPathTheSourcesAndTheProjectsUnits) {
  support::TempDir dir;
  for (const char* sub : {"proj", "other", "lib/a", "lib/b", "ide/Source", "fpc/rtl"})
    fs::create_directories(dir / sub);
  const fs::path savedCwd = fs::current_path();
  // The search path below has a relative entry, "a", which resolves against the current directory,
  // so with lib as that directory it becomes lib/a. The old directory is put back before the
  // results are checked and before the TempDir goes.
  fs::current_path(dir / "lib");
  const std::string d = dir.path().string();
  // Main.pas lies beside the project, so proj is listed once. "other/x/../Unit.pas" gives other,
  // though no x was ever made. The empty entry between the two semicolons and the missing "gone"
  // add nothing to the directories. The project's units are kept in their order although none of
  // them is on disk.
  const symbols::IndexRoots roots =
      HostIndexRoots(d + "/proj/Demo.dpr", {d + "/proj/Main.pas", d + "/other/x/../Unit.pas"},
                     std::string("a;") + d + "/lib/b;;" + d + "/gone", d + "/ide",
                     {d + "/proj/Demo.dpr", d + "/proj/source/Geometry.pas"});
  fs::current_path(savedCwd);
  EXPECT_EQ(roots.dirs,
            (std::vector<std::string>{d + "/proj", d + "/other", d + "/lib/a", d + "/lib/b"}));
  EXPECT_EQ(roots.trees, (std::vector<std::string>{d + "/ide/Source"}));
  EXPECT_EQ(roots.files,
            (std::vector<std::string>{d + "/proj/Demo.dpr", d + "/proj/source/Geometry.pas"}));

  // Source and Sources leading to one tree give it once; a root without either, no tree.
  fs::create_directories(dir / "fpc-root");
  // The expected tree is the links' target, fpc, not either link's own path; two links to one
  // place can only be told as one after they are resolved.
  fs::create_directory_symlink(dir / "fpc", dir / "fpc-root/Source");
  fs::create_directory_symlink(dir / "fpc", dir / "fpc-root/Sources");
  EXPECT_EQ(HostIndexRoots("", {}, std::nullopt, d + "/fpc-root").trees,
            (std::vector<std::string>{d + "/fpc"}));
  // The directory fpc exists and holds rtl, but neither Source nor Sources, so it is not taken as
  // a tree itself.
  EXPECT_TRUE(HostIndexRoots("", {}, std::nullopt, d + "/fpc").trees.empty());
  EXPECT_TRUE(HostIndexRoots("", {}, std::nullopt, d + "/nowhere").trees.empty());
  EXPECT_TRUE(HostIndexRoots("", {}, std::nullopt, std::nullopt).trees.empty());
}

TEST(HostIndexTest, anOpenFilesTextWinsOverTheDisksUntilItIsForgotten) {
  support::TempDir dir;
  support::WriteFile(dir / "A.pas",
                     "unit A;\ninterface\nprocedure OnDisk;\nimplementation\nend.\n");
  HostIndex index;
  index.SetRoots(HostIndexRoots("", {(dir / "A.pas")}, std::nullopt, std::nullopt));
  index.WaitUntilBuilt();
  const std::string path = (dir / "A.pas");
  // Asks the index anew at each call, so the same lambda shows the state after each step below.
  // The unit's own name comes first in its symbols.
  auto names = [&index, &path] {
    std::vector<std::string> out;
    const auto symbols = index.SymbolsOf(path);
    if (symbols)
      for (const symbols::Symbol& s : symbols->symbols) out.emplace_back(symbols->Name(s));
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"A", "OnDisk"}));
  int asked = 0;
  // Counts how often the text is fetched. The direct call to text() further down counts too, so
  // asked has to be checked before it.
  const auto text = [&asked] {
    ++asked;
    return std::string("unit A;\ninterface\nprocedure Typed;\nimplementation\nend.\n");
  };
  index.SetOpenText(path, 7, text);
  index.SetOpenText(path, 7, text);  // the same generation: not asked again
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(names(), (std::vector<std::string>{"A", "Typed"}));
  EXPECT_EQ(*index.TextOf(path), text());
  index.ForgetOpenText(path);
  EXPECT_EQ(names(), (std::vector<std::string>{"A", "OnDisk"}));
  // A file no longer open under its name (saved under another) is the disk's again.
  index.SetOpenText(path, 8, text);
  // The list names the open texts that stay; one missing from it is forgotten, as the empty list
  // below shows.
  index.KeepOpenTexts({path});
  EXPECT_EQ(names(), (std::vector<std::string>{"A", "Typed"}));
  index.KeepOpenTexts({});
  EXPECT_EQ(names(), (std::vector<std::string>{"A", "OnDisk"}));
  // The unit is asked for as "a" while the source says A: unit names match without regard to case.
  EXPECT_EQ(index.UnitFiles("a"), (std::vector<std::string>{path}));
}

TEST(IndexQueriesTest, declarationsOtherHalvesAndCompletionsAtAPlace) {
  support::TempDir dir;
  const std::string text =
      "unit U;\ninterface\nprocedure A;\nfunction B(X: Integer): Integer;\nimplementation\n"
      "procedure A;\n  procedure Inner;\n  begin\n  end;\nbegin\n  Inner;\n  In\nend;\n"
      "function B(X: Integer): Integer;\nbegin\n  Result := X;\nend;\nend.\n";
  const std::string path = dir / "U.pas";
  support::WriteFile(path, text);
  HostIndex index;
  index.SetRoots(HostIndexRoots("", {path}, std::nullopt, std::nullopt));
  index.WaitUntilBuilt();
  // Gives the first occurrence, so a case meant for a later one needs a longer string. The string
  // must occur: npos would be cut down to a meaningless offset.
  auto at = [&text](const char* what, std::size_t skip = 0) {
    return static_cast<std::uint32_t>(text.find(what) + skip);
  };
  auto line = [&text](std::uint32_t offset) {
    return 1 + std::count(text.begin(), text.begin() + offset, '\n');
  };

  // Just after a name counts as on it, as the cursor stands after typing it.
  const auto inner = DeclarationAt(index, path, at("  Inner;\n  In", 7));
  ASSERT_TRUE(inner);
  EXPECT_EQ(line(inner->offset), 7);
  EXPECT_FALSE(DeclarationAt(index, path, at("implementation")));

  const struct {
    const char* what;
    std::uint32_t offset;
    std::string routine;
    int line;  // of the other half's name; 0 for none
  } cases[] = {
      {"interface declaration", at("procedure A;"), "A", 6},
      {"body, before its own routines", at("procedure A;\n  procedure"), "A", 3},
      {"body's statements", at("  Inner;\n  In"), "A", 3},
      {"function body", at("Result"), "B", 4},
      {"a routine of a body has no other half", at("  begin\n  end;"), "Inner", 0},
      {"outside routines", at("implementation"), "", 0},
  };
  for (const auto& c : cases) {
    const OtherHalf half = OtherHalfAt(index, path, c.offset);
    // The routine is named even when it has no other half, which tells Inner from a place outside
    // routines, where the name is empty.
    EXPECT_EQ(half.routine, c.routine) << c.what;
    EXPECT_EQ(half.location ? line(half.location->offset) : 0, c.line) << c.what;
  }

  const std::vector<std::string> names = CompletionsAt(index, path, at("  In\nend", 4));
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "Inner");
}

}  // namespace
}  // namespace veltrane::hosteditor
