/*
 * Checks which file the browser opens for a unit named in a uses clause. Each test lays out files
 * below a temporary directory, points the library path, local libraries and VCL source at them,
 * and asks the form through Find. The first test fixes the search order with a table and the
 * second how long a directory listing is kept. The last two compare Find with SearchOnDisk, a
 * plain lookup along the same list, first over a random spread of names and then over the Free
 * Pascal sources.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <random>

#include "browser/UnitFiles.h"
#include "navigator/FVeltrane.h"
#include "parser/UVeltraneParser.h"
#include "platform/AsciiText.h"
#include "platform/FileNames.h"
#include "testing/FpcCorpus.h"
#include "tests/browser/BrowserFixture.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;
using support::BrowserFixture;

class FindUsesFileTest : public BrowserFixture {
 protected:
  void SetUp() override {
    // The base comes first: it saves the settings globals and changes the current directory before
    // the form's constructor loads settings over them.
    BrowserFixture::SetUp();
    form = std::make_unique<TVeltraneForm>();
  }
  void TearDown() override {
    // The form goes before the base puts the globals back and finalizes the buffer unit it was
    // built on.
    form.reset();
    BrowserFixture::TearDown();
  }

  // The search libraries and sources of these tests: two library search path entries, two
  // local libraries and a VCL source tree.
  void UseTempLibraries() {
    // The slash binds tighter than the plus, so this reads as two full paths joined by a
    // semicolon.
    SetLibraryValues({{"Search Path", dir / "lib1" + ";" + dir / "lib2"}});
    // Each local library is written as name, ¤ and directory, with commas between them. The
    // globals are set here, after SetUp, because building the form would load its own values over
    // them.
    localLibPath = "A¤" + dir / "la" + ",B¤" + dir / "lb";
    vclPath = dir / "vcl";
    for (const char* sub : {"lib1", "lib2", "la/sub", "lb", "vcl/x/y"})
      fs::create_directories(dir.path() / sub);
  }

  std::string Find(const std::string& caption) {
    OutlineTree tree;
    // Data -7 marks a unit of a uses clause, the same value CollectUsedUnits looks for.
    const OutlineNode* node = tree.AddChild(nullptr, caption, -7);
    return form->FindUsesFile(node);
  }

  // The plain search along the list FindUsesFile searches: a file system lookup in every
  // directory, no index.
  std::string SearchOnDisk(const std::string& caption) {
    // Takes the directory lists from the form itself, so a comparison with Find tests the lookup
    // along them and not their order; the table test above all pins the order.
    return FindUnitFile(caption, form->FUnitSearch.SearchList(),
                        form->FUnitSearch.LaterSearchList());
  }

  std::unique_ptr<TVeltraneForm> form;
};

TEST_F(FindUsesFileTest, searchesHereThenLibraryPathThenLocalLibrariesThenVclSource) {
  UseTempLibraries();
  // Directory order decides before spelling does: U8 gives vcl/u8.PAS although vcl/x/U8.pas is
  // spelled exactly, because vcl comes before vcl/x. Only within one directory does the exact name
  // win, and failing that the smallest in byte order, so U10.Pas beats u10.PAS. Classes and U11
  // have no reachable file and fall back to the caption plus .pas.
  const struct {
    const char* caption;
    std::vector<std::string> files;
    std::string found;  // relative to the test's directory, or a bare name
  } cases[] = {
      {"Classes", {}, "Classes.pas"},
      {"U1", {"cwd/U1.pas", "lib1/U1.pas", "la/U1.pas", "vcl/U1.pas"}, "U1.pas"},
      {"U2", {"lib2/U2.pas", "la/sub/U2.pas", "vcl/x/U2.pas"}, "lib2/U2.pas"},
      {"U3", {"lib2/U3.pas", "lib1/U3.pas"}, "lib1/U3.pas"},
      {"U4", {"lb/U4.pas", "la/sub/U4.pas", "vcl/U4.pas"}, "la/sub/U4.pas"},
      {"U5", {"vcl/x/y/U5.pas", "lb/u5.pas"}, "lb/u5.pas"},
      {"U6", {"vcl/x/y/U6.pas"}, "vcl/x/y/U6.pas"},
      {"SysUtils", {"vcl/x/sysutils.pp"}, "vcl/x/sysutils.pp"},
      {"U7", {"cwd/u7.pp", "vcl/x/y/U7.PAS"}, "vcl/x/y/U7.PAS"},  // .pas along the whole list
      {"U8", {"vcl/x/U8.pas", "vcl/u8.PAS"}, "vcl/u8.PAS"},
      {"u9", {"vcl/x/U9.pas", "vcl/x/u9.pas"}, "vcl/x/u9.pas"},      // the exact name first
      {"u10", {"vcl/x/u10.PAS", "vcl/x/U10.Pas"}, "vcl/x/U10.Pas"},  // else the smallest
      {"U11", {"vcl/.hidden/U11.pas"}, "U11.pas"},
  };
  // The files of all cases are made before the first search, because directories are listed once
  // per show and later files would be missed. Each case therefore needs a unit name of its own.
  for (const auto& c : cases) {
    for (const std::string& file : c.files) File(file);
  }
  for (const auto& c : cases) {
    const bool bare = c.found.find('/') == std::string::npos;
    const std::string file = Find(c.caption);
    EXPECT_EQ(file, bare ? c.found : dir / c.found) << c.caption;
    // The answer is one of the files made, or the fallback that names none.
    const std::string made = bare ? "cwd/" + c.found : c.found;
    // A bare answer may be a hit in the current directory or the fallback. For U1, "cwd/U1.pas" is
    // among the files, so it must exist; for Classes, "cwd/Classes.pas" is not, so it must not.
    EXPECT_EQ(FileExists(file), std::count(c.files.begin(), c.files.end(), made) == 1) << c.caption;
  }
}

TEST_F(FindUsesFileTest, directoriesAreListedOncePerShow) {
  UseTempLibraries();
  EXPECT_EQ(Find("Late"), "Late.pas");
  EXPECT_FALSE(form->FUnitSearch.VclDirs().empty());
  File("vcl/new/Late.pas");
  EXPECT_EQ(Find("Late"), "Late.pas");  // the tree as it was listed at the first search

  // Showing the form again drops both lists, and the next search reads the tree anew, including
  // the directory made meanwhile.
  form->FormShow(nullptr);
  EXPECT_TRUE(form->FUnitSearch.VclDirs().empty());
  EXPECT_TRUE(form->FUnitSearch.LocalDirs().empty());
  EXPECT_EQ(Find("Late"), dir / "vcl/new/Late.pas");
}

TEST_F(FindUsesFileTest, givesWhatTheSearchOnDiskGives_overCaseVariantsAndDuplicates) {
  UseTempLibraries();
  const std::vector<std::string> directories = {"cwd", "lib1", "lib2",  "la",     "la/sub",
                                                "lb",  "vcl",  "vcl/x", "vcl/x/y"};
  const std::vector<std::string> spellings = {"%.pas", "%.PAS", "%.Pas", "%.pp", "%.PP"};
  const std::vector<std::string> bases = {"alpha", "Beta",   "GAMMA", "delta", "Eps",
                                          "zeta",  "EtaEta", "theta", "Iota",  "kappa"};
  // A fixed seed: the same spread of files on every run.
  std::mt19937 random(20240611);
  for (const std::string& base : bases) {
    for (const std::string& directory : directories) {
      for (const std::string& spelling : spellings) {
        // Keeps about one in five of the 450 combinations, some 90 files. The draws depend on the
        // loop order, so changing any of the lists above gives another spread.
        if (random() % 5 != 0) continue;
        std::string name = spelling;
        std::string cased = base;
        if (random() % 2) {
          for (char& ch : cased) ch = LowerAscii(ch);
        }
        // Puts the base in place of the percent sign: "%.PP" with "beta" gives "beta.PP".
        name.replace(0, 1, cased);
        File(directory + "/" + name);
      }
    }
  }
  // Things named like units that are no files, or no longer.
  fs::create_directories(dir.path() / "lib1/Dir.pas");
  File("vcl/x/dir.pas");
  ASSERT_EQ(mkfifo((dir / "la/Pipe.pas").c_str(), 0600), 0);
  File("vcl/pipe.pp");
  fs::create_symlink(dir / "gone.pas", dir / "cwd/Dangling.pas");
  File("vcl/x/y/dangling.PAS");
  File("elsewhere/target.txt");
  // A link to a regular file counts by its own name, whatever its target is called, unlike the
  // dangling link above.
  fs::create_symlink(dir / "elsewhere/target.txt", dir / "lb/Linked.pas");
  File("vcl/Sub.pas");

  // These captions include ones that are no plain file names: an empty one, one with a dot, and
  // two with slashes that name a path relative to a search directory.
  std::vector<std::string> captions = {"Dir",     "Pipe", "Dangling", "Linked",     "Missing",
                                       "Node.FS", "",     "x/Sub",    "../vcl/Sub", "Sub"};
  for (const std::string& base : bases) {
    std::string lower = base;
    std::string upper = base;
    for (char& ch : lower) ch = LowerAscii(ch);
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    captions.insert(captions.end(), {base, lower, upper});
  }
  // A directory that can be searched but not read (for a user other than root).
  const auto lib2 = dir.path() / "lib2";
  // Without read permission the directory cannot be listed, yet a file in it still opens by name.
  // Find and the plain search must agree here too.
  fs::permissions(lib2, fs::perms::owner_write | fs::perms::owner_exec);
  int found = 0;
  for (const std::string& caption : captions) {
    const std::string file = Find(caption);
    EXPECT_EQ(file, SearchOnDisk(caption)) << caption;
    found += FileExists(file);
  }
  // Put back before the test ends, since removing the temporary directory has to list lib2. The
  // loop uses EXPECT and not ASSERT, so this line is reached after a mismatch as well.
  fs::permissions(lib2, fs::perms::owner_all);
  // Both searches could agree by finding nothing, so a minimum of real hits is required.
  EXPECT_GE(found, 30) << "too few captions found to compare anything";
}

// The units named in the uses clauses of a source, as the parser gives them.
void CollectUsedUnits(const OutlineNode* node, std::vector<std::string>& units) {
  // Walks the siblings in a loop and the children by recursion; a unit used in several places is
  // added each time, and the caller removes the repeats.
  for (; node; node = node->GetNextSibling()) {
    if (node->Data() == -7) units.push_back(node->Caption());
    CollectUsedUnits(node->GetFirstChild(), units);
  }
}

TEST_F(FindUsesFileTest, givesWhatTheSearchOnDiskGives_overTheFreePascalSources) {
  const std::string root = corpus::kRoot;
  if (!fs::is_directory(root)) GTEST_SKIP() << root << " is not installed";
  vclPath = root;
  // Both libraries lie inside the VCL source root, so the same files can be reached twice along
  // the search list.
  localLibPath = "Base¤" + root + "/packages/fcl-base,Objpas¤" + root + "/rtl/objpas";
  SetLibraryValues({{"SearchPath", root + "/packages/fcl-passrc/src;" + root + "/rtl/inc"}});

  std::vector<std::string> units;
  for (const char* source :
       {"packages/fcl-passrc/src/pasresolver.pp", "rtl/unix/sysutils.pp", "rtl/unix/classes.pp",
        "packages/fcl-json/src/fpjson.pp", "packages/fcl-db/src/base/db.pas",
        "packages/fcl-web/src/base/fphttpserver.pp", "packages/fcl-xml/src/dom.pp",
        "packages/fcl-process/src/process.pp"}) {
    const LineList lines = SplitLines(support::ReadFile(corpus::Path(source)));
    ASSERT_FALSE(lines.empty()) << source;
    OutlineTree tree;
    ParseLines(lines, nullptr, tree, DefaultParserSettings());
    CollectUsedUnits(tree.GetFirstNode(), units);
  }
  // Sorted first, because unique drops only neighbours that are equal.
  std::sort(units.begin(), units.end());
  units.erase(std::unique(units.begin(), units.end()), units.end());
  ASSERT_GE(units.size(), 30u);

  int found = 0;
  for (const std::string& unit : units) {
    std::string upper = unit;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // The upper-case spelling makes the search match without regard to case, as file names in the
    // package are mostly not written that way.
    for (const std::string& caption : {unit, upper}) {
      const std::string file = Find(caption);
      EXPECT_EQ(file, SearchOnDisk(caption)) << caption;
      found += FileExists(file);
    }
  }
  // Every unit is looked up twice, so at least half of the lookups must hit: with 30 units, 30 of
  // 60.
  EXPECT_GE(found, static_cast<int>(units.size()));
}

}  // namespace
}  // namespace veltrane
