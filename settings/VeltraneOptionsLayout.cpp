// The options dialog's layout: the window, its six pages with their texts, the controls with
// their captions, hints and help contexts, the list's columns and popup menu.
#include "settings/FVeltraneOptions.h"

namespace veltrane {

namespace {

using Form = TVeltraneOptions;

constexpr TColor kPageTextColor = 0xB9FFFF;  // light yellow: red 255, green 255, blue 185

// A position within the parent and a size, not a right and bottom edge: {4, 24, 466, 226} ends at
// 470 across and 250 down.
struct Bounds {
  int left;
  int top;
  int width;
  int height;
};

// The client area of the page control below its tabs.
constexpr Bounds kPageArea = {4, 24, 466, 226};

// The explanation a page opens with: a box across the page, and its text inside it.
constexpr Bounds TextBoxArea(int height) {
  return {4, 4, 458, height};
}
constexpr Bounds TextArea(int boxHeight) {
  return {6, 4, 446, boxHeight - 8};
}

constexpr Bounds SectionAt(int left, int top) {
  return {left, top, 200, 13};
}

// A row names its control through its look: each look fetches the member from the form and gives
// it what that kind of control shows, so the row stays plain data and the kinds are checked when
// the table compiles.
template <auto member>
TControl& Plain(Form& form) {
  return form.*member;
}

// The page control's pages, in the order of their rows.
template <auto member>
TControl& Page(Form& form) {
  TTabSheet& page = form.*member;
  form.PageControl.Pages.push_back(&page);
  return page;
}

// Sunken and light yellow.
template <auto member>
TControl& TextBox(Form& form) {
  TPanel& box = form.*member;
  box.BevelOuter = bvLowered;
  box.Color = kPageTextColor;
  return box;
}

// Wrapped, on the box's yellow.
template <auto member>
TControl& Text(Form& form) {
  TLabel& text = form.*member;
  text.WordWrap = true;
  text.Color = kPageTextColor;
  return text;
}

// Underlined.
template <auto member>
TControl& Section(Form& form) {
  TLabel& label = form.*member;
  label.Font.Underline = true;
  return label;
}

template <auto member>
TWinControl& In(Form& form) {
  return form.*member;
}

TWinControl& InDialog(Form& form) {
  return form;
}

struct ControlRow {
  TControl& (*control)(Form&);
  TWinControl& (*parent)(Form&);
  Bounds bounds;
  const char* caption = "";
  int helpContext = 0;
  const char* hint = "";
};

// Each parent holds its controls in the order of their rows, which is also their tab order.
constexpr ControlRow kControls[] = {
    {Plain<&Form::PageControl>, InDialog, Bounds{0, 0, 474, 254}},
    {Page<&Form::TSParser>, In<&Form::PageControl>, kPageArea, "Class Parser"},
    {Page<&Form::TSEntries>, In<&Form::PageControl>, kPageArea, "Display"},
    {Page<&Form::TSUI>, In<&Form::PageControl>, kPageArea, "Veltrane UI"},
    {Page<&Form::TabSheet1>, In<&Form::PageControl>, kPageArea, "VCL Path"},
    {Page<&Form::TSLocalLibs>, In<&Form::PageControl>, kPageArea, "Local Libs"},
    {Page<&Form::TabSheet2>, In<&Form::PageControl>, kPageArea, "Re-Parse", 200},

    {TextBox<&Form::Panel1>, In<&Form::TSParser>, TextBoxArea(44)},
    {Text<&Form::Label1>, In<&Form::Panel1>, TextArea(44),
     "These options control the class parser : what it sees or sees not, and which entries are "
     "relevant to you, and where you should see them."},
    {Section<&Form::Label7>, In<&Form::TSParser>, SectionAt(8, 56), "Ignore/Include :"},
    {Plain<&Form::CBIgnoreForwards>, In<&Form::TSParser>, Bounds{16, 72, 440, 17},
     "Ignore forward declarations (\"TMyClass = class;\")", 90,
     "Check this option if you don't want forward class declarations\r\n"
     "to be visible in the class tree"},
    {Plain<&Form::CBIgnoreEZInheritance>, In<&Form::TSParser>, Bounds{16, 90, 440, 17},
     "Ignore EZ inheritance (\"TMyClass = class of (TOldClass);\")", 100,
     "Check this option if you don't want \"easy\" class declarations\r\n"
     "to be visible in the class tree.\r\n"
     "This concerns only sub-classings without any addition to\r\n"
     "the parent class."},
    {Plain<&Form::CBIncludeRecordsInClassTree>, In<&Form::TSParser>, Bounds{16, 108, 440, 17},
     "Include Record Types in Class Tree", 110,
     "Check if you want Record declarations to be visible\r\nin the class tree."},
    {Section<&Form::Label8>, In<&Form::TSParser>, SectionAt(8, 132), "Mirror Entries :"},
    {Plain<&Form::CBShowScope>, In<&Form::TSParser>, Bounds{16, 148, 440, 17},
     "Mirror Class Declaration Scope in Class Tree", 120,
     "Check this option if you want \"private\", \"protected\", etc.\r\n"
     "entries in the class Tree.\r\n"
     "Scopes are always visible under the \"Interface\" entry."},
    {Plain<&Form::CBShowMethodsUnder>, In<&Form::TSParser>, Bounds{16, 166, 440, 17},
     "Mirror Class Methods under \"Procedures\" && \"Functions\"", 125,
     "If this option is checked, procedure and functions wich\r\n"
     "are methods of a class will be visible in both the class tree\r\n"
     "and the \"Procedures\" and \"Functions\" entries"},

    {TextBox<&Form::Panel2>, In<&Form::TSEntries>, TextBoxArea(56)},
    {Text<&Form::Label2>, In<&Form::Panel2>, TextArea(56),
     "These options adjust how the entries are displayed (with or withour qualifier ? with or "
     "without parameters ?) and wether entries should be sorted in alphabetical order or kept "
     "ordered as they are in the source."},
    {Section<&Form::Label9>, In<&Form::TSEntries>, SectionAt(8, 68), "Caption Filters :"},
    {Plain<&Form::CBHideMethodKind>, In<&Form::TSEntries>, Bounds{16, 84, 440, 17},
     "Hide method kind text (\"procedure\", \"function\", ...)", 130,
     "Remove the method kind text from the entries display,\r\n"
     "ie. \"procedure MyProc(a : Integer);\"\r\n"
     "becomes \"MyProc(a : Integer);\""},
    {Plain<&Form::CBHideClassParameters>, In<&Form::TSEntries>, Bounds{16, 102, 440, 17},
     "Hide method parameters, just keep class && name", 130,
     "Removes the method/proc/func parameters from the entry text\r\n"
     "ie. \"procedure MyProc(a : Integer);\"\r\n"
     "becomes \"procedure MyProc\""},
    {Section<&Form::Label10>, In<&Form::TSEntries>, SectionAt(8, 126), "Sorting :"},
    {Plain<&Form::CBSortTheNode>, In<&Form::TSEntries>, Bounds{16, 142, 440, 17},
     "Sort Code Nodes in alphabetical order", 140,
     "Check this options if you want the entries sorted in\r\n"
     "alphabetical order. By default, the code's order is used."},

    {TextBox<&Form::Panel3>, In<&Form::TSUI>, TextBoxArea(64)},
    {Text<&Form::Label3>, In<&Form::Panel3>, TextArea(64),
     "These options adjust the appearance and behaviour of Veltrane.\r\n"
     "You can choose invokation key (CTRL+W by default), which entry will be focused when "
     "Veltrane is invoked, popup size and double-click handling ([Enter] key always warps)."},
    {Plain<&Form::Label11>, In<&Form::TSUI>, Bounds{8, 80, 84, 13}, "ShortCut Key :"},
    {Plain<&Form::EDShortCut>, In<&Form::TSUI>, Bounds{96, 76, 116, 21}, "", 0,
     "Veltrane invokation key (CTRL+W by default).\r\n"
     "See Delphi's TextToShortCut function for more info."},
    // Wide enough for the longest item in the condensed face.
    {Plain<&Form::Label12>, In<&Form::TSUI>, Bounds{222, 80, 76, 13}, "Default Entry :"},
    {Plain<&Form::CBDefaultEntry>, In<&Form::TSUI>, Bounds{302, 76, 160, 21}, "", 150},
    {Plain<&Form::CBRememberDrills>, In<&Form::TSUI>, Bounds{8, 104, 220, 17},
     "Remember Drills between invokations"},
    {Section<&Form::Label13>, In<&Form::TSUI>, SectionAt(8, 128), "Cosmetics :"},
    {Plain<&Form::CBHeight>, In<&Form::TSUI>, Bounds{16, 144, 216, 17},
     "Window Height = Full Screen Height", 160,
     "If this option is checked, the Veltrane window will use \r\n"
     "the full screen height, else, only 2/3 of the screen height."},
    {Plain<&Form::CBToolBar>, In<&Form::TSUI>, Bounds{16, 162, 216, 17},
     "Activate Shorcut ToolBar"},
    {Section<&Form::Label14>, In<&Form::TSUI>, SectionAt(240, 128), "Behaviour :"},
    {Plain<&Form::Label15>, In<&Form::TSUI>, Bounds{248, 144, 200, 13}, "A double-click on a node"},
    {Plain<&Form::RBWarpToCode>, In<&Form::TSUI>, Bounds{256, 160, 200, 17},
     "Warps to code position", 170},
    {Plain<&Form::RBExpand>, In<&Form::TSUI>, Bounds{256, 178, 200, 17}, "Expands node or Warps",
     170},

    {TextBox<&Form::Panel4>, In<&Form::TabSheet1>, TextBoxArea(56)},
    {Text<&Form::Label4>, In<&Form::Panel4>, TextArea(56),
     "Veltrane offers direct access to files stored within a directory structure.\r\n"
     "This entry allows to set the VCL source directory (you need the C/S version of Delphi)."},
    {Section<&Form::Label16>, In<&Form::TabSheet1>, SectionAt(8, 68), "Delphi VCL Source Path :"},
    {Plain<&Form::RBNone>, In<&Form::TabSheet1>, Bounds{16, 84, 440, 17}, "None / Unavailable", 180,
     "Check this option to remove the \"VCL Source\" Entry"},
    {Plain<&Form::RBStandard>, In<&Form::TabSheet1>, Bounds{16, 102, 440, 17},
     "C:\\Program Files\\Borland\\Delphi 3\\Source", 180,
     "Check this options if you installed Delphi 3 VCL Source in the default path"},
    {Plain<&Form::RBStandardD4>, In<&Form::TabSheet1>, Bounds{16, 120, 440, 17},
     "C:\\Program Files\\Borland\\Delphi 4\\Sources", 180,
     "Check this options if you installed Delphi 4 VCL Source in the default path"},
    {Plain<&Form::RBCustom>, In<&Form::TabSheet1>, Bounds{16, 140, 17, 17}, "", 180,
     "Check to specify a custom VCL path"},
    {Plain<&Form::EDPath>, In<&Form::TabSheet1>, Bounds{36, 138, 420, 21}, "", 180,
     "Enter your custom VCL path here"},

    {TextBox<&Form::Panel5>, In<&Form::TSLocalLibs>, TextBoxArea(44)},
    {Text<&Form::Label5>, In<&Form::Panel5>, TextArea(44),
     "Veltrane offers direct access to files stored within a directory structure.\r\n"
     "This entry allows to set your Local Libraries (entry name and path)."},
    {Plain<&Form::LVLocalLibs>, In<&Form::TSLocalLibs>, Bounds{4, 52, 458, 140}, "", 0,
     "Local Libs directories\r\n"
     "+ Use Add button to add a new entry.\r\n"
     "+ Use Del key to remove an entry.\r\n"
     "+ Double-Click to Edit Path"},
    {Plain<&Form::EDNewEntry>, In<&Form::TSLocalLibs>, Bounds{4, 198, 100, 21}},
    {Plain<&Form::EDNewPath>, In<&Form::TSLocalLibs>, Bounds{108, 198, 300, 21}},
    {Plain<&Form::BUAdd>, In<&Form::TSLocalLibs>, Bounds{412, 196, 50, 25}, "Add"},

    {TextBox<&Form::Panel6>, In<&Form::TabSheet2>, TextBoxArea(124)},
    {Text<&Form::Label6>, In<&Form::Panel6>, TextArea(124),
     "Veltrane default behaviour is to fully re-parse the active unit each time it is invoked.\r\n"
     "This means that what you see in the tree is always up-to-date, but can eat up some time if "
     "you're on a slow computer and browsing a very large file (100 Ko or more, such monsters "
     "exist in the VCL).\r\n"
     "Veltrane can activate a comparison mechanism before re-parsing a unit : it will re-parse "
     "and re-build the tree only if something changed in the source.\r\n"
     "This options allows you tune the comparison mechanism activation for files of a certain "
     "size."},
    {Section<&Form::Label17>, In<&Form::TabSheet2>, SectionAt(8, 130), "Re-Parse Comparison :"},
    {Plain<&Form::RBParseAlways>, In<&Form::TabSheet2>, Bounds{16, 144, 440, 16},
     "Never compare, Always re-parse", 200,
     "Unit is parsed each time Veltrane is invoked.\r\n"
     "This should be your option if you're not having a look at the VCL."},
    {Plain<&Form::RBParse8000>, In<&Form::TabSheet2>, Bounds{16, 160, 440, 16},
     "If Unit has more than 8000 lines", 200,
     "Really big units are not re-parsed (approx. 200k and more)\r\n"
     "I know just 2 cases : comctrls (391k) and dbtables (235k)"},
    {Plain<&Form::RBParse4000>, In<&Form::TabSheet2>, Bounds{16, 176, 440, 16},
     "If Unit has more than 4000 lines", 200,
     "Big units are not re-parsed (approx. 100k and more)\r\n"
     "There are some of these in the VCL (classes, stdctrls...)"},
    {Plain<&Form::RBParse2000>, In<&Form::TabSheet2>, Bounds{16, 192, 440, 16},
     "If Unit has more than 2000 lines", 200,
     "Large units are not re-parsed (approx. 50k and more)"},
    {Plain<&Form::RBCompareAlways>, In<&Form::TabSheet2>, Bounds{16, 208, 440, 16},
     "Always compare before parsing", 200,
     "Source Comparison is always performed before re-parsing"},

    {Plain<&Form::Button1>, InDialog, Bounds{199, 260, 75, 25}, "Ok"},
    {Plain<&Form::BBHelp>, InDialog, Bounds{391, 260, 75, 25}, "Help"},
};

struct MenuRow {
  TMenuItem& (*item)(Form&);
  const char* caption;  // "-" for a separator
};

template <auto member>
TMenuItem& Item(Form& form) {
  return form.*member;
}

constexpr MenuRow kLocalLibsMenu[] = {
    {Item<&Form::MIEditName>, "Edit Entry Name"},
    {Item<&Form::MIEditPath>, "Edit Entry Path"},
    {Item<&Form::N1>, "-"},
    {Item<&Form::MIMoveUp>, "Move Entry Up"},
    {Item<&Form::MIMoveDown>, "Move Entry Down"},
    {Item<&Form::N2>, "-"},
    {Item<&Form::MIRemoveEntry>, "Remove Entry"},
};

}  // namespace

void TVeltraneOptions::InitializeComponents() {
  Caption = "Veltrane - Options";
  ClientWidth = 474;
  ClientHeight = 290;
  BorderStyle = bsDialog;
  Position = poScreenCenter;
  ShowHint = true;
  HelpFile = "Veltrane.hlp";
  HelpContext = 60;

  for (const ControlRow& row : kControls) {
    TControl& control = row.control(*this);
    control.SetParent(&row.parent(*this));
    control.Left = row.bounds.left;
    control.Top = row.bounds.top;
    control.Width = row.bounds.width;
    control.Height = row.bounds.height;
    control.Caption = row.caption;
    control.HelpContext = row.helpContext;
    control.Hint = row.hint;
  }

  PageControl.HotTrack = true;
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
  CBDefaultEntry.DropDownCount = static_cast<int>(CBDefaultEntry.Items.size());  // all of them
  DisablePathEdit();
  LVLocalLibs.ViewStyle = vsReport;
  LVLocalLibs.Columns = {{"Entry Name", 100}, {"Entry Path", 333}};
  LVLocalLibs.ColumnClick = false;
  LVLocalLibs.RowSelect = true;
  LVLocalLibs.HotTrack = true;
  LVLocalLibs.PopupMenu = &PMLocalLibs;
  RBParseAlways.Tag = 0;
  RBParse8000.Tag = 1;
  RBParse4000.Tag = 2;
  RBParse2000.Tag = 3;
  RBCompareAlways.Tag = 4;

  // Menus are no controls; registered, they are found by name as the controls are.
  AddComponent(PMLocalLibs);
  for (const MenuRow& row : kLocalLibsMenu) {
    TMenuItem& item = row.item(*this);
    item.Caption = row.caption;
    PMLocalLibs.Items.push_back(&item);
    AddComponent(item);
  }
}

}  // namespace veltrane
