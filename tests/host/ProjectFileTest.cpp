// The project's units from the uses clause of its project file, and the project in the window.
#include "host/ProjectFile.h"

#include "tests/host/HostFixture.h"

namespace veltrane::hosteditor {
namespace {

using ProjectFileTest = HostFixture;

// The units as text, one a line: file name relative to the test's directory, unit, form.
std::string UnitsText(const std::vector<ProjectUnit>& units, const std::string& base) {
  // Only base is cut off, so a path keeps its slash: base + "/Main.pas" becomes "/Main.pas". A
  // unit without a form leaves a space before the line's end, as in "/P.dpr P \n".
  std::string text;
  for (const ProjectUnit& unit : units) {
    std::string file = unit.fileName;
    if (file.starts_with(base)) file = file.substr(base.size());
    text += file + " " + unit.unitName + " " + unit.formName + "\n";
  }
  return text;
}

TEST_F(ProjectFileTest, theProjectFileThenTheUnitsOfItsUsesClauseThatItHolds) {
  // Empty files are enough: the reader needs their names, not their text. Forms has no file here
  // and no in clause, so it is missing from the expected units.
  for (const char* unit : {"Main.pas", "sub/Data.pas", "Tools.pp", "lower/mixed.pas"})
    support::WriteFile(dir / unit, "");
  struct Case {
    const char* what;
    const char* source;
    const char* units;
  };
  // The cases also settle how names meet the disk: a backslash separates directories,
  // 'lower/MIXED.PAS' finds lower/mixed.pas, a plain Tools finds Tools.pp, and a doubled quote
  // stands for one. System.Tools does not match Tools.pp, and a uses after begin opens no clause.
  const Case cases[] = {
      {"in names and forms",
       "program P;\nuses\n  Forms,\n  Main in 'Main.pas' {FormMain},\n"
       "  Data in 'sub\\Data.pas' {DataModule: TDataModule},\n  Tools;\n{$R *.res}\nbegin\nend.\n",
       "/P.dpr P \n/Main.pas Main FormMain\n/sub/Data.pas Data DataModule\n/Tools.pp Tools \n"},
      {"comments anywhere, directives and prose name no form",
       "program P; // uses Fake;\n(* uses Other; *)\nuses {$IFDEF UNIX}cthreads,{$ENDIF}\n"
       "  Main { you can add units after this },\n  Mixed in 'lower/MIXED.PAS' (* Form *);\n"
       "begin end.",
       "/P.dpr P \n/Main.pas Main \n/lower/mixed.pas Mixed \n"},
      {"a missing in file is still the project's",
       "library P;\nuses Gone in 'Gone.pas' {FormGone}, Main;\nbegin end.\n",
       "/P.dpr P \n/Gone.pas Gone FormGone\n/Main.pas Main \n"},
      {"quotes, dotted names, a clause cut short",
       "program P;\nuses Main in 'Ma''in.pas', System.Tools, Broken in ;\nbegin end.",
       "/P.dpr P \n/Ma'in.pas Main \n"},
      {"no uses clause", "program P;\nbegin\n  uses := 1;\nend.\n", "/P.dpr P \n"},
  };
  for (const Case& c : cases) {
    // P.dpr is not on disk: its text comes in as the second argument, and the path gives the first
    // entry and the directory that the units are looked up in.
    const std::vector<ProjectUnit> units = ReadProjectUnits(dir / "P.dpr", c.source);
    EXPECT_EQ(UnitsText(units, dir.path().string()), c.units) << c.what;
  }
}

TEST_F(ProjectFileTest, openingAProjectMakesItsDirectoryCurrentAndListsItsUnits) {
  support::WriteFile(dir / "proj/Main.pas", "unit Main;\n");
  support::WriteFile(dir / "proj/Demo.lpr",
                     "program Demo;\nuses Forms, Main in 'Main.pas' {FormMain};\nbegin end.\n");
  const Status opened = window->OpenProject(dir / "proj/Demo.lpr");
  ASSERT_TRUE(opened) << opened.error().message;
  EXPECT_EQ(std::filesystem::current_path(), dir.path() / "proj");
  EXPECT_EQ(services->GetProjectName(), dir / "proj/Demo.lpr");
  EXPECT_EQ(services->GetCurrentFile(), dir / "proj/Demo.lpr");

  std::vector<std::string> calls;
  // Passed through as an untyped pointer; the "7 " at the start of each recorded call shows that
  // the callback got this very address back.
  int param = 7;
  auto record = [&](void* p, const std::string& file, const std::string& unit,
                    const std::string& form) {
    calls.push_back(std::to_string(*static_cast<int*>(p)) + " " + file + " " + unit + " " + form);
    // True asks for the next unit; the second enumeration below wraps record and returns false
    // instead.
    return true;
  };
  EXPECT_TRUE(services->EnumProjectUnits(record, &param));
  EXPECT_EQ(calls, (std::vector<std::string>{"7 " + (dir / "proj/Demo.lpr") + " Demo ",
                                             "7 " + (dir / "proj/Main.pas") + " Main FormMain"}));
  // Index 0 is the project file itself, so Main is 1. An index past the end or below zero gives an
  // empty name.
  EXPECT_EQ(services->GetUnitName(1), dir / "proj/Main.pas");
  EXPECT_EQ(services->GetUnitName(2), "");
  EXPECT_EQ(services->GetUnitName(-1), "");
  calls.clear();
  // Returning false ends the enumeration after the first of the two units, and EnumProjectUnits
  // passes that false on.
  EXPECT_FALSE(services->EnumProjectUnits(
      [&](void* p, const std::string& f, const std::string& u, const std::string& m) {
        record(p, f, u, m);
        return false;
      },
      &param));
  EXPECT_EQ(calls.size(), 1u);

  // Saving the project file reads its units again.
  SourceEditor* project = window->EditorOf(dir / "proj/Demo.lpr");
  // The new clause has neither an in part nor a form comment, so Main is now found by its name
  // beside the project file and its form becomes empty.
  project->ReplaceBytes(0, project->Length(), "program Demo;\nuses Main;\nbegin end.\n");
  ASSERT_TRUE(window->Save(project));
  EXPECT_EQ(window->ProjectUnits().back(), (ProjectUnit{dir / "proj/Main.pas", "Main", ""}));
}

}  // namespace
}  // namespace veltrane::hosteditor
