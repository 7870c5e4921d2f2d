// Loading and storing the settings under HKEY_CURRENT_USER\Software\Veltrane.
#include "platform/AsciiText.h"
#include "platform/Registry.h"
#include "settings/FVeltraneOptions.h"

namespace veltrane {

namespace {

constexpr const char* kOptionsKey = "Software\\Veltrane";

}  // namespace

std::array<BoolSetting, 10> TVeltraneOptions::LeadingBools() {
  return {{{"CBIgnoreForwards", false, &CBIgnoreForwards},
           {"CBIgnoreEZInheritance", false, &CBIgnoreEZInheritance},
           {"CBSortTheNodes", false, &CBSortTheNode},
           {"RBWarpToCode", false, &RBWarpToCode},
           {"CBHideMethodKind", true, &CBHideMethodKind},
           {"CBHideClassParameters", false, &CBHideClassParameters},
           {"CBHeight", false, &CBHeight},
           {"CBIncludeRecordsInClassTree", false, &CBIncludeRecordsInClassTree},
           {"CBShowScope", false, &CBShowScope},
           {"CBShowMethodsUnder", true, &CBShowMethodsUnder}}};
}

TButtonControl* TVeltraneOptions::BoolHolder(std::string_view name) {
  for (const BoolSetting& setting : LeadingBools()) {
    if (name == setting.name) return setting.holder;
  }
  return nullptr;
}

// The host's own keys say where its sources are; without them the built-in captions stay.
void TVeltraneOptions::DetectStandardVclPaths() {
  TRegistry reg;
  reg.RootKey = HKEY_LOCAL_MACHINE;
  if (reg.OpenKey("Software\\Borland\\Delphi\\3.0", false)) {
    if (const auto root = reg.ReadString("RootDir")) RBStandard.Caption = *root + "/Source";
    reg.CloseKey();
  }
  if (reg.OpenKey("Software\\Borland\\Delphi\\4.0", false)) {
    if (const auto root = reg.ReadString("RootDir")) RBStandardD4.Caption = *root + "/Sources";
    reg.CloseKey();
  }
}

// A key that cannot be opened leaves every value absent: the defaults are live, nothing is
// stored, and the host editor, with the user's unsaved work, goes on running.
void TVeltraneOptions::LoadSettings() {
  DetectStandardVclPaths();
  TRegistry reg;
  if (!reg.OpenKey(kOptionsKey, true))
    Toolkit().ShowMessage("Registry Access Failed : Software\\Veltrane");

  for (const BoolSetting& setting : LeadingBools()) {
    setting.holder->SetChecked(reg.ReadBool(setting.name).value_or(setting.byDefault));
    if (setting.holder == &RBWarpToCode) RBExpand.SetChecked(!RBWarpToCode.Checked());
  }

  vclPath = reg.ReadString("VCLPath").value_or(RBStandard.Caption);
  EDPath.SetText("");
  DisablePathEdit();
  if (vclPath.empty()) {
    RBNone.SetChecked(true);
  } else if (SameText(vclPath, RBStandard.Caption)) {
    vclPath = RBStandard.Caption;
    RBStandard.SetChecked(true);
  } else if (SameText(vclPath, RBStandardD4.Caption)) {
    vclPath = RBStandardD4.Caption;
    RBStandardD4.SetChecked(true);
  } else {
    EDPath.SetText(vclPath);
    RBCustom.SetChecked(true);
  }

  localLibPath = reg.ReadString("LocalLibPath").value_or("");
  LLStringToLV();

  // Selecting the button sets compareOption to its value, so anything outside 1 to 4 becomes 0.
  compareOption = reg.ReadInteger("CompareOption").value_or(2);
  switch (compareOption) {
    case 1:
      RBParse8000.SetChecked(true);
      break;
    case 2:
      RBParse4000.SetChecked(true);
      break;
    case 3:
      RBParse2000.SetChecked(true);
      break;
    case 4:
      RBCompareAlways.SetChecked(true);
      break;
    default:
      RBParseAlways.SetChecked(true);
  }

  // An entry the combo box does not have focuses the default one.
  const int entry = reg.ReadInteger("CBDefaultEntry").value_or(0);
  CBDefaultEntry.ItemIndex =
      entry >= 0 && entry < static_cast<int>(CBDefaultEntry.Items.size()) ? entry : 0;

  CBRememberDrills.SetChecked(reg.ReadBool("CBRememberDrills").value_or(false));
  CBToolBar.SetChecked(reg.ReadBool("ToolBar").value_or(true));
  EDShortCut.SetText(reg.ReadString("EDShortCut").value_or("CTRL+W"));
  reg.CloseKey();
}

bool TVeltraneOptions::SaveSettings() {
  LVToLLString();
  TRegistry reg;
  bool stored = reg.OpenKey(kOptionsKey, true);
  for (const BoolSetting& setting : LeadingBools()) {
    stored = stored && reg.WriteBool(setting.name, setting.holder->Checked());
  }
  stored = stored && reg.WriteString("VCLPath", vclPath) &&
           reg.WriteString("LocalLibPath", localLibPath) &&
           reg.WriteInteger("CompareOption", compareOption) &&
           reg.WriteInteger("CBDefaultEntry", CBDefaultEntry.ItemIndex) &&
           reg.WriteBool("CBRememberDrills", CBRememberDrills.Checked()) &&
           reg.WriteBool("ToolBar", CBToolBar.Checked()) &&
           reg.WriteString("EDShortCut", EDShortCut.Text());
  reg.CloseKey();
  if (!stored) Toolkit().ShowMessage("Registry Access Fail : Software\\Veltrane");
  return stored;
}

}  // namespace veltrane
