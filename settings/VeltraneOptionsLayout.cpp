// The options dialog's layout: the window, its six pages with their texts, the controls with
// their captions, hints and help contexts, the list's columns and popup menu.
#include "settings/FVeltraneOptions.h"

namespace veltrane {

namespace {

constexpr TColor kPageTextColor = 0xB9FFFF;  // light yellow: red 255, green 255, blue 185

// A position within the parent and a size, not a right and bottom edge: {4, 24, 466, 226} ends at
// 470 across and 250 down.
struct Bounds {
  int left;
  int top;
  int width;
  int height;
};

// Assigns caption, help context and hint even when they are left out, so a second call for the
// same control would clear what the first one set.
void Place(TControl& control, TWinControl& parent, Bounds bounds, const char* caption = "",
           int helpContext = 0, const char* hint = "") {
  control.SetParent(&parent);
  control.Left = bounds.left;
  control.Top = bounds.top;
  control.Width = bounds.width;
  control.Height = bounds.height;
  control.Caption = caption;
  control.HelpContext = helpContext;
  control.Hint = hint;
}

// Each call appends to Pages, so the order of the calls is the order of the pages, and a second
// call for a page would list it twice.
void AddPage(TPageControl& pages, TTabSheet& page, const char* caption, int helpContext = 0) {
  // The client area of the page control below its tabs.
  Place(page, pages, {4, 24, 466, 226}, caption, helpContext);
  pages.Pages.push_back(&page);
}

// The explanation a page opens with, in a sunken light yellow box across the page.
void PageText(TTabSheet& page, TPanel& box, TLabel& text, int height, const char* caption) {
  Place(box, page, {4, 4, 458, height});
  box.BevelOuter = bvLowered;
  box.Color = kPageTextColor;
  // The label is a child of the box, so its place counts from the box's corner. Its height keeps 4
  // free above and below: a box of 44 gets a label of 36, and the caption has to fit into that
  // once wrapped.
  Place(text, box, {6, 4, 446, height - 8}, caption);
  text.WordWrap = true;
  text.Color = kPageTextColor;
}

void Section(TTabSheet& page, TLabel& label, int left, int top, const char* caption) {
  Place(label, page, {left, top, 200, 13}, caption);
  label.Font.Underline = true;
}

}  // namespace

// Sets up the fixed part of the dialog: places, texts, lists and tags, but no setting values. It
// has to run before LoadSettings, because Apply checks the default entry against the combo box's
// items and DetectStandardVclPaths replaces two captions written here. A second run on the same
// instance would append the pages again.
void TVeltraneOptions::InitializeComponents() {
  Caption = "Veltrane - Options";
  ClientWidth = 474;
  ClientHeight = 290;
  BorderStyle = bsDialog;
  Position = poScreenCenter;
  ShowHint = true;
  HelpFile = "Veltrane.hlp";
  HelpContext = 60;

  Place(PageControl, *this, {0, 0, 474, 254});
  PageControl.HotTrack = true;
  AddPage(PageControl, TSParser, "Class Parser");
  AddPage(PageControl, TSEntries, "Display");
  AddPage(PageControl, TSUI, "Veltrane UI");
  AddPage(PageControl, TabSheet1, "VCL Path");
  AddPage(PageControl, TSLocalLibs, "Local Libs");
  AddPage(PageControl, TabSheet2, "Re-Parse", 200);

  // The box ends at 4 + 44 = 48 and the first heading follows at 56. Places are plain numbers, so
  // a longer text needs a larger height here and a new top for everything under it.
  PageText(TSParser, Panel1, Label1, 44,
           "These options control the class parser : what it sees or sees not, and which "
           "entries are relevant to you, and where you should see them.");
  Section(TSParser, Label7, 8, 56, "Ignore/Include :");
  Place(CBIgnoreForwards, TSParser, {16, 72, 440, 17},
        "Ignore forward declarations (\"TMyClass = class;\")", 90,
        "Check this option if you don't want forward class declarations\r\n"
        "to be visible in the class tree");
  Place(CBIgnoreEZInheritance, TSParser, {16, 90, 440, 17},
        "Ignore EZ inheritance (\"TMyClass = class of (TOldClass);\")", 100,
        "Check this option if you don't want \"easy\" class declarations\r\n"
        "to be visible in the class tree.\r\n"
        "This concerns only sub-classings without any addition to\r\n"
        "the parent class.");
  Place(CBIncludeRecordsInClassTree, TSParser, {16, 108, 440, 17},
        "Include Record Types in Class Tree", 110,
        "Check if you want Record declarations to be visible\r\nin the class tree.");
  Section(TSParser, Label8, 8, 132, "Mirror Entries :");
  Place(CBShowScope, TSParser, {16, 148, 440, 17}, "Mirror Class Declaration Scope in Class Tree",
        120,
        "Check this option if you want \"private\", \"protected\", etc.\r\n"
        "entries in the class Tree.\r\n"
        "Scopes are always visible under the \"Interface\" entry.");
  // The doubled ampersand shows as one; a single one would mark the next character as the access
  // key.
  Place(CBShowMethodsUnder, TSParser, {16, 166, 440, 17},
        "Mirror Class Methods under \"Procedures\" && \"Functions\"", 125,
        "If this option is checked, procedure and functions wich\r\n"
        "are methods of a class will be visible in both the class tree\r\n"
        "and the \"Procedures\" and \"Functions\" entries");

  PageText(TSEntries, Panel2, Label2, 56,
           "These options adjust how the entries are displayed (with or withour qualifier ? "
           "with or without parameters ?) and wether entries should be sorted in alphabetical "
           "order or kept ordered as they are in the source.");
  Section(TSEntries, Label9, 8, 68, "Caption Filters :");
  Place(CBHideMethodKind, TSEntries, {16, 84, 440, 17},
        "Hide method kind text (\"procedure\", \"function\", ...)", 130,
        "Remove the method kind text from the entries display,\r\n"
        "ie. \"procedure MyProc(a : Integer);\"\r\n"
        "becomes \"MyProc(a : Integer);\"");
  Place(CBHideClassParameters, TSEntries, {16, 102, 440, 17},
        "Hide method parameters, just keep class && name", 130,
        "Removes the method/proc/func parameters from the entry text\r\n"
        "ie. \"procedure MyProc(a : Integer);\"\r\n"
        "becomes \"procedure MyProc\"");
  Section(TSEntries, Label10, 8, 126, "Sorting :");
  // The control's name lacks the final s of the setting CBSortTheNodes; BoolHolder joins the two.
  Place(CBSortTheNode, TSEntries, {16, 142, 440, 17}, "Sort Code Nodes in alphabetical order", 140,
        "Check this options if you want the entries sorted in\r\n"
        "alphabetical order. By default, the code's order is used.");

  PageText(TSUI, Panel3, Label3, 64,
           "These options adjust the appearance and behaviour of Veltrane.\r\n"
           "You can choose invokation key (CTRL+W by default), which entry will be focused when "
           "Veltrane is invoked, popup size and double-click handling ([Enter] key always "
           "warps).");
  Place(Label11, TSUI, {8, 80, 84, 13}, "ShortCut Key :");
  Place(EDShortCut, TSUI, {96, 76, 116, 21}, "", 0,
        "Veltrane invokation key (CTRL+W by default).\r\n"
        "See Delphi's TextToShortCut function for more info.");
  // Wide enough for the longest item in the condensed face.
  Place(Label12, TSUI, {222, 80, 76, 13}, "Default Entry :");
  Place(CBDefaultEntry, TSUI, {302, 76, 160, 21}, "", 150);
  // The position in this list is what the CBDefaultEntry setting stores, from 0 for "Class Tree"
  // to 10 for "The Previously Focused". Inserting or reordering items changes the meaning of
  // numbers already saved, so a new item belongs at the end. Apply turns a number outside the list
  // into 0.
  CBDefaultEntry.Items = {"Class Tree",
                          "Interface Entries",
                          "Implementation Entries",
                          "Procedures",
                          "Functions",
                          "Project Files",
                          "Components/Packages",
                          "Local Libraries",
                          "VCL Source",
                          "Closest Procedure/Method",
                          "The Previously Focused"};
  // As many rows as there are items, so the open list shows them all without scrolling.
  CBDefaultEntry.DropDownCount = 11;
  Place(CBRememberDrills, TSUI, {8, 104, 220, 17}, "Remember Drills between invokations");
  Section(TSUI, Label13, 8, 128, "Cosmetics :");
  Place(CBHeight, TSUI, {16, 144, 216, 17}, "Window Height = Full Screen Height", 160,
        "If this option is checked, the Veltrane window will use \r\n"
        "the full screen height, else, only 2/3 of the screen height.");
  Place(CBToolBar, TSUI, {16, 162, 216, 17}, "Activate Shorcut ToolBar");
  Section(TSUI, Label14, 240, 128, "Behaviour :");
  Place(Label15, TSUI, {248, 144, 200, 13}, "A double-click on a node");
  // Only this button of the pair is stored; Apply gives RBExpand the opposite state.
  Place(RBWarpToCode, TSUI, {256, 160, 200, 17}, "Warps to code position", 170);
  Place(RBExpand, TSUI, {256, 178, 200, 17}, "Expands node or Warps", 170);

  PageText(TabSheet1, Panel4, Label4, 56,
           "Veltrane offers direct access to files stored within a directory structure.\r\n"
           "This entry allows to set the VCL source directory (you need the C/S version of "
           "Delphi).");
  Section(TabSheet1, Label16, 8, 68, "Delphi VCL Source Path :");
  Place(RBNone, TabSheet1, {16, 84, 440, 17}, "None / Unavailable", 180,
        "Check this option to remove the \"VCL Source\" Entry");
  // This caption is also data: Apply compares the stored path with it, ignoring case, to choose
  // the button, and LoadSettings takes it as the path when none is stored. It therefore has to
  // stay a bare path. DetectStandardVclPaths replaces it when the Delphi 3 key has a RootDir.
  Place(RBStandard, TabSheet1, {16, 102, 440, 17}, "C:\\Program Files\\Borland\\Delphi 3\\Source",
        180, "Check this options if you installed Delphi 3 VCL Source in the default path");
  Place(RBStandardD4, TabSheet1, {16, 120, 440, 17},
        "C:\\Program Files\\Borland\\Delphi 4\\Sources", 180,
        "Check this options if you installed Delphi 4 VCL Source in the default path");
  // No caption and only 17 wide, because the edit field beside it, from 36 on, stands where the
  // text would be.
  Place(RBCustom, TabSheet1, {16, 140, 17, 17}, "", 180, "Check to specify a custom VCL path");
  Place(EDPath, TabSheet1, {36, 138, 420, 21}, "", 180, "Enter your custom VCL path here");
  // Starts out as for a path that is not custom: no input, and the colour of a button face instead
  // of a field.
  EDPath.Enabled = false;
  EDPath.Color = clBtnFace;

  PageText(TSLocalLibs, Panel5, Label5, 44,
           "Veltrane offers direct access to files stored within a directory structure.\r\n"
           "This entry allows to set your Local Libraries (entry name and path).");
  Place(LVLocalLibs, TSLocalLibs, {4, 52, 458, 140}, "", 0,
        "Local Libs directories\r\n"
        "+ Use Add button to add a new entry.\r\n"
        "+ Use Del key to remove an entry.\r\n"
        "+ Double-Click to Edit Path");
  LVLocalLibs.ViewStyle = vsReport;
  // The columns take 433 of the list's 458, which leaves 25 for the border and a vertical scroll
  // bar.
  LVLocalLibs.Columns = {{"Entry Name", 100}, {"Entry Path", 333}};
  LVLocalLibs.ColumnClick = false;
  LVLocalLibs.RowSelect = true;
  LVLocalLibs.HotTrack = true;
  // Only the address is handed over here, so the menu can be filled further down.
  LVLocalLibs.PopupMenu = &PMLocalLibs;
  Place(EDNewEntry, TSLocalLibs, {4, 198, 100, 21});
  Place(EDNewPath, TSLocalLibs, {108, 198, 300, 21});
  Place(BUAdd, TSLocalLibs, {412, 196, 50, 25}, "Add");

  MIEditName.Caption = "Edit Entry Name";
  MIEditPath.Caption = "Edit Entry Path";
  // Separators take the character: g++ 12 -O3 warns falsely (-Wrestrict) on a one-letter literal.
  N1.Caption.assign(1, '-');
  MIMoveUp.Caption = "Move Entry Up";
  MIMoveDown.Caption = "Move Entry Down";
  N2.Caption.assign(1, '-');
  MIRemoveEntry.Caption = "Remove Entry";
  // The order here is the order in the menu; the two separators set editing, moving and removing
  // apart.
  PMLocalLibs.Items = {&MIEditName, &MIEditPath, &N1, &MIMoveUp, &MIMoveDown, &N2, &MIRemoveEntry};
  // Menus are no controls; registered, they are found by name as the controls are.
  AddComponent(PMLocalLibs);
  // Runs over Items, so it has to come after the menu is filled.
  for (TMenuItem* item : PMLocalLibs.Items) AddComponent(*item);

  PageText(TabSheet2, Panel6, Label6, 124,
           "Veltrane default behaviour is to fully re-parse the active unit each time it is "
           "invoked.\r\n"
           "This means that what you see in the tree is always up-to-date, but can eat up some "
           "time if you're on a slow computer and browsing a very large file (100 Ko or more, "
           "such monsters exist in the VCL).\r\n"
           "Veltrane can activate a comparison mechanism before re-parsing a unit : it will "
           "re-parse and re-build the tree only if something changed in the source.\r\n"
           "This options allows you tune the comparison mechanism activation for files of a "
           "certain size.");
  // This page is nearly full: five buttons at a step of 16 from 144 end at 224 of the page's 226.
  // That is why they are 16 high and not 17 like the other buttons, and a sixth would not fit.
  Section(TabSheet2, Label17, 8, 130, "Re-Parse Comparison :");
  Place(RBParseAlways, TabSheet2, {16, 144, 440, 16}, "Never compare, Always re-parse", 200,
        "Unit is parsed each time Veltrane is invoked.\r\n"
        "This should be your option if you're not having a look at the VCL.");
  Place(RBParse8000, TabSheet2, {16, 160, 440, 16}, "If Unit has more than 8000 lines", 200,
        "Really big units are not re-parsed (approx. 200k and more)\r\n"
        "I know just 2 cases : comctrls (391k) and dbtables (235k)");
  Place(RBParse4000, TabSheet2, {16, 176, 440, 16}, "If Unit has more than 4000 lines", 200,
        "Big units are not re-parsed (approx. 100k and more)\r\n"
        "There are some of these in the VCL (classes, stdctrls...)");
  Place(RBParse2000, TabSheet2, {16, 192, 440, 16}, "If Unit has more than 2000 lines", 200,
        "Large units are not re-parsed (approx. 50k and more)");
  Place(RBCompareAlways, TabSheet2, {16, 208, 440, 16}, "Always compare before parsing", 200,
        "Source Comparison is always performed before re-parsing");
  // The tags are the numbers of the CompareOption setting and have to agree with the cases in
  // Apply: the default 2 selects RBParse4000. Renumbering them would change what saved settings
  // mean.
  RBParseAlways.Tag = 0;
  RBParse8000.Tag = 1;
  RBParse4000.Tag = 2;
  RBParse2000.Tag = 3;
  RBCompareAlways.Tag = 4;

  // Centred in the window, as (474 - 75) / 2 is 199 in whole numbers; Help ends at 466, 8 short of
  // the right edge.
  Place(Button1, *this, {199, 260, 75, 25}, "Ok");
  Place(BBHelp, *this, {391, 260, 75, 25}, "Help");
}

}  // namespace veltrane
