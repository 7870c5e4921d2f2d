/*
 * Checks how file names are split, joined and looked up on disk. Splitting and joining are pure
 * text work, while the lookups run against a small tree that the fixture builds and makes the
 * current directory. A successful lookup returns the name as spelled on disk, which can differ in
 * letter case from the one asked for.
 */
#include "platform/FileNames.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "testing/Files.h"
#include "testing/TempDir.h"

namespace veltrane {
namespace {

using support::TempDir;
using support::WriteFile;

TEST(FileNamesTest, nameParts_splitAtTheLastSlash) {
  const struct {
    const char* name;
    const char* path;
    const char* file;
  } cases[] = {
      {"/usr/src/Forms.pas", "/usr/src/", "Forms.pas"},
      {"Forms.pas", "", "Forms.pas"},
      {"src/", "src/", ""},
      {"/", "/", ""},
      {"", "", ""},
      {"C:\\Lib\\abc40.bpl", "", "C:\\Lib\\abc40.bpl"},
  };
  // The path part keeps its slash, so path and file put together give back the name. A backslash
  // does not separate, so a Windows path is one file name.
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractFilePath(c.name), c.path) << c.name;
    EXPECT_EQ(ExtractFileName(c.name), c.file) << c.name;
  }
}

TEST(FileNamesTest, joinPath_putsOneSlashBetween) {
  EXPECT_EQ(JoinPath("/src", "Forms.pas"), "/src/Forms.pas");
  EXPECT_EQ(JoinPath("/src/", "Forms.pas"), "/src/Forms.pas");
  EXPECT_EQ(JoinPath(".", "Forms.pas"), "./Forms.pas");
  EXPECT_EQ(JoinPath("/src", "Sub/Unit2.pas"), "/src/Sub/Unit2.pas");
}

class FileSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir / "lib/sysutils.pp", "");
    WriteFile(dir / "lib/Classes.pas", "");
    WriteFile(dir / "vcl/classes.pas", "");
    WriteFile(dir / "vcl/Forms.pas", "");
    WriteFile(dir / "cwd/Unit1.pas", "");
    // A directory with a source file's name, which the lookups must pass over.
    std::filesystem::create_directories(dir / "vcl/Dir.pas");
    old_ = std::filesystem::current_path();
    // The current directory belongs to the whole process, hence the saved old_ that TearDown goes
    // back to. TearDown runs before dir is destroyed, so the tree is no longer in use as the
    // current directory by then.
    std::filesystem::current_path(dir.path() / "cwd");
  }
  void TearDown() override { std::filesystem::current_path(old_); }

  TempDir dir;
  std::filesystem::path old_;
};

TEST_F(FileSearchTest, fileExists_matchesLastComponentWithoutRegardToCase) {
  EXPECT_EQ(FindExistingFile(dir / "lib/SysUtils.PP"), dir / "lib/sysutils.pp");
  EXPECT_EQ(FindExistingFile(dir / "vcl/Forms.pas"), dir / "vcl/Forms.pas");
  EXPECT_EQ(FindExistingFile("UNIT1.pas"), "Unit1.pas");
  EXPECT_TRUE(FileExists("./unit1.PAS"));
  EXPECT_FALSE(FileExists(dir / "VCL/Forms.pas"));  // only the last component folds
  EXPECT_FALSE(FileExists(dir / "vcl/Dir.pas"));    // a directory is no file
  EXPECT_FALSE(FileExists(dir / "vcl/Missing.pas"));
  EXPECT_FALSE(FileExists(""));
}

TEST_F(FileSearchTest, fileSearch_takesTheFirstEntryThatHoldsTheFile) {
  const std::string lib = dir / "lib";
  const std::string vcl = dir / "vcl";
  const struct {
    std::string name;
    std::string list;
    std::string found;
  } cases[] = {
      {"Classes.pas", lib + ";" + vcl, lib + "/Classes.pas"},
      {"Classes.pas", vcl + "/;" + lib, vcl + "/classes.pas"},
      {"SysUtils.pp", ";;" + vcl + ";;" + lib + ";", lib + "/sysutils.pp"},
      {"Unit1.pas", lib + ";.", "Unit1.pas"},  // the name itself comes first
      {"unit1.pas", "", "Unit1.pas"},
      {"Dir.pas", vcl, ""},
      {"Missing.pas", ".;" + lib + ";" + vcl, ""},
      {vcl + "/FORMS.pas", lib, vcl + "/Forms.pas"},
  };
  // Empty entries between semicolons are skipped, and an entry ending in a slash gets no second
  // one. A name that already leads to a file is found without the list, so "Unit1.pas" comes back
  // bare and not as "./Unit1.pas".
  for (const auto& c : cases) {
    EXPECT_EQ(FileSearch(c.name, c.list), c.found) << c.name << " along " << c.list;
  }
}

}  // namespace
}  // namespace veltrane
