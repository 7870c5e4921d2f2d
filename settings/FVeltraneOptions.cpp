#include "settings/FVeltraneOptions.h"

#include "platform/CommaText.h"

namespace veltrane {

std::unique_ptr<TVeltraneOptions> VeltraneOptions;
std::string vclPath;
std::string localLibPath;
int compareOption = 0;

void FinalizeFVeltraneOptions() {
  vclPath.clear();
  localLibPath.clear();
}

TVeltraneOptions::TVeltraneOptions() : TForm("TVeltraneOptions") {
  InitializeComponents();
  ConnectEvents();
  FormCreate(this);
}

TVeltraneOptions::~TVeltraneOptions() {
  FormDestroy(this);
}

bool TVeltraneOptions::IsOn(ParserOption option) const {
  return BoolHolder(SettingIdOf(option))->Checked();
}

void TVeltraneOptions::ConnectEvents() {
  RBNone.OnClick = [this](TObject* sender) { RBNoneClick(sender); };
  RBStandard.OnClick = [this](TObject* sender) { RBStandardClick(sender); };
  RBStandardD4.OnClick = [this](TObject* sender) { RBStandardD4Click(sender); };
  RBCustom.OnClick = [this](TObject* sender) { RBCustomClick(sender); };
  EDPath.OnChange = [this](TObject* sender) { EDPathChange(sender); };
  for (TRadioButton* rb :
       {&RBParseAlways, &RBParse8000, &RBParse4000, &RBParse2000, &RBCompareAlways})
    rb->OnClick = [this](TObject* sender) { RBParseAlwaysClick(sender); };
}

void TVeltraneOptions::FormCreate(TObject*) {
  // The dialog's hints are long; they stay up for ten seconds.
  FHintHidePause = Toolkit().HintHidePause();
  Toolkit().SetHintHidePause(10000);
  PageControl.ActivePageIndex = 0;
  LoadSettings();
}

void TVeltraneOptions::FormDestroy(TObject*) {
  Toolkit().SetHintHidePause(FHintHidePause);
}

void TVeltraneOptions::DisablePathEdit() {
  EDPath.Enabled = false;
  EDPath.Color = clBtnFace;
}

void TVeltraneOptions::RBNoneClick(TObject*) {
  vclPath.clear();
  DisablePathEdit();
}

void TVeltraneOptions::RBStandardClick(TObject*) {
  vclPath = RBStandard.Caption;
  DisablePathEdit();
}

void TVeltraneOptions::RBStandardD4Click(TObject*) {
  vclPath = RBStandardD4.Caption;
  DisablePathEdit();
}

void TVeltraneOptions::RBCustomClick(TObject*) {
  vclPath = EDPath.Text();
  EDPath.Enabled = true;
  EDPath.Color = clWindow;
}

// A typed path is used without its trailing "/"; selecting RBCustom takes the text unchanged.
void TVeltraneOptions::EDPathChange(TObject*) {
  if (EDPath.Enabled) vclPath = EDPath.Text();
  if (!vclPath.empty() && vclPath.back() == '/') vclPath.pop_back();
}

void TVeltraneOptions::RBParseAlwaysClick(TObject* Sender) {
  if (const auto* button = dynamic_cast<const TComponent*>(Sender)) compareOption = button->Tag;
}

void TVeltraneOptions::LLStringToLV() {
  const std::vector<std::string> entries = ReadCommaText(localLibPath);
  LVLocalLibs.BeginUpdate();
  LVLocalLibs.Items.clear();
  LVLocalLibs.ItemIndex = -1;
  for (const std::string& entry : entries) {
    const std::size_t separator = entry.find(kLibrarySeparator);
    if (separator == std::string::npos) {
      LVLocalLibs.Items.push_back({"LocalLibs", {entry}});
    } else {
      LVLocalLibs.Items.push_back(
          {entry.substr(0, separator), {entry.substr(separator + kLibrarySeparator.size())}});
    }
  }
  LVLocalLibs.EndUpdate();
}

void TVeltraneOptions::LVToLLString() {
  std::vector<std::string> entries;
  for (const TListItem& row : LVLocalLibs.Items) {
    entries.push_back(row.Caption + std::string(kLibrarySeparator) +
                      (row.SubItems.empty() ? std::string() : row.SubItems[0]));
  }
  localLibPath = WriteCommaText(entries);
}

}  // namespace veltrane
