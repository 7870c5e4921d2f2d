/*
 * Drives the real TVeltraneOptions form against registry text files in a temporary directory and a
 * scripted toolkit, and checks what loading, saving and clicking do to the settings. The usual
 * path is: write registry text, construct the form (which loads), act on its controls, then
 * compare either the live state or the file left on disk. The live state is partly global
 * (vclPath, localLibPath, compareOption and the VeltraneOptions pointer), so the fixture clears it
 * after each test, and tests that load twice destroy the first form before loading again. Load
 * results are compared as one block of NAME=VALUE text, so the order of names is part of the
 * expectation.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/Registry.h"
#include "platform/ScriptedToolkit.h"
#include "settings/FVeltraneOptions.h"
#include "settings/LiveSettingsText.h"
#include "testing/Files.h"
#include "testing/InstalledToolkit.h"
#include "testing/TempDir.h"

namespace veltrane {
namespace {

using support::ReadFile;
using support::TempDir;
using support::WriteFile;

// The doubled backslashes are C++ escapes only: key lines hold single backslashes on disk, whereas
// string values have theirs doubled in the file as well.
constexpr const char* kKeyLine = "[HKEY_CURRENT_USER\\Software\\Veltrane]";

// Gives the name of the first checked button in the group, or "none", so a group with nothing
// selected still shows up in the text. The pointer refers to the button's own Name and lasts only
// as long as the form does; StateText copies it into a string at once.
const char* CheckedName(std::initializer_list<const TRadioButton*> group) {
  for (const TRadioButton* rb : group) {
    if (rb->Checked()) return rb->Name.c_str();
  }
  return "none";
}

// Everything loading sets, as NAME=VALUE lines: the seventeen settings as the consumers read
// them, then the controls that show them and the boxes the user saw.
std::string StateText(const ScriptedToolkit& toolkit) {
  TVeltraneOptions& o = *VeltraneOptions;
  std::string rows;
  // A row is written as caption, then each sub-item after a bar, so an empty caption stays
  // visible: the stored text "¤/lib" gives "[|/lib]".
  for (const TListItem& row : o.LVLocalLibs.Items) {
    rows += "[" + row.Caption;
    for (const std::string& sub : row.SubItems) rows += "|" + sub;
    rows += "]";
  }
  // Boxes are included so that an unexpected message fails a load case even when all its values
  // are right.
  std::string boxes;
  for (const std::string& line : toolkit.Lines()) boxes += "[" + line + "]";
  // LiveSettingsText ends with a newline, so RBExpand starts its own line. The names and their
  // order from here on must match the tail of kDefaultState, because the two texts are compared
  // whole.
  return LiveSettingsText() + "RBExpand=" + (o.RBExpand.Checked() ? "1" : "0") +
         "\nVCLChoice=" + CheckedName({&o.RBNone, &o.RBStandard, &o.RBStandardD4, &o.RBCustom}) +
         "\nEDPath=" + (o.EDPath.Enabled ? "enabled " : "disabled ") + o.EDPath.Text() +
         "\nCandidates=" + o.RBStandard.Caption + " | " + o.RBStandardD4.Caption +
         "\nRows=" + rows + "\nReParse=" +
         CheckedName({&o.RBParseAlways, &o.RBParse8000, &o.RBParse4000, &o.RBParse2000,
                      &o.RBCompareAlways}) +
         "\nBoxes=" + boxes + "\n";
}

// The state after loading with nothing stored, in the order StateText prints it: seventeen
// settings first, then the controls. It is a vector and not a map because that order matters. The
// blank after "disabled" belongs to the value, as StateText puts it before the edit text, which is
// empty here.
const std::vector<std::pair<std::string, std::string>> kDefaultState = {
    {"CBIgnoreForwards", "0"},
    {"CBIgnoreEZInheritance", "0"},
    {"CBSortTheNodes", "0"},
    {"RBWarpToCode", "0"},
    {"CBHideMethodKind", "1"},
    {"CBHideClassParameters", "0"},
    {"CBHeight", "0"},
    {"CBIncludeRecordsInClassTree", "0"},
    {"CBShowScope", "0"},
    {"CBShowMethodsUnder", "1"},
    {"VCLPath", "C:\\Program Files\\Borland\\Delphi 3\\Source"},
    {"LocalLibPath", ""},
    {"CompareOption", "2"},
    {"CBDefaultEntry", "0"},
    {"CBRememberDrills", "0"},
    {"ToolBar", "1"},
    {"EDShortCut", "CTRL+W"},
    {"RBExpand", "1"},
    {"VCLChoice", "RBStandard"},
    {"EDPath", "disabled "},
    {"Candidates",
     "C:\\Program Files\\Borland\\Delphi 3\\Source | C:\\Program Files\\Borland\\Delphi "
     "4\\Sources"},
    {"Rows", ""},
    {"ReParse", "RBParse4000"},
    {"Boxes", ""},
};

// Builds the expected text from the defaults, replacing the values named in changes. Only names
// from kDefaultState are looked up, so a misspelt name in changes is ignored and the default stays
// expected. An entry such as {"CompareOption", "0"} usually needs a matching "ReParse" entry,
// since both show the same setting.
std::string ExpectedState(const std::map<std::string, std::string>& changes) {
  std::string text;
  for (const auto& [name, value] : kDefaultState) {
    const auto changed = changes.find(name);
    text += name + "=" + (changed == changes.end() ? value : changed->second) + "\n";
  }
  return text;
}

// Gives each test its own registry files and toolkit. Neither registry file is created here, so a
// test that writes nothing starts with no stored keys.
class VeltraneOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRegistryStore(HKEY_CURRENT_USER, user);
    SetRegistryStore(HKEY_LOCAL_MACHINE, machine, false);
  }
  void TearDown() override {
    // The form goes first, while the toolkit and the registry files it works with are still in
    // place; the globals it leaves behind are cleared next. Some tests have already done both
    // steps themselves, so both must tolerate being repeated.
    VeltraneOptions.reset();
    FinalizeFVeltraneOptions();
    ResetRegistryStores();
  }

  // The user's key holding these value lines.
  void StoreValues(const std::string& lines) {
    // Replaces the whole file, so values from an earlier call are gone. The lines are raw registry
    // text: the caller escapes quotes and backslashes and ends each line with a newline.
    WriteFile(user, std::string("REGEDIT4\n\n") + kKeyLine + "\n" + lines);
  }
  // Constructing the form is what loads the settings. If a form already exists, the new one is
  // built before the assignment destroys the old one, so reset VeltraneOptions first when loading
  // again.
  void Load() { VeltraneOptions = std::make_unique<TVeltraneOptions>(); }

  // The order of these members matters: the two paths are built from dir, and installed refers to
  // toolkit. Destruction runs in reverse, so installed goes before the toolkit it uses.
  TempDir dir;
  std::string user = dir / "user.reg";
  std::string machine = dir / "machine.reg";
  ScriptedToolkit toolkit;
  support::InstalledToolkit installed{toolkit};
};

TEST_F(VeltraneOptionsTest, load_givesStoredValuesOrDefaults) {
  // Gives a root directory for 4.0 only, so the other candidate keeps its built-in default path.
  const std::string kD4Host =
      "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Borland\\Delphi\\4.0]\n\"RootDir\"=\"/opt/d4\"\n";
  // An empty string means the file is not written at all, while values of "\n" create the key with
  // nothing in it. The numeric cases pin the edges: a CBShowScope of 5 counts as on; a
  // CompareOption of 7 or -1 becomes 0, although an absent one becomes 2; a CBDefaultEntry of 10
  // is kept, but 11 and -1 fall back to 0. Library entries split at their first separator, so
  // "a¤/b¤c" is the row "a" with directory "/b¤c".
  const struct {
    const char* name;
    std::string machine;  // the host's keys, or none
    std::string values;   // the user's key, or no key at all
    std::map<std::string, std::string> changes;
  } cases[] = {
      {"no key", "", "", {}},
      {"empty key", "", "\n", {}},
      {"every Bool away from its default",
       "",
       "\"CBIgnoreForwards\"=dword:00000001\n\"CBIgnoreEZInheritance\"=dword:00000001\n"
       "\"CBSortTheNodes\"=dword:00000001\n\"RBWarpToCode\"=dword:00000001\n"
       "\"CBHideMethodKind\"=dword:00000000\n\"CBHideClassParameters\"=dword:00000001\n"
       "\"CBHeight\"=dword:00000001\n\"CBIncludeRecordsInClassTree\"=dword:00000001\n"
       "\"CBShowScope\"=dword:00000005\n\"CBShowMethodsUnder\"=dword:00000000\n"
       "\"CBRememberDrills\"=dword:00000001\n\"ToolBar\"=dword:00000000\n",
       {{"CBIgnoreForwards", "1"},
        {"CBIgnoreEZInheritance", "1"},
        {"CBSortTheNodes", "1"},
        {"RBWarpToCode", "1"},
        {"RBExpand", "0"},
        {"CBHideMethodKind", "0"},
        {"CBHideClassParameters", "1"},
        {"CBHeight", "1"},
        {"CBIncludeRecordsInClassTree", "1"},
        {"CBShowScope", "1"},
        {"CBShowMethodsUnder", "0"},
        {"CBRememberDrills", "1"},
        {"ToolBar", "0"}}},
      {"values of another type count as absent",
       "",
       "\"CBShowScope\"=\"1\"\n\"CBHideMethodKind\"=hex:00\n\"VCLPath\"=dword:00000001\n"
       "\"CompareOption\"=\"3\"\n\"EDShortCut\"=dword:00000057\n",
       {}},
      {"host root directories make the candidates",
       "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Borland\\Delphi\\3.0]\n"
       "\"RootDir\"=\"/opt/d3\"\n\n[HKEY_LOCAL_MACHINE\\Software\\Borland\\Delphi\\4.0]\n"
       "\"RootDir\"=\"/opt/d4\"\n",
       "",
       {{"VCLPath", "/opt/d3/Source"}, {"Candidates", "/opt/d3/Source | /opt/d4/Sources"}}},
      {"a host root directory of another type is absent",
       "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Borland\\Delphi\\3.0]\n"
       "\"RootDir\"=dword:00000001\n",
       "",
       {}},
      {"VCL path matching a candidate in another letter case",
       kD4Host,
       "\"VCLPath\"=\"/OPT/D4/sources\"\n",
       {{"VCLPath", "/opt/d4/Sources"},
        {"VCLChoice", "RBStandardD4"},
        {"Candidates", "C:\\Program Files\\Borland\\Delphi 3\\Source | /opt/d4/Sources"}}},
      {"stored empty VCL path",
       "",
       "\"VCLPath\"=\"\"\n",
       {{"VCLPath", ""}, {"VCLChoice", "RBNone"}}},
      {"custom VCL path with a trailing slash",
       "",
       "\"VCLPath\"=\"/opt/src/\"\n",
       {{"VCLPath", "/opt/src/"}, {"VCLChoice", "RBCustom"}, {"EDPath", "enabled /opt/src/"}}},
      {"two libraries",
       "",
       "\"LocalLibPath\"=\"\\\"Old Stuff¤/old src\\\",Mine¤/lib\"\n",
       {{"LocalLibPath", "\"Old Stuff¤/old src\",Mine¤/lib"},
        {"Rows", "[Old Stuff|/old src][Mine|/lib]"}}},
      {"legacy library path without the separator",
       "",
       "\"LocalLibPath\"=\"/lib\"\n",
       {{"LocalLibPath", "/lib"}, {"Rows", "[LocalLibs|/lib]"}}},
      {"legacy library path holding a blank is one directory",
       "",
       "\"LocalLibPath\"=\"/home/me/My Libs\"\n",
       {{"LocalLibPath", "/home/me/My Libs"}, {"Rows", "[LocalLibs|/home/me/My Libs]"}}},
      {"legacy library path holding a comma is one directory",
       "",
       "\"LocalLibPath\"=\"/a,b\"\n",
       {{"LocalLibPath", "/a,b"}, {"Rows", "[LocalLibs|/a,b]"}}},
      {"entry beginning with the separator, directory holding it",
       "",
       "\"LocalLibPath\"=\"¤/lib,a¤/b¤c\"\n",
       {{"LocalLibPath", "¤/lib,a¤/b¤c"}, {"Rows", "[|/lib][a|/b¤c]"}}},
      {"CompareOption 7",
       "",
       "\"CompareOption\"=dword:00000007\n",
       {{"CompareOption", "0"}, {"ReParse", "RBParseAlways"}}},
      {"CompareOption -1",
       "",
       "\"CompareOption\"=dword:ffffffff\n",
       {{"CompareOption", "0"}, {"ReParse", "RBParseAlways"}}},
      {"CompareOption 1",
       "",
       "\"CompareOption\"=dword:00000001\n",
       {{"CompareOption", "1"}, {"ReParse", "RBParse8000"}}},
      {"CompareOption 4",
       "",
       "\"CompareOption\"=dword:00000004\n",
       {{"CompareOption", "4"}, {"ReParse", "RBCompareAlways"}}},
      {"CBDefaultEntry 10", "", "\"CBDefaultEntry\"=dword:0000000a\n", {{"CBDefaultEntry", "10"}}},
      {"CBDefaultEntry 11 is no entry", "", "\"CBDefaultEntry\"=dword:0000000b\n", {}},
      {"CBDefaultEntry -1 is no entry", "", "\"CBDefaultEntry\"=dword:ffffffff\n", {}},
      {"shortcut text is not checked at load",
       "",
       "\"EDShortCut\"=\"no such key\"\n",
       {{"EDShortCut", "no such key"}}},
  };
  // The path globals and compareOption are not cleared between cases, so a case expecting defaults
  // also proves that loading overwrites what the previous case left.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files are removed so that no case sees another's keys. Removing a file that does not
    // exist is not an error.
    std::filesystem::remove(user);
    std::filesystem::remove(machine);
    if (!c.machine.empty()) WriteFile(machine, c.machine);
    if (!c.values.empty()) StoreValues(c.values);
    // Drops messages recorded by earlier cases, which would otherwise appear under Boxes.
    toolkit.TakeLines();
    Load();
    EXPECT_EQ(StateText(toolkit), ExpectedState(c.changes));
    VeltraneOptions.reset();
  }
}

TEST_F(VeltraneOptionsTest, loadWithoutKey_createsItEmptyAndStoresNothingElse) {
  Load();
  // The exact comparison shows that defaults are applied in memory only; they reach the file when
  // SaveSettings runs.
  EXPECT_EQ(ReadFile(user), std::string("REGEDIT4\n\n") + kKeyLine + "\n");
}

// Compares the file as exact text, which fixes the order of the values, dword for numbers and
// Bools, and quoted strings with doubled backslashes. An empty LocalLibPath is written as an empty
// string and not left out.
TEST_F(VeltraneOptionsTest, save_writesEveryValueInTableOrderWithItsType) {
  Load();
  ASSERT_TRUE(VeltraneOptions->SaveSettings());
  EXPECT_EQ(ReadFile(user),
            std::string("REGEDIT4\n\n") + kKeyLine +
                "\n"
                "\"CBIgnoreForwards\"=dword:00000000\n"
                "\"CBIgnoreEZInheritance\"=dword:00000000\n"
                "\"CBSortTheNodes\"=dword:00000000\n"
                "\"RBWarpToCode\"=dword:00000000\n"
                "\"CBHideMethodKind\"=dword:00000001\n"
                "\"CBHideClassParameters\"=dword:00000000\n"
                "\"CBHeight\"=dword:00000000\n"
                "\"CBIncludeRecordsInClassTree\"=dword:00000000\n"
                "\"CBShowScope\"=dword:00000000\n"
                "\"CBShowMethodsUnder\"=dword:00000001\n"
                "\"VCLPath\"=\"C:\\\\Program Files\\\\Borland\\\\Delphi 3\\\\Source\"\n"
                "\"LocalLibPath\"=\"\"\n"
                "\"CompareOption\"=dword:00000002\n"
                "\"CBDefaultEntry\"=dword:00000000\n"
                "\"CBRememberDrills\"=dword:00000000\n"
                "\"ToolBar\"=dword:00000001\n"
                "\"EDShortCut\"=\"CTRL+W\"\n");
}

TEST_F(VeltraneOptionsTest, saveThenLoad_givesBackAllSeventeenValues) {
  Load();
  TVeltraneOptions& o = *VeltraneOptions;
  // BoolHolder gives null for settings that are not Bool, and these are set by hand below. One
  // click moves each Bool away from its default, so a value that failed to be saved would come
  // back as the default and be noticed.
  for (const SettingEntry& setting : kSettings) {
    if (TButtonControl* holder = o.BoolHolder(setting.id)) holder->Click();
  }
  // Must come before the text is set: this choice enables EDPath, and text put into it while
  // disabled does not become vclPath.
  o.RBCustom.Click();
  o.EDPath.SetText("/usr/share/fpcsrc/3.2.2/");
  // The rows are changed without calling LVToLLString, so the save itself has to turn them into
  // text. The names and directories include a blank and a quote to exercise the quoting.
  o.LVLocalLibs.Items = {{"My Lib", {"/home/me/lib src"}}, {"Quote\"d", {"/q"}}};
  o.RBCompareAlways.Click();
  o.CBDefaultEntry.ItemIndex = 9;
  o.EDShortCut.SetText("Shift+Ctrl+F5");
  ASSERT_TRUE(o.SaveSettings());
  const std::string saved = LiveSettingsText();

  // Wipes the live state so that the values compared below can only come from the file.
  // compareOption is set by hand to 0, which differs from the saved 4.
  VeltraneOptions.reset();
  FinalizeFVeltraneOptions();
  compareOption = 0;
  Load();
  EXPECT_EQ(LiveSettingsText(), saved);
  // Equality after reloading would also hold if both sides were wrong in the same way, so the text
  // is pinned here too. The path has lost its trailing slash, and the quote in the row name is
  // doubled inside its quoted entry.
  EXPECT_EQ(saved,
            "CBIgnoreForwards=1\nCBIgnoreEZInheritance=1\nCBSortTheNodes=1\nRBWarpToCode=1\n"
            "CBHideMethodKind=0\nCBHideClassParameters=1\nCBHeight=1\n"
            "CBIncludeRecordsInClassTree=1\nCBShowScope=1\nCBShowMethodsUnder=0\n"
            "VCLPath=/usr/share/fpcsrc/3.2.2\n"
            "LocalLibPath=\"My Lib¤/home/me/lib src\",\"Quote\"\"d¤/q\"\n"
            "CompareOption=4\nCBDefaultEntry=9\nCBRememberDrills=1\nToolBar=0\n"
            "EDShortCut=Shift+Ctrl+F5\n");
  const std::vector<TListItem> rows = {{"My Lib", {"/home/me/lib src"}}, {"Quote\"d", {"/q"}}};
  EXPECT_EQ(VeltraneOptions->LVLocalLibs.Items, rows);
}

TEST_F(VeltraneOptionsTest, saveAfterLoad_storesNormalisedValues) {
  // Written once, because only the user's values differ between the cases.
  WriteFile(machine,
            "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Borland\\Delphi\\4.0]\n"
            "\"RootDir\"=\"/opt/d4\"\n");
  const struct {
    std::string stored;
    const char* name;
    std::string saved;
  } cases[] = {
      {"\"LocalLibPath\"=\"/lib\"\n", "LocalLibPath", "LocalLibs¤/lib"},
      {"\"LocalLibPath\"=\"/home/me/My Libs\"\n", "LocalLibPath", "\"LocalLibs¤/home/me/My Libs\""},
      {"\"LocalLibPath\"=\"\"\n", "LocalLibPath", ""},
      {"\"VCLPath\"=\"/OPT/D4/SOURCES\"\n", "VCLPath", "/opt/d4/Sources"},
      {"\"CompareOption\"=dword:00000007\n", "CompareOption", "0"},
  };
  // Loads a value in an old or loose form, saves without touching a control and checks what is now
  // stored. For example "/lib" has no separator, so it loads as the row LocalLibs with directory
  // /lib and is saved as "LocalLibs¤/lib"; a blank in the directory adds quotes around the entry.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    StoreValues(c.stored);
    Load();
    ASSERT_TRUE(VeltraneOptions->SaveSettings());
    VeltraneOptions.reset();
    // Reads the stored value back through the registry, since the live text would not show whether
    // the file was updated.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Veltrane", false));
    const auto text = reg.ReadString(c.name);
    const auto number = reg.ReadInteger(c.name);
    // A stored empty string still counts as text and matches "". If the value were missing under
    // both types the result would be "-99", which no case expects.
    EXPECT_EQ(text ? *text : std::to_string(number.value_or(-99)), c.saved);
  }
}

TEST_F(VeltraneOptionsTest, unparseableStore_loadTellsTheUserAndGoesOnWithDefaults) {
  // The key line, third in the file, lacks its closing bracket, which makes the whole store
  // unreadable.
  const std::string broken =
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Veltrane\n\"CBShowScope\"=dword:1\n";
  WriteFile(user, broken);
  Load();
  // The doubled backslash is deliberate: the toolkit's recorded line shows the line break in the
  // message as a backslash followed by n.
  const std::string why = "\\n" + user + ", line 3: a key line without its closing \"]\"";
  EXPECT_EQ(StateText(toolkit),
            ExpectedState(
                {{"Boxes", "[message: Registry Access Failed : Software\\Veltrane" + why + "]"}}));
  // Loading must not create the key here as it does for an absent one, or the user's unreadable
  // file would be overwritten.
  EXPECT_EQ(ReadFile(user), broken);

  // Clears the message from loading so that the comparison below sees only the one from saving.
  // The two messages are worded differently and are matched exactly.
  toolkit.TakeLines();
  VeltraneOptions->CBShowScope.Click();
  EXPECT_FALSE(VeltraneOptions->SaveSettings());
  EXPECT_EQ(toolkit.Lines(),
            std::vector<std::string>{"message: Registry Access Fail : Software\\Veltrane" + why});
  EXPECT_EQ(ReadFile(user), broken);
  EXPECT_TRUE(VeltraneOptions->CBShowScope.Checked());  // the live change stays
}

TEST_F(VeltraneOptionsTest, vclPathChoices_actOnVclPathAtOnce) {
  Load();
  TVeltraneOptions& o = *VeltraneOptions;
  o.RBCustom.Click();
  EXPECT_TRUE(o.EDPath.Enabled);
  EXPECT_EQ(o.EDPath.Color, clWindow);
  // Nothing has been typed yet, so the custom choice gives an empty path, the same value as
  // RBNone.
  EXPECT_EQ(vclPath, "");
  o.EDPath.SetText("/src/");
  // Typing drops one trailing slash from vclPath, while EDPath keeps the text as typed.
  EXPECT_EQ(vclPath, "/src");
  o.RBNone.Click();
  EXPECT_EQ(vclPath, "");
  EXPECT_FALSE(o.EDPath.Enabled);
  EXPECT_EQ(o.EDPath.Color, clBtnFace);
  EXPECT_EQ(o.EDPath.Text(), "/src/");
  o.RBCustom.Click();
  // Choosing RBCustom copies the kept text unchanged, so the slash that was dropped while typing
  // is back. Loading a custom path keeps its slash in the same way.
  EXPECT_EQ(vclPath, "/src/");
  o.EDPath.SetText("/other");
  o.RBCustom.Click();  // already selected: nothing happens
  EXPECT_EQ(vclPath, "/other");
  o.RBStandardD4.Click();
  EXPECT_EQ(vclPath, "C:\\Program Files\\Borland\\Delphi 4\\Sources");
  o.EDPath.SetText("/ignored/");  // disabled: only a trailing slash of vclPath would go
  EXPECT_EQ(vclPath, "C:\\Program Files\\Borland\\Delphi 4\\Sources");
  o.RBStandard.Click();
  EXPECT_EQ(vclPath, "C:\\Program Files\\Borland\\Delphi 3\\Source");
  // The root directory keeps its "/": without it the path would mean no VCL source.
  o.RBCustom.Click();
  o.EDPath.SetText("/");
  EXPECT_EQ(vclPath, "/");
  // One slash is removed and the remaining one is the root, so it stays.
  o.EDPath.SetText("//");
  EXPECT_EQ(vclPath, "/");
}

TEST_F(VeltraneOptionsTest, reparseChoices_setCompareOptionAtOnce) {
  Load();
  TVeltraneOptions& o = *VeltraneOptions;
  // The sequence starts away from the loaded value 2 and never repeats a value in a row, so each
  // click has to change compareOption to pass. RBParse4000, the default, comes last for that
  // reason.
  const std::pair<TRadioButton*, int> choices[] = {{&o.RBParse2000, 3},
                                                   {&o.RBParseAlways, 0},
                                                   {&o.RBParse8000, 1},
                                                   {&o.RBCompareAlways, 4},
                                                   {&o.RBParse4000, 2}};
  for (const auto& [button, value] : choices) {
    button->Click();
    EXPECT_EQ(compareOption, value) << button->Name;
  }
}

TEST_F(VeltraneOptionsTest, localLibRows_turnIntoTextAndBack) {
  Load();
  TVeltraneOptions& o = *VeltraneOptions;
  // Covers a name with a blank, a plain row, a row of empty strings and a row with no sub-item at
  // all.
  o.LVLocalLibs.Items = {{"My Lib", {"/a b"}}, {"x", {"/y"}}, {"", {""}}, {"NoDir", {}}};
  o.LVToLLString();
  EXPECT_EQ(localLibPath, "\"My Lib¤/a b\",x¤/y,¤,NoDir¤");
  o.LLStringToLV();
  // The round trip is not exact for NoDir: its text "NoDir¤" has an empty directory part, so it
  // returns with one empty sub-item where it had none.
  const std::vector<TListItem> rows = {
      {"My Lib", {"/a b"}}, {"x", {"/y"}}, {"", {""}}, {"NoDir", {""}}};
  EXPECT_EQ(o.LVLocalLibs.Items, rows);
  // No rows and one empty row must stay distinct: the first becomes an empty string and back to no
  // rows, the second becomes a lone separator.
  o.LVLocalLibs.Items.clear();
  o.LVToLLString();
  EXPECT_EQ(localLibPath, "");
  o.LLStringToLV();
  EXPECT_TRUE(o.LVLocalLibs.Items.empty());
}

TEST_F(VeltraneOptionsTest, parser_asksTheInstanceWhichAnswersLiveFromItsCheckBoxes) {
  // One stored value differs from its default, so answers taken from the defaults alone would
  // fail.
  StoreValues("\"CBSortTheNodes\"=dword:00000001\n");
  Load();
  TVeltraneOptions& o = *VeltraneOptions;
  // Questions go through the ParserSettings base, as a parser would ask them, while the clicks go
  // to the form's own boxes.
  const ParserSettings& settings = o;
  const std::pair<ParserOption, TCheckBox*> holders[] = {
      {ParserOption::CBIgnoreForwards, &o.CBIgnoreForwards},
      {ParserOption::CBIgnoreEZInheritance, &o.CBIgnoreEZInheritance},
      {ParserOption::CBSortTheNodes, &o.CBSortTheNode},
      {ParserOption::CBHideMethodKind, &o.CBHideMethodKind},
      {ParserOption::CBHideClassParameters, &o.CBHideClassParameters},
      {ParserOption::CBIncludeRecordsInClassTree, &o.CBIncludeRecordsInClassTree},
      {ParserOption::CBShowScope, &o.CBShowScope},
      {ParserOption::CBShowMethodsUnder, &o.CBShowMethodsUnder}};
  // Fails when a parser option is added without a row in the table above.
  ASSERT_EQ(std::size(holders), static_cast<std::size_t>(kParserOptionCount));
  for (const auto& [option, box] : holders) {
    const bool stored = option == ParserOption::CBSortTheNodes || DefaultParserOption(option);
    EXPECT_EQ(settings.IsOn(option), stored) << ParserOptionName(option);
    box->Click();
    EXPECT_EQ(settings.IsOn(option), !stored) << ParserOptionName(option);
    // Checks that the click changed no other answer. The comparison is with each box's present
    // state because boxes earlier in the table have already been flipped.
    for (const auto& [other, otherBox] : holders) {
      if (other != option) {
        EXPECT_EQ(settings.IsOn(other), otherBox->Checked()) << ParserOptionName(other);
      }
    }
  }
}

TEST_F(VeltraneOptionsTest, formCreate_showsFirstPageAndKeepsHintsUpWhileItExists) {
  // Set before loading, since the form takes over the value when it is created; 2500 differs from
  // the form's 10000, so both the change and the restoration can be seen.
  toolkit.hintHidePause = 2500;
  Load();
  EXPECT_EQ(VeltraneOptions->PageControl.ActivePageIndex, 0);
  EXPECT_EQ(toolkit.hintHidePause, 10000);
  VeltraneOptions.reset();
  EXPECT_EQ(toolkit.hintHidePause, 2500);
}

TEST_F(VeltraneOptionsTest, finalization_clearsThePathGlobals) {
  // Gives localLibPath some content, so that finding it empty below means it was cleared.
  StoreValues("\"LocalLibPath\"=\"a¤/b\"\n");
  Load();
  VeltraneOptions.reset();
  // The path globals outlive the form; destroying it does not clear them, which is why
  // finalization is a separate step.
  EXPECT_EQ(vclPath, "C:\\Program Files\\Borland\\Delphi 3\\Source");
  FinalizeFVeltraneOptions();
  EXPECT_EQ(vclPath, "");
  EXPECT_EQ(localLibPath, "");
  // With no form left, LiveSettingsText gives this fixed line instead of reading the controls.
  EXPECT_EQ(LiveSettingsText(), "no options\n");
}

}  // namespace
}  // namespace veltrane
