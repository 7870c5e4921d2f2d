/*
 * Tests the functions that turn settings and tree nodes into file names. GetDirTree is checked on
 * real directories, with Entries splitting its list and IsDepthFirst judging the order without
 * fixing that of siblings. BuildNodes makes trees from text for NodeToFileName, so those cases
 * need no files. The registry and package tests write their library path through the fixture and
 * rely on its private current directory, which the lookups try first.
 */
#include "browser/UnitFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "parser/OutlineImages.h"
#include "platform/DirectoryList.h"
#include "platform/FileNames.h"
#include "tests/browser/BrowserFixture.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;
using support::BrowserFixture;
using support::TempDir;
using support::WriteFile;

// Splits at semicolons. An empty text gives no entries, and an empty part between two semicolons
// is kept, so a stray separator inside the list would show up in the comparisons.
std::vector<std::string> Entries(const std::string& list) {
  std::vector<std::string> entries;
  std::istringstream in(list);
  for (std::string entry; std::getline(in, entry, ';');) entries.push_back(entry);
  return entries;
}

// The slash after the ancestor matters: "/top/AB" starts with "/top/A" but does not lie below it.
// The size test comes first and keeps the index in range; a path is not below itself.
bool IsBelow(const std::string& path, const std::string& ancestor) {
  return path.size() > ancestor.size() && path.starts_with(ancestor) &&
         path[ancestor.size()] == '/';
}

// Depth first with each directory before those below it: every entry's parent came earlier,
// and the entry just before it is that parent or lies below it.
bool IsDepthFirst(const std::vector<std::string>& entries) {
  // Starts at the second entry, since the parent of the first lies outside the walk; a list of
  // none or one passes.
  for (std::size_t k = 1; k < entries.size(); ++k) {
    const std::string parent = fs::path(entries[k]).parent_path().string();
    // Looks only among the entries before this one, so a parent listed later counts as missing.
    if (std::find(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(k), parent) ==
        entries.begin() + static_cast<std::ptrdiff_t>(k))
      return false;
    // Rejects a return to a subtree already left. In top, top/A, top/B, top/A/A1 the last entry
    // has its parent in the list, but top/B just before it is neither top/A nor below it.
    if (entries[k - 1] != parent && !IsBelow(entries[k - 1], parent)) return false;
  }
  return true;
}

TEST(GetDirTreeTest, listsEveryVisibleDirectoryBeforeThoseBelowIt) {
  TempDir dir;
  const std::string top = dir / "top";
  // The two names with a leading dot must be left out along with what is below them, so
  // .git/objects does not appear either.
  for (const char* sub : {"A/A1/A11", "A/A2", "B/B1", "C", ".git/objects", "B/.hidden"})
    fs::create_directories(top + "/" + sub);
  WriteFile(top + "/Unit1.pas", "");
  WriteFile(top + "/A/Unit2.pp", "");
  ASSERT_EQ(mkfifo((top + "/A/pipe").c_str(), 0600), 0);

  const std::vector<std::string> entries = Entries(GetDirTree(top));
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.front(), top);
  EXPECT_TRUE(IsDepthFirst(entries)) << GetDirTree(top);
  // Compared as a sorted set, so this test does not depend on the order of siblings, which the
  // next one pins.
  std::vector<std::string> sorted = entries;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted,
            (std::vector<std::string>{top, top + "/A", top + "/A/A1", top + "/A/A1/A11",
                                      top + "/A/A2", top + "/B", top + "/B/B1", top + "/C"}));
}

// Walks, and so "the first found" along them, follow the listing order, not the file system's.
TEST(GetDirTreeTest, subdirectoriesInListingOrder_depthFirst) {
  TempDir dir;
  const std::string top = dir / "top";
  // The names tell an order that ignores case from a byte order: y comes before Z and b before B2,
  // where plain byte comparison would put Z and B2 first.
  for (const char* sub : {"b", "C/d", "a_x", "A/Z", "A/y", "B2"})
    fs::create_directories(top + "/" + sub);
  EXPECT_EQ(GetDirTree(top), top + ";" + top + "/A;" + top + "/A/y;" + top + "/A/Z;" + top +
                                 "/a_x;" + top + "/b;" + top + "/B2;" + top + "/C;" + top + "/C/d");
}

TEST(GetDirTreeTest, textsThatNameNoDirectoryWithSubdirectories_giveThemselvesOrNothing) {
  TempDir dir;
  WriteFile(dir / "file.pas", "");
  fs::create_directories(dir / "empty");
  // Apart from the empty text, the start is given back unchecked and unchanged: a missing
  // directory and a regular file come out as themselves, and a trailing slash is kept.
  const struct {
    std::string directory;
    std::string list;
  } cases[] = {
      {"", ""},
      {dir / "missing", dir / "missing"},
      {dir / "file.pas", dir / "file.pas"},
      {dir / "empty", dir / "empty"},
      {dir / "empty/", dir / "empty/"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetDirTree(c.directory), c.list) << c.directory;
}

TEST(GetDirTreeTest, linkCycles_endAndEnterEachDirectoryOnce) {
  TempDir dir;
  const std::string top = dir / "top";
  // Three directories exist, with two links that lead back into them and one that leads nowhere.
  // Paths cannot tell that Again and Sub are the same directory, so the test compares file
  // identities instead.
  fs::create_directories(top + "/Sub/Deep");
  fs::create_directory_symlink(top, top + "/Sub/Deep/Up");     // a cycle back to the start
  fs::create_directory_symlink(top + "/Sub", top + "/Again");  // a second way into Sub
  fs::create_directory_symlink(dir / "gone", top + "/Dangling");

  const std::vector<std::string> entries = Entries(GetDirTree(top));
  std::set<FileIdentity> identities;
  for (const std::string& entry : entries) {
    const auto identity = DirectoryIdentity(entry);
    // Also shows that the dangling link was not listed, for it has no directory to identify.
    ASSERT_TRUE(identity) << entry;
    EXPECT_TRUE(identities.insert(*identity).second) << "entered twice: " << entry;
  }
  EXPECT_EQ(entries.size(), 3u) << GetDirTree(top);  // top, Sub or Again, and Deep below it
  EXPECT_EQ(entries.front(), top);
  EXPECT_TRUE(IsDepthFirst(entries)) << GetDirTree(top);
}

class LibrariesTest : public BrowserFixture {};

// A comma separates libraries only where the text contains a ¤: "/home/me/My Lib, old" is one
// directory, while "A¤/a,/plain" has two items and the second is a bare path. Within an item the
// first ¤ ends the name, so "A¤/a¤b" gives "/a¤b". Quotes hold an item with blanks together and
// are not part of the result, and an index past the end gives an empty text.
TEST_F(LibrariesTest, libraryDirectory_isTheWholeTextWithoutSeparatorElseTheTextAfterIt) {
  const struct {
    const char* libraries;
    std::size_t k;
    const char* directory;
  } cases[] = {
      {"/home/me/My Lib, old", 0, "/home/me/My Lib, old"},
      {"/home/me/My Lib, old", 1, ""},
      {"A¤/a,B¤/b", 0, "/a"},
      {"A¤/a,B¤/b", 1, "/b"},
      {"A¤/a,B¤/b", 2, ""},
      {"\"My Lib¤/x y\",B¤/b", 0, "/x y"},
      {"A¤/a,/plain", 1, "/plain"},
      {"A¤/a¤b", 0, "/a¤b"},
      {"", 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LibraryDirectory(c.libraries, c.k), c.directory) << c.libraries << " item " << c.k;
  }
}

// A chain of browse nodes written one a line as "caption|Data|image", two blanks per depth; the
// node marked with a trailing "<" is the one returned.
OutlineNode* BuildNodes(OutlineTree& tree, const std::string& text) {
  std::vector<OutlineNode*> path;
  OutlineNode* marked = nullptr;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Skips blank lines, which also keeps the depth below from being computed from npos.
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    // Two blanks make one level, so four blanks before a caption give depth 2.
    const std::size_t depth = line.find_first_not_of(' ') / 2;
    std::istringstream fields(line.substr(depth * 2));
    std::string caption, data, image, mark;
    std::getline(fields, caption, '|');
    std::getline(fields, data, '|');
    std::getline(fields, image, '|');
    // Stays empty when a line ends after the image, so only a fourth field can mark the node.
    std::getline(fields, mark);
    // Cuts the path back to the ancestors of this line, leaving its parent last. After a root and
    // its child A, a second child B has depth 1, so A is dropped and B goes under the root. A line
    // may be at most one level deeper than the one before; a larger step would leave a null
    // parent.
    path.resize(depth);
    OutlineNode* node = tree.AddChild(depth ? path.back() : nullptr, caption, std::stoi(data));
    node->SetImageIndex(std::stoi(image));
    path.push_back(node);
    if (mark == "<") marked = node;
  }
  // Null when no line carries the mark, which the caller asserts against.
  return marked;
}

// The file name is the root's directory followed by the captions of the folders down to the node.
// In these trees -5 is a file, -8 a folder and -3 a local library.
TEST_F(LibrariesTest, nodeToFileName_joinsTheFoldersWithTheirRootsDirectory) {
  const std::string vclFile =
      "9. VCL Source|0|21\n"
      "  Forms.pas|-5|16|<\n";
  const std::string vclDeep =
      "9. VCL Source|0|21\n"
      "  Sub|-8|19\n"
      "    Deep|-8|20\n"
      "      Unit2.pas|-5|16|<\n";
  // With a single library its folders hang directly below the root, and no library node stands
  // between them.
  const std::string oneLibrary =
      "8. Local Libraries|0|16\n"
      "  Sub|-8|19\n"
      "    Unit2.pas|-5|16|<\n";
  // Library B supplies the directory and adds no caption of its own: "A¤/c/a,B¤/d/b" gives "/d/b",
  // then "/Sub/Unit2.pas".
  const std::string secondLibrary =
      "8. Local Libraries|0|16\n"
      "  A|-3|19\n"
      "  B|-3|20\n"
      "    Sub|-8|19\n"
      "      Unit2.pas|-5|16|<\n";
  const std::string fileOfSecondLibrary =
      "8. Local Libraries|0|16\n"
      "  A|-3|19\n"
      "  B|-3|20\n"
      "    Unit3.pas|-5|16|<\n";
  // The same tree as the first but with -4 on the root; the state of the root must not change the
  // name.
  const std::string rootNotYetExpanded =
      "9. VCL Source|-4|21\n"
      "  Forms.pas|-5|16|<\n";
  // The second case ends the root's directory in a slash, which must not be doubled in the result.
  const struct {
    const char* vcl;
    const char* libraries;
    const std::string& tree;
    const char* file;
  } cases[] = {
      {"/src", "", vclFile, "/src/Forms.pas"},
      {"/src/", "", vclFile, "/src/Forms.pas"},
      {"/src", "", vclDeep, "/src/Sub/Deep/Unit2.pas"},
      {"/src", "/c/lib", oneLibrary, "/c/lib/Sub/Unit2.pas"},
      {"/src", "/home/me/My Lib, old", oneLibrary, "/home/me/My Lib, old/Sub/Unit2.pas"},
      {"/src", "Mine¤/c/mine", oneLibrary, "/c/mine/Sub/Unit2.pas"},
      {"/src", "A¤/c/a,B¤/d/b", secondLibrary, "/d/b/Sub/Unit2.pas"},
      {"/src", "A¤/c/a,B¤/d/b", fileOfSecondLibrary, "/d/b/Unit3.pas"},
      {"/src", "", rootNotYetExpanded, "/src/Forms.pas"},
  };
  for (const auto& c : cases) {
    OutlineTree tree;
    const OutlineNode* node = BuildNodes(tree, c.tree);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(NodeToFileName(node, c.vcl, c.libraries), c.file)
        << c.tree << "with " << c.vcl << " and " << c.libraries;
  }
}

class LibrarySearchPathTest : public BrowserFixture {};

// The value "SearchPath" wins whenever both exist. The third and fourth cases write the two in
// opposite order, so the result cannot depend on which was stored last.
TEST_F(LibrarySearchPathTest, searchPathWinsOverSearchPathWithABlank) {
  const struct {
    std::vector<std::pair<std::string, std::string>> values;
    const char* path;
  } cases[] = {
      {{{"Search Path", "/a;/b"}}, "/a;/b"},
      {{{"SearchPath", "/new"}}, "/new"},
      {{{"Search Path", "/old"}, {"SearchPath", "/new"}}, "/new"},
      {{{"SearchPath", "/new"}, {"Search Path", "/old"}}, "/new"},
      {{{"Other", "/x"}}, ""},
  };
  for (const auto& c : cases) {
    // The registry store is kept in this file; without removing it a case would still see the
    // values of the one before.
    fs::remove(dir / "user.reg");
    SetLibraryValues(c.values);
    EXPECT_EQ(GetLibrarySearchPath(), c.path) << c.values.front().first;
  }
}

TEST_F(LibrarySearchPathTest, missingKey_givesEmptyAndIsNotCreated) {
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Borland\\Delphi\\4.0", true));
  }
  // The store's bytes are compared before and after, so a lookup that created the missing key
  // would be noticed even with an empty result.
  const std::string before = support::ReadFile(dir / "user.reg");
  EXPECT_EQ(GetLibrarySearchPath(), "");
  EXPECT_EQ(support::ReadFile(dir / "user.reg"), before);
  TRegistry reg;
  EXPECT_FALSE(reg.OpenKey(kLibraryKey, false));
}

class PackageFilesTest : public BrowserFixture {
 protected:
  void SetUp() override {
    BrowserFixture::SetUp();
    // The first entry, "none", is never created, so every search along the library path has to get
    // past a missing directory.
    SetLibraryValues({{"Search Path", dir / "none" + ";" + dir / "libpath"}});
  }
  // Each case starts with no package sources and no units anywhere; the current directory
  // stays, emptied.
  void RemoveSources() {
    for (const auto& entry : fs::directory_iterator(dir.path() / "cwd")) fs::remove_all(entry);
    for (const char* sub : {"x", "libpath"}) {
      fs::remove_all(dir.path() / sub);
      fs::create_directories(dir.path() / sub);
    }
  }
};

TEST_F(PackageFilesTest, findPackageSource_searchesHereThenBesideThePackageThenTheLibraryPath) {
  // The packages themselves are not on disk; only their names and directories matter. "ab" is the
  // beginning of "abc40", so the case with both sources shows that the whole name is matched.
  const LineList packages = {dir / "x/Lib/abc40.bpl", dir / "x/Lib/ab.bpl"};
  // The current directory's hit comes back as a bare name, the others with their directory. With
  // nothing found the bare name is returned as well, so the exists column tells the two apart.
  const struct {
    std::vector<std::string> files;
    int index;
    std::string source;
    bool exists;
  } cases[] = {
      {{"cwd/abc40.dpk", "x/Lib/abc40.dpk", "libpath/abc40.dpk"}, 0, "abc40.dpk", true},
      {{"x/Lib/abc40.dpk", "libpath/abc40.dpk"}, 0, dir / "x/Lib/abc40.dpk", true},
      {{"libpath/abc40.dpk"}, 0, dir / "libpath/abc40.dpk", true},
      {{"x/Lib/ABC40.DPK"}, 0, dir / "x/Lib/ABC40.DPK", true},
      {{}, 0, "abc40.dpk", false},
      {{"x/Lib/ab.dpk", "x/Lib/abc40.dpk"}, 1, dir / "x/Lib/ab.dpk", true},
      {{"x/Lib/abc40.dpk"}, 2, "dpk", false},  // no such package: a name that exists nowhere
  };
  for (const auto& c : cases) {
    RemoveSources();
    // RemoveSources has emptied x, so the package's directory is made again even for cases that
    // put no file in it.
    fs::create_directories(dir.path() / "x/Lib");
    for (const std::string& file : c.files) File(file);
    const std::string source = FindPackageSource(c.index, packages);
    EXPECT_EQ(source, c.source) << c.files.size() << " sources, package " << c.index;
    EXPECT_EQ(FileExists(source), c.exists) << source;
  }
}

TEST_F(PackageFilesTest,
       findContainsFile_triesTheNameThenThePackageSourcesDirectoryThenTheLibraryPath) {
  const LineList packages = {dir / "x/Lib/abc40.bpl"};
  // As with used units, .pas is tried along the whole list before .pp: libpath/Foo.pas wins over
  // x/Lib/foo.pp, which is taken only when no .pas exists. A unit found nowhere gives the bare
  // "Foo.pas".
  const struct {
    std::vector<std::string> files;
    std::string unit;
    bool exists;
  } cases[] = {
      {{"cwd/Foo.pas", "x/Lib/Foo.pas", "libpath/Foo.pas"}, "Foo.pas", true},
      {{"x/Lib/Foo.pas", "libpath/Foo.pas"}, dir / "x/Lib/Foo.pas", true},
      {{"libpath/foo.pas"}, dir / "libpath/foo.pas", true},
      {{"x/Lib/foo.pp", "libpath/Foo.pas"}, dir / "libpath/Foo.pas", true},
      {{"x/Lib/foo.pp"}, dir / "x/Lib/foo.pp", true},
      {{}, "Foo.pas", false},
  };
  for (const auto& c : cases) {
    RemoveSources();
    // The package source must exist in each case, because the directory searched second is the one
    // where it is found.
    File("x/Lib/abc40.dpk");
    for (const std::string& file : c.files) File(file);
    OutlineTree tree;
    // The unit finds its package through its parent node; Data 200000 leads to the first entry of
    // packages.
    OutlineNode* package = tree.AddChild(nullptr, "abc40", 200000);
    const OutlineNode* unit = tree.AddChild(package, "Foo", -6);
    const std::string file = FindContainsFile(unit, packages);
    EXPECT_EQ(file, c.unit) << c.files.size() << " files";
    EXPECT_EQ(FileExists(file), c.exists) << file;
  }
}

}  // namespace
}  // namespace veltrane
