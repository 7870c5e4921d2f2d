// The options dialog's layout: captions, hints, help contexts, pages and items of its controls.
#include "settings/FVeltraneOptions.h"

namespace veltrane {

namespace {

void Place(TControl& control, TWinControl& parent, const char* caption, int helpContext,
           const char* hint) {
  control.SetParent(&parent);
  control.Caption = caption;
  control.HelpContext = helpContext;
  control.Hint = hint;
}

void AddPage(TPageControl& pages, TTabSheet& page, const char* caption, int helpContext = 0) {
  page.SetParent(&pages);
  page.Caption = caption;
  page.HelpContext = helpContext;
  pages.Pages.push_back(&page);
}

}  // namespace

void TVeltraneOptions::InitializeComponents() {
  Caption = "Veltrane - Options";
  ClientWidth = 474;
  ClientHeight = 290;
  HelpFile = "Veltrane.hlp";
  HelpContext = 60;

  PageControl.SetParent(this);
  AddPage(PageControl, TSParser, "Class Parser");
  AddPage(PageControl, TSEntries, "Display");
  AddPage(PageControl, TSUI, "Veltrane UI");
  AddPage(PageControl, TabSheet1, "VCL Path");
  AddPage(PageControl, TSLocalLibs, "Local Libs");
  AddPage(PageControl, TabSheet2, "Re-Parse", 200);

  Place(CBIgnoreForwards, TSParser, "Ignore forward declarations (\"TMyClass = class;\")", 90,
        "Check this option if you don't want forward class declarations\r\n"
        "to be visible in the class tree");
  Place(CBIgnoreEZInheritance, TSParser,
        "Ignore EZ inheritance (\"TMyClass = class of (TOldClass);\")", 100,
        "Check this option if you don't want \"easy\" class declarations\r\n"
        "to be visible in the class tree.\r\n"
        "This concerns only sub-classings without any addition to\r\n"
        "the parent class.");
  Place(CBIncludeRecordsInClassTree, TSParser, "Include Record Types in Class Tree", 110,
        "Check if you want Record declarations to be visible\r\nin the class tree.");
  Place(CBShowScope, TSParser, "Mirror Class Declaration Scope in Class Tree", 120,
        "Check this option if you want \"private\", \"protected\", etc.\r\n"
        "entries in the class Tree.\r\n"
        "Scopes are always visible under the \"Interface\" entry.");
  Place(CBShowMethodsUnder, TSParser, "Mirror Class Methods under \"Procedures\" && \"Functions\"",
        125,
        "If this option is checked, procedure and functions wich\r\n"
        "are methods of a class will be visible in both the class tree\r\n"
        "and the \"Procedures\" and \"Functions\" entries");

  Place(CBHideMethodKind, TSEntries, "Hide method kind text (\"procedure\", \"function\", ...)",
        130,
        "Remove the method kind text from the entries display,\r\n"
        "ie. \"procedure MyProc(a : Integer);\"\r\n"
        "becomes \"MyProc(a : Integer);\"");
  Place(CBHideClassParameters, TSEntries, "Hide method parameters, just keep class && name", 130,
        "Removes the method/proc/func parameters from the entry text\r\n"
        "ie. \"procedure MyProc(a : Integer);\"\r\n"
        "becomes \"procedure MyProc\"");
  Place(CBSortTheNode, TSEntries, "Sort Code Nodes in alphabetical order", 140,
        "Check this options if you want the entries sorted in\r\n"
        "alphabetical order. By default, the code's order is used.");

  Place(EDShortCut, TSUI, "", 0,
        "Veltrane invokation key (CTRL+W by default).\r\n"
        "See Delphi's TextToShortCut function for more info.");
  Place(CBDefaultEntry, TSUI, "", 150, "");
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
  CBDefaultEntry.DropDownCount = 11;
  Place(CBRememberDrills, TSUI, "Remember Drills between invokations", 0, "");
  Place(CBHeight, TSUI, "Window Height = Full Screen Height", 160,
        "If this option is checked, the Veltrane window will use \r\n"
        "the full screen height, else, only 2/3 of the screen height.");
  Place(CBToolBar, TSUI, "Activate Shorcut ToolBar", 0, "");
  Place(RBWarpToCode, TSUI, "Warps to code position", 170, "");
  Place(RBExpand, TSUI, "Expands node or Warps", 170, "");

  Place(RBNone, TabSheet1, "None / Unavailable", 180,
        "Check this option to remove the \"VCL Source\" Entry");
  Place(RBStandard, TabSheet1, "C:\\Program Files\\Borland\\Delphi 3\\Source", 180,
        "Check this options if you installed Delphi 3 VCL Source in the default path");
  Place(RBStandardD4, TabSheet1, "C:\\Program Files\\Borland\\Delphi 4\\Sources", 180,
        "Check this options if you installed Delphi 4 VCL Source in the default path");
  Place(RBCustom, TabSheet1, "", 180, "Check to specify a custom VCL path");
  Place(EDPath, TabSheet1, "", 180, "Enter your custom VCL path here");
  EDPath.Enabled = false;
  EDPath.Color = clBtnFace;

  Place(LVLocalLibs, TSLocalLibs, "", 0,
        "Local Libs directories\r\n"
        "+ Use Add button to add a new entry.\r\n"
        "+ Use Del key to remove an entry.\r\n"
        "+ Double-Click to Edit Path");
  LVLocalLibs.Columns = {{"Entry Name", 100}, {"Entry Path", 333}};
  Place(EDNewEntry, TSLocalLibs, "", 0, "");
  Place(EDNewPath, TSLocalLibs, "", 0, "");
  Place(BUAdd, TSLocalLibs, "Add", 0, "");
  MIEditName.Caption = "Edit Entry Name";
  MIEditPath.Caption = "Edit Entry Path";
  // Separators take the character: g++ 12 -O3 warns falsely (-Wrestrict) on a one-letter literal.
  N1.Caption.assign(1, '-');
  MIMoveUp.Caption = "Move Entry Up";
  MIMoveDown.Caption = "Move Entry Down";
  N2.Caption.assign(1, '-');
  MIRemoveEntry.Caption = "Remove Entry";
  PMLocalLibs.Items = {&MIEditName, &MIEditPath, &N1, &MIMoveUp, &MIMoveDown, &N2, &MIRemoveEntry};

  Place(RBParseAlways, TabSheet2, "Never compare, Always re-parse", 200,
        "Unit is parsed each time Veltrane is invoked.\r\n"
        "This should be your option if you're not having a look at the VCL.");
  Place(RBParse8000, TabSheet2, "If Unit has more than 8000 lines", 200,
        "Really big units are not re-parsed (approx. 200k and more)\r\n"
        "I know just 2 cases : comctrls (391k) and dbtables (235k)");
  Place(RBParse4000, TabSheet2, "If Unit has more than 4000 lines", 200,
        "Big units are not re-parsed (approx. 100k and more)\r\n"
        "There are some of these in the VCL (classes, stdctrls...)");
  Place(RBParse2000, TabSheet2, "If Unit has more than 2000 lines", 200,
        "Large units are not re-parsed (approx. 50k and more)");
  Place(RBCompareAlways, TabSheet2, "Always compare before parsing", 200,
        "Source Comparison is always performed before re-parsing");
  RBParseAlways.Tag = 0;
  RBParse8000.Tag = 1;
  RBParse4000.Tag = 2;
  RBParse2000.Tag = 3;
  RBCompareAlways.Tag = 4;

  Place(Button1, *this, "Ok", 0, "");
  Place(BBHelp, *this, "", 0, "");
}

}  // namespace veltrane
