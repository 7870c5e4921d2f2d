/*
 * Shows a modal About box with the program's title, the hot key in force, a legend of the
 * navigator's icons, and buttons for the options dialog and the help. Initialization hooks
 * ShowAboutForNavigator into showAboutBox, so a request there shows the kept box or a temporary
 * one. The constructor builds the controls, connects their events and finally borrows the image
 * list of the navigator window, which therefore has to exist first. The hot key text is written
 * again at each showing and after the options dialog, since the menu item's key may have changed
 * in between.
 */
#include "expert/AboutVeltrane.h"

#include <initializer_list>
#include <utility>

#include "expert/VeltraneExpert.h"
#include "navigator/FVeltrane.h"
#include "parser/OutlineImages.h"
#include "platform/SoftAssert.h"
#include "settings/FVeltraneOptions.h"

namespace veltrane {

std::unique_ptr<TAboutVeltraneBox> AboutVeltraneBox;

namespace {

// The navigator's About button and F1: the box the add-in keeps, else one made for this showing.
void ShowAboutForNavigator() {
  if (AboutVeltraneBox) {
    AboutVeltraneBox->ShowModal();
  } else {
    // The box goes into the global while it shows, and the reset afterwards leaves the global null
    // again, so a later call builds a new one.
    AboutVeltraneBox = std::make_unique<TAboutVeltraneBox>();
    AboutVeltraneBox->ShowModal();
    AboutVeltraneBox.reset();
  }
}

}  // namespace

void InitializeAboutVeltrane() {
  AboutVeltraneBox.reset();
  optionsChanged = false;
  showAboutBox = &ShowAboutForNavigator;
}

namespace {

constexpr int kHelpContext = 10;
// The low byte of a TColor is red, so 0x000080 is red 128 with no green or blue.
constexpr TColor clMaroon = 0x000080;

using LegendRows = std::initializer_list<std::pair<const char*, int>>;

// Builds one legend group: a panel holding an underlined heading and a list with one item per row.
// The panel is disabled, so its list takes no clicks or focus. The images are only indexes here;
// they show once FormCreate gives the lists an image list.
void PlaceLegend(TPanel& panel, TLabel& heading, const char* title, TListView& list,
                 LegendRows rows, TWinControl& parent) {
  panel.SetParent(&parent);
  panel.Enabled = false;
  heading.SetParent(&panel);
  heading.Caption = title;
  heading.Font.Underline = true;
  list.SetParent(&panel);
  list.ShowColumnHeaders = false;
  list.GridLines = true;
  list.Columns = {{"", 0}};
  for (const auto& [caption, image] : rows) list.Items.push_back({caption, {}, image});
}

}  // namespace

TAboutVeltraneBox::TAboutVeltraneBox() : TForm("TAboutVeltraneBox") {
  InitializeComponents();
  OnShow = [this](TObject* sender) { FormShow(sender); };
  Button1.OnClick = [this](TObject* sender) { Button1Click(sender); };
  Button3.OnClick = [this](TObject* sender) { Button3Click(sender); };
  BBHelp.OnClick = [this](TObject* sender) { BBHelpClick(sender); };
  OnKeyDown = [this](TObject* sender, int& key, TShiftState shift) {
    FormKeyDown(sender, key, shift);
  };
  FormCreate(this);
}

void TAboutVeltraneBox::InitializeComponents() {
  Caption = "About...";
  ClientWidth = 472;
  ClientHeight = 218;
  HelpFile = "Veltrane.hlp";
  HelpContext = kHelpContext;

  Panel1.SetParent(this);
  Panel1.Width = 249;
  Panel1.BevelOuter = bvNone;
  Label1.SetParent(&Panel1);
  Label1.Caption = "Veltrane";
  Label1.Font = {"Arial", -29, false, false, clBlue};
  Label2.SetParent(&Panel1);
  Label2.Caption = "Version 1.15";
  Label3.SetParent(&Panel1);
  Label3.Caption = "A quick code navigator";
  Label4.SetParent(&Panel1);
  Label4.Caption = "for Object Pascal sources";
  Label5.SetParent(&Panel1);
  ShowHotKey();
  Label5.Font.Color = clMaroon;
  Button3.SetParent(&Panel1);
  Button3.Caption = "Options";
  Button1.SetParent(&Panel1);
  Button1.Caption = "Ok";
  Button1.Font.Bold = true;
  // Default and Cancel together let both Enter and Escape press this button.
  Button1.Default = true;
  Button1.Cancel = true;
  BBHelp.SetParent(&Panel1);
  BBHelp.Caption = "Help";

  PlaceLegend(Panel2, Label6, "Code Entries", ListView1,
              {{"interface", kImageInterface},
               {"class", kImageClass},
               {"record", kImageRecord},
               {"implementation", kImageImplementation},
               {"procedure", kImageProcedure},
               {"function", kImageFunction},
               {"constructor", kImageConstructor},
               {"destructor", kImageDestructor},
               {"class procedure", kImageClassProcedure},
               {"class function", kImageClassFunction}},
              *this);
  PlaceLegend(Panel3, Label7, "Scope", ListView2,
              {{"private", kImagePrivate},
               {"protected", kImageProtected},
               {"public", kImagePublic},
               {"published", kImagePublished}},
              *this);
  PlaceLegend(Panel4, Label8, "Files", ListView3,
              {{"Current Project", kImageProject},
               {"Pascal Unit", kImageUnit},
               {"Delphi Form", kImageFormUnit},
               {"Packet", kImagePackage},
               {"VCL Source", kImageVclSource}},
              *this);
}

void TAboutVeltraneBox::FormCreate(TObject*) {
  // The legend shows the navigator's images; it is created first.
  VELTRANE_ASSERT(VeltraneForm, return );
  // The lists only point at the navigator's image list, so the box must be freed before
  // VeltraneForm, as FinalizeVeltraneExpert does. Without a navigator the assertion returns early
  // and the legend stays without images.
  TImageList* images = &VeltraneForm->ILStates;
  for (TListView* list : {&ListView1, &ListView2, &ListView3}) list->SmallImages = images;
}

// Asks MenuItemShortCut for the key the menu item really has, not the stored setting. A key whose
// text is "F8" gives "F8 opens the navigator."; an empty text gives the sentence that there is
// none.
void TAboutVeltraneBox::ShowHotKey() {
  const std::string hotKey = ShortCutToText(MenuItemShortCut());
  Label5.Caption =
      (hotKey.empty() ? "The navigator has no hot key." : hotKey + " opens the navigator.") +
      "\r\nDigits jump to the entries,\r\nEnter warps to the code,\r\nEscape closes it.";
}

void TAboutVeltraneBox::FormShow(TObject*) {
  // Clears what earlier showings left, so the flag tells only of changes made from here on.
  optionsChanged = false;
  ShowHotKey();
}

void TAboutVeltraneBox::Button1Click(TObject*) {
  ModalResult = mrOk;
  Close();
}

// Uses an options dialog that exists already and leaves it alive; one made here is freed as soon
// as it closes.
void TAboutVeltraneBox::Button3Click(TObject*) {
  if (VeltraneOptions) {
    VeltraneOptions->ShowModal();
  } else {
    VeltraneOptions = std::make_unique<TVeltraneOptions>();
    VeltraneOptions->ShowModal();
    VeltraneOptions.reset();
  }
  ShowHotKey();
}

void TAboutVeltraneBox::BBHelpClick(TObject*) {
  Toolkit().HelpContext(HelpFile, HelpContext);
}

void TAboutVeltraneBox::FormKeyDown(TObject* Sender, int& Key, TShiftState Shift) {
  if (Key != VK_F1 || Shift != 0) return;
  // A key set to 0 counts as handled, so F1 is not processed a second time after the help opens.
  Key = 0;
  BBHelpClick(Sender);
}

}  // namespace veltrane
