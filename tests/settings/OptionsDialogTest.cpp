// The options dialog as the user meets it: its layout, the local libraries list and OK, with the
// package loaded into a memory host so that the hot key reaches a real menu item.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "expert/AboutVeltrane.h"
#include "expert/VeltraneExpert.h"
#include "platform/Registry.h"
#include "platform/ShortCut.h"
#include "platform/runtime/HostRuntime.h"
#include "settings/FVeltraneOptions.h"
#include "tests/navigator/AddinFixture.h"
#include "testing/Files.h"

namespace veltrane {
namespace {

using support::ReadFile;
using support::WriteFile;

// A text as the dialog's texts are written down: a line break as \r\n, a quote as \".
std::string Quoted(const std::string& text) {
  // A backslash in the text is copied as it is, so the paths in kLayout show single backslashes.
  // The result is for comparing and reading only: a real line break and a typed backslash followed
  // by "r" or "n" look alike in it.
  std::string out = "\"";
  for (const char c : text) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '"') {
      out += "\\\"";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The first matching cast wins, so a type derived from another one in this list has to be tested
// before its base. A control of a type not listed comes out as "?", which makes the layout
// comparison fail until the type is added here.
std::string KindOf(const TControl& control) {
  if (dynamic_cast<const TPageControl*>(&control)) return "TPageControl";
  if (dynamic_cast<const TTabSheet*>(&control)) return "TTabSheet";
  if (dynamic_cast<const TPanel*>(&control)) return "TPanel";
  if (dynamic_cast<const TLabel*>(&control)) return "TLabel";
  if (dynamic_cast<const TCheckBox*>(&control)) return "TCheckBox";
  if (dynamic_cast<const TRadioButton*>(&control)) return "TRadioButton";
  if (dynamic_cast<const TEdit*>(&control)) return "TEdit";
  if (dynamic_cast<const TComboBox*>(&control)) return "TComboBox";
  if (dynamic_cast<const TListView*>(&control)) return "TListView";
  if (dynamic_cast<const TButton*>(&control)) return "TButton";
  return "?";
}

// What a control shows beyond its caption, hint and help context.
std::string Details(const TControl& control) {
  // Each block below adds its own words, every one with a leading space, so the result can be put
  // straight after the rest of the line and is empty for a control with nothing special to tell.
  std::string out;
  if (const auto* label = dynamic_cast<const TLabel*>(&control)) {
    if (label->Font.Underline) out += " underlined";
    if (label->WordWrap) out += " wrapped";
  }
  if (const auto* panel = dynamic_cast<const TPanel*>(&control)) {
    // The colour is written as at least six hex digits, such as B9FFFF for the panels. A full
    // 32-bit value needs eight digits and the closing NUL, which still fits the 16 bytes.
    char color[16];
    std::snprintf(color, sizeof color, "%06X", static_cast<unsigned>(panel->Color));
    out += std::string(panel->BevelOuter == bvLowered ? " sunken" : "") + " color " + color;
  }
  if (const auto* pages = dynamic_cast<const TPageControl*>(&control)) {
    out += pages->HotTrack ? " hot-tracking" : "";
    // The page names are listed in the order of Pages, apart from the child controls that
    // AppendControls walks later. The layout text therefore pins both orders.
    for (const TTabSheet* page : pages->Pages) out += " " + page->Name;
  }
  if (const auto* combo = dynamic_cast<const TComboBox*>(&control)) {
    out += " dropping " + std::to_string(combo->DropDownCount) + ":";
    for (const std::string& item : combo->Items) out += " " + Quoted(item);
  }
  if (const auto* list = dynamic_cast<const TListView*>(&control)) {
    // The view style and the editing of names are written in either state, while the other flags
    // appear only when set. Each column gives its caption and then its width, as in "Entry Name"
    // 100.
    out += list->ViewStyle == vsReport ? " report" : " not-report";
    for (const TListColumn& column : list->Columns)
      out += " " + Quoted(column.Caption) + " " + std::to_string(column.Width);
    out += list->RowSelect ? " row-select" : "";
    out += list->HotTrack ? " hot-tracking" : "";
    out += list->ColumnClick ? " clickable-headers" : "";
    out += list->ReadOnly ? " read-only" : " names-editable";
    out += list->PopupMenu ? " popup " + list->PopupMenu->Name : "";
  }
  // The enabled state is written for edits alone. In kLayout it is EDPath that carries the word.
  if (const auto* edit = dynamic_cast<const TEdit*>(&control); edit && !edit->Enabled)
    out += " disabled";
  return out;
}

// Walks the tree depth first: a control's line comes before those of its children, and each level
// is indented by two more spaces. The text is appended to `out`, so the caller decides what stands
// before it. LayoutText starts at depth 1, below the form's own line.
void AppendControls(const TWinControl& parent, int depth, std::string& out) {
  for (const TControl* control : parent.Controls()) {
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + KindOf(*control) + " " +
           control->Name;
    if (!control->Caption.empty()) out += " " + Quoted(control->Caption);
    // A help context of zero is left out, as are empty captions and hints. RBCustom has no
    // caption, for example, so its line goes from the name straight to [180].
    if (control->HelpContext) out += " [" + std::to_string(control->HelpContext) + "]";
    if (!control->Hint.empty()) out += " hint " + Quoted(control->Hint);
    out += Details(*control) + "\n";
    // Only a TWinControl can hold other controls, so the recursion ends at labels and at holders
    // with no children.
    if (const auto* holder = dynamic_cast<const TWinControl*>(control))
      AppendControls(*holder, depth + 1, out);
  }
}

// Puts the dialog into one text that can be compared with kLayout in a single step: the form's own
// properties on the first line, then the control tree, then the popup menu. The menu is not part
// of the control tree, so it is added separately.
std::string LayoutText(const TVeltraneOptions& o) {
  std::string out = o.ClassName + " " + Quoted(o.Caption) + " client " +
                    std::to_string(o.ClientWidth) + "x" + std::to_string(o.ClientHeight) +
                    (o.BorderStyle == bsDialog ? " dialog-border" : " other-border") +
                    (o.Position == poScreenCenter ? " centred" : " placed") +
                    (o.ShowHint ? " hints" : " no-hints") + " font " + Quoted(o.Font.Name) + " " +
                    std::to_string(o.Font.Height) + " help " + o.HelpFile + " [" +
                    std::to_string(o.HelpContext) + "]\n";
  AppendControls(o, 1, out);
  // FindComponent must lead back to this very object, so the addresses are compared. Another
  // component with the same name would be written as "not found".
  out += "TPopupMenu " + o.PMLocalLibs.Name +
         (o.FindComponent(o.PMLocalLibs.Name) == &o.PMLocalLibs ? " found" : " not found") + "\n";
  for (const TMenuItem* item : o.PMLocalLibs.Items) {
    out += "  TMenuItem " + item->Name + " " + Quoted(item->Caption) +
           (o.FindComponent(item->Name) == item ? " found" : " not found") + "\n";
  }
  return out;
}

// The dialog as designed, its texts written as the design gives them.
constexpr const char* kLayout =
    R"layout(TVeltraneOptions "Veltrane - Options" client 474x290 dialog-border centred hints font "MS Sans Serif" -11 help Veltrane.hlp [60]
  TPageControl PageControl hot-tracking TSParser TSEntries TSUI TabSheet1 TSLocalLibs TabSheet2
    TTabSheet TSParser "Class Parser"
      TPanel Panel1 sunken color B9FFFF
        TLabel Label1 "These options control the class parser : what it sees or sees not, and which entries are relevant to you, and where you should see them." wrapped
      TLabel Label7 "Ignore/Include :" underlined
      TCheckBox CBIgnoreForwards "Ignore forward declarations (\"TMyClass = class;\")" [90] hint "Check this option if you don't want forward class declarations\r\nto be visible in the class tree"
      TCheckBox CBIgnoreEZInheritance "Ignore EZ inheritance (\"TMyClass = class of (TOldClass);\")" [100] hint "Check this option if you don't want \"easy\" class declarations\r\nto be visible in the class tree.\r\nThis concerns only sub-classings without any addition to\r\nthe parent class."
      TCheckBox CBIncludeRecordsInClassTree "Include Record Types in Class Tree" [110] hint "Check if you want Record declarations to be visible\r\nin the class tree."
      TLabel Label8 "Mirror Entries :" underlined
      TCheckBox CBShowScope "Mirror Class Declaration Scope in Class Tree" [120] hint "Check this option if you want \"private\", \"protected\", etc.\r\nentries in the class Tree.\r\nScopes are always visible under the \"Interface\" entry."
      TCheckBox CBShowMethodsUnder "Mirror Class Methods under \"Procedures\" && \"Functions\"" [125] hint "If this option is checked, procedure and functions wich\r\nare methods of a class will be visible in both the class tree\r\nand the \"Procedures\" and \"Functions\" entries"
    TTabSheet TSEntries "Display"
      TPanel Panel2 sunken color B9FFFF
        TLabel Label2 "These options adjust how the entries are displayed (with or withour qualifier ? with or without parameters ?) and wether entries should be sorted in alphabetical order or kept ordered as they are in the source." wrapped
      TLabel Label9 "Caption Filters :" underlined
      TCheckBox CBHideMethodKind "Hide method kind text (\"procedure\", \"function\", ...)" [130] hint "Remove the method kind text from the entries display,\r\nie. \"procedure MyProc(a : Integer);\"\r\nbecomes \"MyProc(a : Integer);\""
      TCheckBox CBHideClassParameters "Hide method parameters, just keep class && name" [130] hint "Removes the method/proc/func parameters from the entry text\r\nie. \"procedure MyProc(a : Integer);\"\r\nbecomes \"procedure MyProc\""
      TLabel Label10 "Sorting :" underlined
      TCheckBox CBSortTheNode "Sort Code Nodes in alphabetical order" [140] hint "Check this options if you want the entries sorted in\r\nalphabetical order. By default, the code's order is used."
    TTabSheet TSUI "Veltrane UI"
      TPanel Panel3 sunken color B9FFFF
        TLabel Label3 "These options adjust the appearance and behaviour of Veltrane.\r\nYou can choose invokation key (CTRL+W by default), which entry will be focused when Veltrane is invoked, popup size and double-click handling ([Enter] key always warps)." wrapped
      TLabel Label11 "ShortCut Key :"
      TEdit EDShortCut hint "Veltrane invokation key (CTRL+W by default).\r\nSee Delphi's TextToShortCut function for more info."
      TLabel Label12 "Default Entry :"
      TComboBox CBDefaultEntry [150] dropping 11: "Class Tree" "Interface Entries" "Implementation Entries" "Procedures" "Functions" "Project Files" "Components/Packages" "Local Libraries" "VCL Source" "Closest Procedure/Method" "The Previously Focused"
      TCheckBox CBRememberDrills "Remember Drills between invokations"
      TLabel Label13 "Cosmetics :" underlined
      TCheckBox CBHeight "Window Height = Full Screen Height" [160] hint "If this option is checked, the Veltrane window will use \r\nthe full screen height, else, only 2/3 of the screen height."
      TCheckBox CBToolBar "Activate Shorcut ToolBar"
      TLabel Label14 "Behaviour :" underlined
      TLabel Label15 "A double-click on a node"
      TRadioButton RBWarpToCode "Warps to code position" [170]
      TRadioButton RBExpand "Expands node or Warps" [170]
    TTabSheet TabSheet1 "VCL Path"
      TPanel Panel4 sunken color B9FFFF
        TLabel Label4 "Veltrane offers direct access to files stored within a directory structure.\r\nThis entry allows to set the VCL source directory (you need the C/S version of Delphi)." wrapped
      TLabel Label16 "Delphi VCL Source Path :" underlined
      TRadioButton RBNone "None / Unavailable" [180] hint "Check this option to remove the \"VCL Source\" Entry"
      TRadioButton RBStandard "C:\Program Files\Borland\Delphi 3\Source" [180] hint "Check this options if you installed Delphi 3 VCL Source in the default path"
      TRadioButton RBStandardD4 "C:\Program Files\Borland\Delphi 4\Sources" [180] hint "Check this options if you installed Delphi 4 VCL Source in the default path"
      TRadioButton RBCustom [180] hint "Check to specify a custom VCL path"
      TEdit EDPath [180] hint "Enter your custom VCL path here" disabled
    TTabSheet TSLocalLibs "Local Libs"
      TPanel Panel5 sunken color B9FFFF
        TLabel Label5 "Veltrane offers direct access to files stored within a directory structure.\r\nThis entry allows to set your Local Libraries (entry name and path)." wrapped
      TListView LVLocalLibs hint "Local Libs directories\r\n+ Use Add button to add a new entry.\r\n+ Use Del key to remove an entry.\r\n+ Double-Click to Edit Path" report "Entry Name" 100 "Entry Path" 333 row-select hot-tracking names-editable popup PMLocalLibs
      TEdit EDNewEntry
      TEdit EDNewPath
      TButton BUAdd "Add"
    TTabSheet TabSheet2 "Re-Parse" [200]
      TPanel Panel6 sunken color B9FFFF
        TLabel Label6 "Veltrane default behaviour is to fully re-parse the active unit each time it is invoked.\r\nThis means that what you see in the tree is always up-to-date, but can eat up some time if you're on a slow computer and browsing a very large file (100 Ko or more, such monsters exist in the VCL).\r\nVeltrane can activate a comparison mechanism before re-parsing a unit : it will re-parse and re-build the tree only if something changed in the source.\r\nThis options allows you tune the comparison mechanism activation for files of a certain size." wrapped
      TLabel Label17 "Re-Parse Comparison :" underlined
      TRadioButton RBParseAlways "Never compare, Always re-parse" [200] hint "Unit is parsed each time Veltrane is invoked.\r\nThis should be your option if you're not having a look at the VCL."
      TRadioButton RBParse8000 "If Unit has more than 8000 lines" [200] hint "Really big units are not re-parsed (approx. 200k and more)\r\nI know just 2 cases : comctrls (391k) and dbtables (235k)"
      TRadioButton RBParse4000 "If Unit has more than 4000 lines" [200] hint "Big units are not re-parsed (approx. 100k and more)\r\nThere are some of these in the VCL (classes, stdctrls...)"
      TRadioButton RBParse2000 "If Unit has more than 2000 lines" [200] hint "Large units are not re-parsed (approx. 50k and more)"
      TRadioButton RBCompareAlways "Always compare before parsing" [200] hint "Source Comparison is always performed before re-parsing"
  TButton Button1 "Ok"
  TButton BBHelp "Help"
TPopupMenu PMLocalLibs found
  TMenuItem MIEditName "Edit Entry Name" found
  TMenuItem MIEditPath "Edit Entry Path" found
  TMenuItem N1 "-" found
  TMenuItem MIMoveUp "Move Entry Up" found
  TMenuItem MIMoveDown "Move Entry Down" found
  TMenuItem N2 "-" found
  TMenuItem MIRemoveEntry "Remove Entry" found
)layout";

using Rows = std::vector<TListItem>;

// The package loaded into the memory host, its menu item holding the stored hot key, and a
// dialog instance made as the navigator makes it.
class OptionsDialogTest : public support::AddinFixture {
 protected:
  // The base goes first, because the dialog is made with the package already loaded. TakeLines
  // then throws away what was recorded on the way, so a test's first Boxes() holds only what the
  // test itself caused.
  void SetUp() override {
    AddinFixture::SetUp();
    VeltraneOptions = std::make_unique<TVeltraneOptions>();
    toolkit.TakeLines();
  }
  void TearDown() override {
    // The dialog goes before the fixture takes down what it was built on, the reverse of SetUp.
    VeltraneOptions.reset();
    AddinFixture::TearDown();
  }

  // The dialog lives in the global VeltraneOptions, which SetUp fills and TearDown empties. The
  // reference is valid only between the two.
  TVeltraneOptions& o() { return *VeltraneOptions; }
  // Taking the lines also clears them, so each call gives the boxes since the one before. A test
  // that loops over cases has to call this in every round, or the lines run on into the next case.
  std::vector<std::string> Boxes() { return toolkit.TakeLines(); }
  // Reads the hot key from the host's menu and not from the dialog, so it tells whether OK really
  // reached the menu item. "no item" equals no hot key text, so a lost item shows up plainly in
  // the failure.
  std::string MenuShortCut() {
    for (const MemoryHost::MenuEntry& item : host.MenuItems()) {
      if (item.name == "TMyExpertItem")
        return ShortCutToText(static_cast<TShortCut>(item.shortCut));
    }
    return "no item";
  }
  // The rows, and row `selected` selected.
  void Show(Rows rows, int selected) {
    // The rows go in before the index, so that the index refers to the new rows. An index of -1
    // selects none.
    o().LVLocalLibs.Items = std::move(rows);
    o().LVLocalLibs.ItemIndex = selected;
  }

  // The store file that the tests below delete, write and read back. The base class is built
  // before this member, so `dir` is ready to be used here.
  std::string user = dir / "user.reg";
};

TEST_F(OptionsDialogTest, layout_isTheDialogAsDesigned) {
  // Everything is compared as one text, so a changed caption, hint, order, name or help context
  // fails here. A deliberate change to the dialog needs the same change in kLayout.
  EXPECT_EQ(LayoutText(o()), kLayout);
}

// The positions are ours; they keep every control inside what holds it.
TEST_F(OptionsDialogTest, everyControl_liesInsideItsParent) {
  std::vector<std::string> outside;
  // A lambda cannot call itself by name, so it is handed to itself as `self`. The return type has
  // to be written out, because the recursive call needs it before it could be deduced.
  auto check = [&](auto& self, const TWinControl& parent, int width, int height) -> void {
    for (const TControl* c : parent.Controls()) {
      // Positions count from the parent's top left corner. Touching the far edge is allowed, since
      // Left + Width may equal the parent's width, but a control without width or height counts as
      // outside. The names are collected so that one run reports every misplaced control.
      if (c->Left < 0 || c->Top < 0 || c->Width <= 0 || c->Height <= 0 ||
          c->Left + c->Width > width || c->Top + c->Height > height)
        outside.push_back(c->Name);
      if (const auto* holder = dynamic_cast<const TWinControl*>(c))
        self(self, *holder, c->Width, c->Height);
    }
  };
  // The form is measured by its client area, without border and title bar. Further down each
  // holder's own Width and Height are the limits.
  check(check, o(), o().ClientWidth, o().ClientHeight);
  EXPECT_EQ(outside, std::vector<std::string>{});
}

// An empty name becomes "NewEntry", while an empty path is kept as a directory that is empty, not
// as a missing one. The comma in "My, Lib" stays as typed, since quoting belongs to the text form
// of the list and not to its rows.
TEST_F(OptionsDialogTest, add_appendsARowFromTheEditsWhichKeepTheirText) {
  const struct {
    const char* name;
    const char* path;
    TListItem row;
  } cases[] = {
      {"Mine", "/lib", {"Mine", {"/lib"}}},
      {"", "/lib", {"NewEntry", {"/lib"}}},
      {"", "", {"NewEntry", {""}}},
      {"My, Lib", "/a b", {"My, Lib", {"/a b"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts again from one old row, which shows that the new row goes to the end and
    // leaves the others alone.
    Show({{"Old", {"/old"}}}, 0);
    o().EDNewEntry.SetText(c.name);
    o().EDNewPath.SetText(c.path);
    o().BUAdd.Click();
    EXPECT_EQ(o().LVLocalLibs.Items, (Rows{{"Old", {"/old"}}, c.row}));
    EXPECT_EQ(o().EDNewEntry.Text(), c.name);
    EXPECT_EQ(o().EDNewPath.Text(), c.path);
  }
  EXPECT_EQ(localLibPath, "");  // only OK or a move turns the rows into text
}

// The box offers the present directory as its default. Cancelling returns that default, so "/two"
// stays, whereas an empty text that was really entered replaces it. With no row selected there is
// no box.
TEST_F(OptionsDialogTest, editPath_asksForTheSelectedRowsDirectory) {
  const struct {
    const char* name;
    int selected;
    std::optional<BoxAnswer> answer;
    std::vector<std::string> boxes;
    const char* directory;  // of the second row afterwards
  } cases[] = {
      {"answered",
       1,
       BoxAnswer(BoxAnswer::Text, "/new dir"),
       {"input: Local Libs | Enter Path for Two | /two"},
       "/new dir"},
      {"answered empty",
       1,
       BoxAnswer(BoxAnswer::Text, ""),
       {"input: Local Libs | Enter Path for Two | /two"},
       ""},
      {"cancelled",
       1,
       BoxAnswer(BoxAnswer::Cancel),
       {"input: Local Libs | Enter Path for Two | /two"},
       "/two"},
      {"no row selected", -1, std::nullopt, {}, "/two"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Show({{"One", {"/one"}}, {"Two", {"/two"}}}, c.selected);
    // An answer is queued only where a box is expected. One left over would be taken by the next
    // case's box.
    if (c.answer) toolkit.QueueAnswer(*c.answer);
    o().LVLocalLibsDblClick(&o().LVLocalLibs);
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_EQ(o().LVLocalLibs.Items, (Rows{{"One", {"/one"}}, {"Two", {c.directory}}}));
  }
  // The menu's "Edit Entry Path" asks the same; a row without a directory gets one.
  Show({{"Bare", {}}}, 0);
  // This row has no directory at all, so the box offers an empty text, and the recorded line ends
  // after the last separator. The answer is then added as the row's first directory.
  toolkit.QueueAnswer(BoxAnswer(BoxAnswer::Text, "/bare"));
  o().MIEditPath.Click();
  EXPECT_EQ(Boxes(), std::vector<std::string>{"input: Local Libs | Enter Path for Bare | "});
  EXPECT_EQ(o().LVLocalLibs.Items, (Rows{{"Bare", {"/bare"}}}));
}

// Delete and Backspace act alike: they ask first and remove the row only on Yes. Without a
// selected row, or with another key, there is no question and the list stays as it was.
TEST_F(OptionsDialogTest, removeKeys_askAboutTheSelectedRowUnlessANameIsEdited) {
  const struct {
    const char* name;
    int key;
    int selected;
    bool editing;
    BoxAnswer::Kind answer;
    std::vector<std::string> boxes;
    Rows left;
  } cases[] = {
      {"Delete, yes",
       VK_DELETE,
       1,
       false,
       BoxAnswer::Yes,
       {"confirm: Remove Entry \"B b\" ?"},
       {{"A", {"/a"}}}},
      {"Backspace, yes",
       VK_BACK,
       0,
       false,
       BoxAnswer::Yes,
       {"confirm: Remove Entry \"A\" ?"},
       {{"B b", {"/b"}}}},
      {"Delete, no",
       VK_DELETE,
       1,
       false,
       BoxAnswer::No,
       {"confirm: Remove Entry \"B b\" ?"},
       {{"A", {"/a"}}, {"B b", {"/b"}}}},
      {"Backspace, no",
       VK_BACK,
       0,
       false,
       BoxAnswer::No,
       {"confirm: Remove Entry \"A\" ?"},
       {{"A", {"/a"}}, {"B b", {"/b"}}}},
      {"no row selected",
       VK_DELETE,
       -1,
       false,
       BoxAnswer::Yes,
       {},
       {{"A", {"/a"}}, {"B b", {"/b"}}}},
      {"a name edited in place",
       VK_DELETE,
       0,
       true,
       BoxAnswer::Yes,
       {},
       {{"A", {"/a"}}, {"B b", {"/b"}}}},
      {"another key", VK_A, 0, false, BoxAnswer::Yes, {}, {{"A", {"/a"}}, {"B b", {"/b"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Show({{"A", {"/a"}}, {"B b", {"/b"}}}, c.selected);
    if (c.editing) {
      // While a name is edited in place, Delete belongs to the text being typed. The row must not
      // be removed then, and the user must not be asked.
      ASSERT_TRUE(o().LVLocalLibs.EditCaption(c.selected));
    }
    // The cases that expect no box queue nothing, so their answer field has no effect. An unused
    // Yes would otherwise wait in the queue and answer the box of a later case.
    if (!c.boxes.empty()) toolkit.QueueAnswer(c.answer);
    int key = c.key;
    o().LVLocalLibsKeyDown(&o().LVLocalLibs, key, 0);
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_EQ(o().LVLocalLibs.Items, c.left);
    // Ends the editing that a case may have started, so that it does not carry over into the next
    // one.
    o().LVLocalLibs.CancelEdit();
  }
  // "Remove Entry" in the menu is the Delete key.
  Show({{"A", {"/a"}}, {"B b", {"/b"}}}, 0);
  toolkit.QueueAnswer(BoxAnswer::Yes);
  o().MIRemoveEntry.Click();
  EXPECT_EQ(Boxes(), std::vector<std::string>{"confirm: Remove Entry \"A\" ?"});
  EXPECT_EQ(o().LVLocalLibs.Items, (Rows{{"B b", {"/b"}}}));
  // After the removal no row is selected, although "B b" has moved up to the index that was
  // selected. A second Delete therefore cannot take the next row by accident.
  EXPECT_EQ(o().LVLocalLibs.Selected(), nullptr);
}

TEST_F(OptionsDialogTest, popup_enablesTheEditItemsOnlyForASelectedRow) {
  // Gives one digit for each menu item in menu order, separators included. In "0011111" the two
  // zeros are "Edit Entry Name" and "Edit Entry Path"; the moves and "Remove Entry" stay enabled
  // even without a row.
  auto enabled = [this] {
    std::string out;
    for (const TMenuItem* item : o().PMLocalLibs.Items) out += item->Enabled ? "1" : "0";
    return out;
  };
  Show({{"A", {"/a"}}}, -1);
  o().PMLocalLibs.Popup();
  EXPECT_EQ(enabled(), "0011111");
  o().LVLocalLibs.ItemIndex = 0;
  // The menu is opened again after the selection changes, because the states are expected to be
  // right at the moment it pops up.
  o().PMLocalLibs.Popup();
  EXPECT_EQ(enabled(), "1111111");
}

TEST_F(OptionsDialogTest, editName_startsEditingTheSelectedRowsNameInPlace) {
  Show({{"A", {"/a"}}, {"B", {"/b"}}}, -1);
  // With no row selected the click does nothing, so no editing starts. Once row 1 is selected, the
  // same click edits that row.
  o().MIEditName.Click();
  EXPECT_FALSE(o().LVLocalLibs.IsEditing());
  o().LVLocalLibs.ItemIndex = 1;
  o().MIEditName.Click();
  EXPECT_EQ(o().LVLocalLibs.EditingIndex(), 1);
  o().LVLocalLibs.EndEdit("B, renamed");
  EXPECT_FALSE(o().LVLocalLibs.IsEditing());
  EXPECT_EQ(o().LVLocalLibs.Items, (Rows{{"A", {"/a"}}, {"B, renamed", {"/b"}}}));
}

// A move writes the rows to localLibPath and reads them back, so the rows come out as that text
// can express them. Rows are joined with commas, name and directory with "¤", and "B b¤/b" is
// quoted for its space. On reading, the first "¤" divides: "x¤y" with "/d" is written as x¤y¤/d
// and returns as name "x" with directory "y¤/d". A row without a directory returns with an empty
// one.
TEST_F(OptionsDialogTest, moves_exchangeRowsThroughTheLocalLibrariesText) {
  const Rows three = {{"A", {"/a"}}, {"B b", {"/b"}}, {"C", {"/c"}}};
  const struct {
    const char* name;
    Rows rows;
    int selected;
    int step;
    Rows after;
    int selectedAfter;
    const char* text;  // localLibPath afterwards
  } cases[] = {
      {"up",
       three,
       1,
       -1,
       {{"B b", {"/b"}}, {"A", {"/a"}}, {"C", {"/c"}}},
       0,
       "\"B b¤/b\",A¤/a,C¤/c"},
      {"down",
       three,
       1,
       1,
       {{"A", {"/a"}}, {"C", {"/c"}}, {"B b", {"/b"}}},
       2,
       "A¤/a,C¤/c,\"B b¤/b\""},
      {"first up", three, 0, -1, three, 0, ""},
      {"last down", three, 2, 1, three, 2, ""},
      {"nothing selected", three, -1, 1, three, -1, ""},
      {"a name holding the separator splits there",
       {{"x¤y", {"/d"}}, {"z", {"/z"}}},
       0,
       1,
       {{"z", {"/z"}}, {"x", {"y¤/d"}}},
       1,
       "z¤/z,x¤y¤/d"},
      {"a row without a directory",
       {{"A", {}}, {"B", {"/b"}}},
       1,
       -1,
       {{"B", {"/b"}}, {"A", {""}}},
       0,
       "B¤/b,A¤"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared so that an empty text afterwards proves a refused move wrote nothing. The first row
    // cannot go up, the last cannot go down, and with none selected there is nothing to move.
    localLibPath.clear();
    Show(c.rows, c.selected);
    if (c.step < 0) {
      o().MIMoveUp.Click();
    } else {
      o().MIMoveDown.Click();
    }
    EXPECT_EQ(o().LVLocalLibs.Items, c.after);
    // The selection follows the moved row, so the user can move it again without selecting it
    // anew.
    EXPECT_EQ(o().LVLocalLibs.ItemIndex, c.selectedAfter);
    EXPECT_EQ(localLibPath, c.text);
  }
}

TEST_F(OptionsDialogTest, moveAfterAdd_commitsTheNewRowAtOnce) {
  o().EDNewEntry.SetText("New");
  o().EDNewPath.SetText("/new");
  o().BUAdd.Click();
  // A second click adds the same row once more, as equal rows are allowed. The move needs a
  // neighbour to change places with, and with two equal rows the text shows that both were
  // committed, whatever their order.
  o().BUAdd.Click();
  o().LVLocalLibs.ItemIndex = 1;
  o().MIMoveUp.Click();
  EXPECT_EQ(localLibPath, "New¤/new,New¤/new");
  o().LVLocalLibs.Items[0].Caption = "Renamed";  // a rename alone stays in the list
  EXPECT_EQ(localLibPath, "New¤/new,New¤/new");
}

// The typed key is turned into its standard spelling, so "ctrl+shift+q" becomes "Shift+Ctrl+Q".
// The edit, the menu item and the store must all show that same form.
TEST_F(OptionsDialogTest, ok_appliesTheNormalisedHotKeyAndStoresEverySetting) {
  const struct {
    const char* typed;
    const char* shown;  // in the edit and the store
  } cases[] = {{"ctrl+shift+q", "Shift+Ctrl+Q"}, {"alt+f2", "Alt+F2"}, {"Ctrl+W", "Ctrl+W"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // With the old store gone, the values read back below can only come from this click. The flag
    // and ModalResult are reset for the same reason, since the one dialog serves all cases.
    std::filesystem::remove(user);
    optionsChanged = false;
    o().ModalResult = mrNone;
    o().CBShowScope.SetChecked(true);
    o().EDShortCut.SetText(c.typed);
    o().Button1.Click();
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_EQ(o().EDShortCut.Text(), c.shown);
    EXPECT_EQ(MenuShortCut(), c.shown);
    EXPECT_TRUE(optionsChanged);
    EXPECT_EQ(o().ModalResult, mrOk);
    TRegistry reg;
    // Passing false keeps OpenKey from creating the key, so this fails if OK did not store it.
    ASSERT_TRUE(reg.OpenKey("Software\\Veltrane", false));
    EXPECT_EQ(reg.ReadString("EDShortCut"), c.shown);
    EXPECT_EQ(reg.ReadBool("CBShowScope"), true);
    // Only these three values are strings. CBShowScope, for one, is read back as a Boolean and is
    // not counted here.
    EXPECT_EQ(reg.ReadStringValues().size(), 3u);  // VCLPath, LocalLibPath, EDShortCut
  }
}

// The check of the hot key comes before everything else OK does. A refusal therefore leaves the
// menu on Ctrl+W, the flag unset, the dialog open and the store unwritten, and the typed text
// stays in the edit to be corrected.
TEST_F(OptionsDialogTest, okWithAnInvalidHotKey_refusesAndChangesNothing) {
  for (const char* typed : {"", "Ctrl+Q+", "Ctrl+", "Hyper+W", "no key"}) {
    SCOPED_TRACE(typed);
    std::filesystem::remove(user);
    optionsChanged = false;
    o().ModalResult = mrNone;
    o().EDShortCut.SetText(typed);
    o().Button1.Click();
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{"error: Shortcut syntax is Invalid.\\nCorrect it please."});
    EXPECT_EQ(o().EDShortCut.Text(), typed);
    EXPECT_EQ(MenuShortCut(), "Ctrl+W");
    EXPECT_FALSE(optionsChanged);
    EXPECT_EQ(o().ModalResult, mrNone);
    // The file was removed above, so its absence shows that the refused OK did not even create a
    // store.
    EXPECT_FALSE(std::filesystem::exists(user));
  }
}

// The hot key and the flag come first, so the menu item has the new key even when the store
// refuses it; the dialog stays open for another try and the store keeps what it held.
TEST_F(OptionsDialogTest, okWithAFailingStore_tellsTheUserStoresNothingAndStaysOpen) {
  const std::string held =
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Veltrane]\n\"ToolBar\"=dword:00000000\n";
  const struct {
    const char* name;
    std::string store;
    // A store can refuse in two ways: this flag registers it as read-only, whereas `mode` sets the
    // permissions of the file itself. The message tells them apart, as only the second one names
    // the mode.
    bool writable;
    mode_t mode;
    std::string why;  // the box's second line
  } cases[] = {
      {"unparseable", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Veltrane\n", true, 0644,
       user + ", line 3: a key line without its closing \"]\""},
      {"read-only with the key", held, false, 0644, user + ": read-only"},
      {"read-only without the key", "REGEDIT4\n", false, 0644,
       user + ": read-only, cannot create HKEY_CURRENT_USER\\Software\\Veltrane"},
      {"made read-only by its owner", held, true, 0444, user + ": read-only (mode 0444)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ::chmod(user.c_str(), 0644);
    // The file is written while its mode is 0644 and gets the case's own mode only afterwards,
    // because an ordinary user could not open it for writing at 0444.
    WriteFile(user, c.store);
    ::chmod(user.c_str(), c.mode);
    // The store is registered again for each case, once the file has its content and mode, so that
    // the case's `writable` flag applies.
    SetRegistryStore(HKEY_CURRENT_USER, user, c.writable);
    optionsChanged = false;
    o().ModalResult = mrNone;
    o().EDShortCut.SetText("alt+k");
    o().Button1.Click();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"message: Registry Access Fail : "
                                                "Software\\Veltrane\\n" +
                                                c.why});
    // The file must be the same to the last byte. This matters most for the unparseable one, which
    // must not be replaced by a fresh store that would lose what the user had in it.
    EXPECT_EQ(ReadFile(user), c.store);
    EXPECT_EQ(o().ModalResult, mrNone);
    EXPECT_EQ(o().EDShortCut.Text(), "Alt+K");
    EXPECT_EQ(MenuShortCut(), "Alt+K");
    EXPECT_TRUE(optionsChanged);
  }
}

TEST_F(OptionsDialogTest, help_opensContextSixty) {
  o().BBHelp.Click();
  // The button passes the same help file and number that the form carries in the first line of
  // kLayout.
  EXPECT_EQ(Boxes(), std::vector<std::string>{"help: Veltrane.hlp 60"});
}

}  // namespace
}  // namespace veltrane
