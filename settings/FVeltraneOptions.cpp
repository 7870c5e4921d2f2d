/*
 * Runs the options dialog: the constructor lays out the controls, connects their events and loads
 * the settings, and from then on the handlers keep controls and globals in step. A click or a
 * typed path changes vclPath or compareOption at once, without waiting for OK. The local libraries
 * differ: their rows are edited in the list and reach localLibPath only through LVToLLString,
 * which a move and a store both run. Button1Click checks the hot key before it applies, stores and
 * closes.
 */
#include "settings/FVeltraneOptions.h"

#include <algorithm>
#include <utility>

#include "platform/CommaText.h"
#include "platform/ShortCut.h"

namespace veltrane {

std::unique_ptr<TVeltraneOptions> VeltraneOptions;
std::string vclPath;
std::string localLibPath;
int compareOption = 0;
bool optionsChanged = false;
void (*applyShortCut)(int ShortCut) = nullptr;

void FinalizeFVeltraneOptions() {
  vclPath.clear();
  localLibPath.clear();
}

// The order matters: the handlers are connected to controls that are already laid out, and they
// are in place by the time FormCreate loads the settings.
TVeltraneOptions::TVeltraneOptions() : TForm("TVeltraneOptions") {
  InitializeComponents();
  ConnectEvents();
  FormCreate(this);
}

TVeltraneOptions::~TVeltraneOptions() {
  FormDestroy(this);
}

bool TVeltraneOptions::IsOn(ParserOption option) const {
  // The holder is dereferenced unchecked, so each ParserOption must map to a Bool setting;
  // BoolHolder gives none for other types.
  return BoolHolder(SettingIdOf(option))->Checked();
}

void TVeltraneOptions::ConnectEvents() {
  RBNone.OnClick = [this](TObject* sender) { RBNoneClick(sender); };
  RBStandard.OnClick = [this](TObject* sender) { RBStandardClick(sender); };
  RBStandardD4.OnClick = [this](TObject* sender) { RBStandardD4Click(sender); };
  RBCustom.OnClick = [this](TObject* sender) { RBCustomClick(sender); };
  EDPath.OnChange = [this](TObject* sender) { EDPathChange(sender); };
  // One handler serves all five buttons, since it reads the choice from the sender's Tag.
  for (TRadioButton* rb :
       {&RBParseAlways, &RBParse8000, &RBParse4000, &RBParse2000, &RBCompareAlways})
    rb->OnClick = [this](TObject* sender) { RBParseAlwaysClick(sender); };
  Button1.OnClick = [this](TObject* sender) { Button1Click(sender); };
  BBHelp.OnClick = [this](TObject* sender) { BBHelpClick(sender); };
  OnKeyDown = [this](TObject* sender, int& key, TShiftState shift) {
    FormKeyDown(sender, key, shift);
  };
  BUAdd.OnClick = [this](TObject* sender) { BUAddClick(sender); };
  LVLocalLibs.OnDblClick = [this](TObject* sender) { LVLocalLibsDblClick(sender); };
  LVLocalLibs.OnKeyDown = [this](TObject* sender, int& key, TShiftState shift) {
    LVLocalLibsKeyDown(sender, key, shift);
  };
  PMLocalLibs.OnPopup = [this](TObject* sender) { PMLocalLibsPopup(sender); };
  MIEditName.OnClick = [this](TObject* sender) { MIEditNameClick(sender); };
  MIEditPath.OnClick = [this](TObject* sender) { LVLocalLibsDblClick(sender); };
  MIMoveUp.OnClick = [this](TObject* sender) { MIMoveUpClick(sender); };
  MIMoveDown.OnClick = [this](TObject* sender) { MIMoveDownClick(sender); };
  MIRemoveEntry.OnClick = [this](TObject* sender) { MIRemoveEntryClick(sender); };
}

void TVeltraneOptions::FormCreate(TObject*) {
  // The dialog's hints are long; they stay up for ten seconds.
  FHintHidePause = Toolkit().HintHidePause();
  // The old pause has to be saved before this call, or FormDestroy would put back 10000 instead of
  // the toolkit's own value.
  Toolkit().SetHintHidePause(10000);
  PageControl.ActivePageIndex = 0;
  LoadSettings();
}

void TVeltraneOptions::FormDestroy(TObject*) {
  Toolkit().SetHintHidePause(FHintHidePause);
}

// Disabling the edit is more than looks: EDPathChange tests Enabled, so text changed from here on
// no longer replaces vclPath.
void TVeltraneOptions::DisablePathEdit() {
  EDPath.Enabled = false;
  EDPath.Color = clBtnFace;
}

void TVeltraneOptions::RBNoneClick(TObject*) {
  vclPath.clear();
  DisablePathEdit();
}

void TVeltraneOptions::RBStandardClick(TObject*) {
  // The caption itself is used as the path, so rewording it changes the directory.
  vclPath = RBStandard.Caption;
  DisablePathEdit();
}

void TVeltraneOptions::RBStandardD4Click(TObject*) {
  vclPath = RBStandardD4.Caption;
  DisablePathEdit();
}

void TVeltraneOptions::RBCustomClick(TObject*) {
  vclPath = EDPath.Text();
  // Reverses DisablePathEdit, after which typing reaches vclPath through EDPathChange.
  EDPath.Enabled = true;
  EDPath.Color = clWindow;
}

// A typed path is used without its trailing "/"; selecting RBCustom takes the text unchanged.
// The root directory keeps its "/": the empty path would mean no VCL source at all.
void TVeltraneOptions::EDPathChange(TObject*) {
  if (EDPath.Enabled) vclPath = EDPath.Text();
  // Removes a single "/": "/vcl/" becomes "/vcl", and "/" stays because its size is 1.
  if (vclPath.size() > 1 && vclPath.back() == '/') vclPath.pop_back();
}

void TVeltraneOptions::RBParseAlwaysClick(TObject* Sender) {
  // A sender that is no TComponent, or a null one, leaves compareOption as it was.
  if (const auto* button = dynamic_cast<const TComponent*>(Sender)) compareOption = button->Tag;
}

void TVeltraneOptions::BBHelpClick(TObject*) {
  Toolkit().HelpContext(HelpFile, HelpContext);
}

void TVeltraneOptions::FormKeyDown(TObject* Sender, int& Key, TShiftState Shift) {
  if (Key != VK_F1 || Shift != 0) return;
  // By VCL convention a key set to zero counts as handled, so F1 is not processed further.
  Key = 0;
  BBHelpClick(Sender);
}

void TVeltraneOptions::Button1Click(TObject*) {
  // The text is turned into a key code and back, which gives its normal spelling. An empty result
  // counts as invalid and returns before anything has been changed.
  const TShortCut shortCut = TextToShortCut(EDShortCut.Text());
  const std::string normal = ShortCutToText(shortCut);
  if (normal.empty()) {
    Toolkit().MessageDlg("Shortcut syntax is Invalid.\r\nCorrect it please.", mtError, mbOK);
    return;
  }
  EDShortCut.SetText(normal);
  if (applyShortCut) applyShortCut(shortCut);
  optionsChanged = true;
  // A store that failed was told to the user; the dialog stays open, its changes still live, so
  // that OK can be tried again.
  if (!SaveSettings()) return;
  ModalResult = mrOk;
  Close();
}

void TVeltraneOptions::BUAddClick(TObject*) {
  const std::string& name = EDNewEntry.Text();
  // The new row lives only in the list until LVToLLString next runs. Neither an empty path nor a
  // name already in use is refused.
  LVLocalLibs.Items.push_back({name.empty() ? "NewEntry" : name, {EDNewPath.Text()}});
}

// The box is modal but the rows are not frozen behind it: the answer goes to the row asked
// about, if it is still there.
void TVeltraneOptions::LVLocalLibsDblClick(TObject*) {
  const TListItem* row = LVLocalLibs.Selected();
  if (!row) return;
  // The index and the directory are copied out before the box opens, because a row added or
  // removed meanwhile can leave the row pointer dangling.
  const std::size_t index = static_cast<std::size_t>(LVLocalLibs.ItemIndex);
  const std::string directory = row->SubItems.empty() ? std::string() : row->SubItems[0];
  std::string answer =
      Toolkit().InputBox("Local Libs", "Enter Path for " + row->Caption, directory);
  if (index >= LVLocalLibs.Items.size()) return;
  std::vector<std::string>& subItems = LVLocalLibs.Items[index].SubItems;
  // A row may come without sub-items; it gets one here so that the assignment below has an element
  // to write to.
  if (subItems.empty()) subItems.emplace_back();
  subItems[0] = std::move(answer);
}

void TVeltraneOptions::LVLocalLibsKeyDown(TObject*, int& Key, TShiftState) {
  // While a name is edited in place, the keys belong to the name.
  if (LVLocalLibs.IsEditing() || !LVLocalLibs.Selected()) return;
  if (Key == VK_DELETE || Key == VK_BACK) AskRemoveSelected();
}

// Needs a selected row: without one, ItemIndex would be no valid index, and the caption is read
// before any range check. LVLocalLibsKeyDown makes that test.
void TVeltraneOptions::AskRemoveSelected() {
  const std::size_t index = static_cast<std::size_t>(LVLocalLibs.ItemIndex);
  const std::string question = "Remove Entry \"" + LVLocalLibs.Items[index].Caption + "\" ?";
  if (Toolkit().MessageDlg(question, mtConfirmation, mbYes | mbNo) != mrYes) return;
  if (index >= LVLocalLibs.Items.size()) return;
  // An in-place edit may have begun while the question was up; it is dropped before the erase
  // shifts the rows that follow.
  LVLocalLibs.CancelEdit();
  LVLocalLibs.Items.erase(LVLocalLibs.Items.begin() + static_cast<std::ptrdiff_t>(index));
  // Without this the index would name the next row: with A, B and C, removing B leaves index 1 on
  // C, and another Delete would ask about that.
  LVLocalLibs.ItemIndex = -1;
}

// Only the two edit items are greyed out. Moving and removing stay enabled, and their handlers do
// nothing when no row is selected.
void TVeltraneOptions::PMLocalLibsPopup(TObject*) {
  const bool selected = LVLocalLibs.Selected() != nullptr;
  MIEditName.Enabled = selected;
  MIEditPath.Enabled = selected;
}

void TVeltraneOptions::MIEditNameClick(TObject*) {
  if (LVLocalLibs.Selected()) LVLocalLibs.EditCaption(LVLocalLibs.ItemIndex);
}

void TVeltraneOptions::MIRemoveEntryClick(TObject*) {
  // Sent through the key handler so that its guards hold here too: nothing is removed while a name
  // is being edited. The handler takes the key by reference, hence the variable.
  int key = VK_DELETE;
  LVLocalLibsKeyDown(&LVLocalLibs, key, 0);
}

void TVeltraneOptions::MIMoveUpClick(TObject*) {
  MoveSelected(-1);
}

void TVeltraneOptions::MIMoveDownClick(TObject*) {
  MoveSelected(1);
}

// The rows travel through localLibPath, so a move also commits rows added since the last OK.
void TVeltraneOptions::MoveSelected(int step) {
  const int from = LVLocalLibs.ItemIndex;
  const int to = from + step;
  // The test for a selection is needed beside the range check: from -1, a step of 1 would give the
  // valid looking row 0.
  if (!LVLocalLibs.Selected() || to < 0 || to >= static_cast<int>(LVLocalLibs.Items.size())) return;
  LVToLLString();
  std::vector<std::string> entries = ReadCommaText(localLibPath);
  if (std::max(from, to) >= static_cast<int>(entries.size())) return;
  // With rows A, B and C, moving C up swaps entries 2 and 1 and gives A, C, B, with row 1
  // selected.
  std::swap(entries[static_cast<std::size_t>(from)], entries[static_cast<std::size_t>(to)]);
  localLibPath = WriteCommaText(entries);
  LLStringToLV();
  // Must follow LLStringToLV, which rebuilds the list and clears the selection. Restoring it lets
  // the same row be moved again.
  LVLocalLibs.ItemIndex = to;
}

void TVeltraneOptions::LLStringToLV() {
  // A text without any separator is one plain directory, as the browser reads it, even when it
  // holds blanks or commas.
  const bool plainDirectory =
      !localLibPath.empty() && localLibPath.find(kLibrarySeparator) == std::string::npos;
  // So "/my libs" becomes one row, where reading it as comma text could split it at the blank.
  const std::vector<std::string> entries =
      plainDirectory ? std::vector<std::string>{localLibPath} : ReadCommaText(localLibPath);
  LVLocalLibs.BeginUpdate();
  // An edit in progress belongs to a row that is about to vanish, so it ends before the list is
  // cleared.
  LVLocalLibs.CancelEdit();
  LVLocalLibs.Items.clear();
  LVLocalLibs.ItemIndex = -1;
  for (const std::string& text : entries) {
    const LibraryEntry entry = ReadLibraryEntry(text);
    // An entry without a name is shown as "LocalLibs", and LVToLLString then writes that caption
    // as its name: "/libs" comes back as "LocalLibs¤/libs".
    LVLocalLibs.Items.push_back({entry.named ? std::string(entry.name) : std::string("LocalLibs"),
                                 {std::string(entry.directory)}});
  }
  LVLocalLibs.EndUpdate();
}

void TVeltraneOptions::LVToLLString() {
  std::vector<std::string> entries;
  for (const TListItem& row : LVLocalLibs.Items) {
    // The separator is written even when the directory is empty, so each entry is read back as a
    // named one and not as a plain directory.
    entries.push_back(row.Caption + std::string(kLibrarySeparator) +
                      (row.SubItems.empty() ? std::string() : row.SubItems[0]));
  }
  localLibPath = WriteCommaText(entries);
}

}  // namespace veltrane
