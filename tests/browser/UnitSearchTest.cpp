#include "browser/UnitSearch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

}  // namespace
}  // namespace veltrane
