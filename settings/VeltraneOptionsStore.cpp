// Loading and storing the settings under HKEY_CURRENT_USER\Software\Veltrane.
#include <string>
#include <utility>

#include "platform/AsciiText.h"
#include "platform/Registry.h"
#include "settings/FVeltraneOptions.h"
#include "settings/SettingsTable.h"

namespace veltrane {

namespace {

// The box's fixed text, and on a second line which store failed and why, so that the user can
// mend the file.
void TellStoreFailure(const char* text, const std::string& why) {
  Toolkit().ShowMessage(why.empty() ? std::string(text) : text + ("\n" + why));
}

}  // namespace

const TButtonControl* TVeltraneOptions::BoolHolder(SettingId id) const {
  switch (id) {
    case SettingId::CBIgnoreForwards:
      return &CBIgnoreForwards;
    case SettingId::CBIgnoreEZInheritance:
      return &CBIgnoreEZInheritance;
    case SettingId::CBSortTheNodes:
      return &CBSortTheNode;
    case SettingId::RBWarpToCode:
      return &RBWarpToCode;
    case SettingId::CBHideMethodKind:
      return &CBHideMethodKind;
    case SettingId::CBHideClassParameters:
      return &CBHideClassParameters;
    case SettingId::CBHeight:
      return &CBHeight;
    case SettingId::CBIncludeRecordsInClassTree:
      return &CBIncludeRecordsInClassTree;
    case SettingId::CBShowScope:
      return &CBShowScope;
    case SettingId::CBShowMethodsUnder:
      return &CBShowMethodsUnder;
    case SettingId::CBRememberDrills:
      return &CBRememberDrills;
    case SettingId::ToolBar:
      return &CBToolBar;
    case SettingId::VCLPath:
    case SettingId::LocalLibPath:
    case SettingId::CompareOption:
    case SettingId::CBDefaultEntry:
    case SettingId::EDShortCut:
      break;
  }
  return nullptr;
}

TButtonControl* TVeltraneOptions::BoolHolder(SettingId id) {
  return const_cast<TButtonControl*>(std::as_const(*this).BoolHolder(id));
}

SettingValue TVeltraneOptions::Current(SettingId id) const {
  if (const TButtonControl* holder = BoolHolder(id)) return holder->Checked();
  switch (id) {
    case SettingId::VCLPath:
      return vclPath;
    case SettingId::LocalLibPath:
      return localLibPath;
    case SettingId::CompareOption:
      return compareOption;
    case SettingId::CBDefaultEntry:
      return CBDefaultEntry.ItemIndex;
    case SettingId::EDShortCut:
      return EDShortCut.Text();
    default:  // the Bools, above
      return false;
  }
}

// The host's own keys say where its sources are; without them the built-in captions stay.
void TVeltraneOptions::DetectStandardVclPaths() {
  TRegistry reg;
  reg.RootKey = HKEY_LOCAL_MACHINE;
  if (reg.OpenKey("Software\\Borland\\Delphi\\3.0", false)) {
    if (const auto root = reg.ReadString("RootDir")) RBStandard.Caption = *root + "/Source";
    (void)reg.CloseKey();  // nothing written, so nothing to store
  }
  if (reg.OpenKey("Software\\Borland\\Delphi\\4.0", false)) {
    if (const auto root = reg.ReadString("RootDir")) RBStandardD4.Caption = *root + "/Sources";
    (void)reg.CloseKey();
  }
}

// A key that cannot be opened leaves every value absent: the defaults are live, nothing is
// stored, and the host editor, with the user's unsaved work, goes on running.
void TVeltraneOptions::LoadSettings() {
  DetectStandardVclPaths();
  TRegistry reg;
  if (const Status opened = reg.OpenKey(kOptionsKey, true); !opened)
    TellStoreFailure("Registry Access Failed : Software\\Veltrane", opened.error().message);
  for (const SettingEntry& setting : kSettings) {
    switch (setting.type) {
      case SettingType::kBool:
        Apply(setting.id, reg.ReadBool(setting.name).value_or(setting.defaultOn));
        break;
      case SettingType::kInteger:
        Apply(setting.id, reg.ReadInteger(setting.name).value_or(setting.defaultNumber));
        break;
      case SettingType::kString:
        Apply(setting.id,
              reg.ReadString(setting.name)
                  .value_or(setting.defaultText ? setting.defaultText : RBStandard.Caption));
        break;
    }
  }
  (void)reg.CloseKey();  // nothing written, so nothing to store
}

void TVeltraneOptions::Apply(SettingId id, const SettingValue& value) {
  if (TButtonControl* holder = BoolHolder(id)) {
    holder->SetChecked(std::get<bool>(value));
    if (id == SettingId::RBWarpToCode) RBExpand.SetChecked(!RBWarpToCode.Checked());
    return;
  }
  switch (id) {
    case SettingId::VCLPath:
      vclPath = std::get<std::string>(value);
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
      break;
    case SettingId::LocalLibPath:
      localLibPath = std::get<std::string>(value);
      LLStringToLV();
      break;
    case SettingId::CompareOption:
      // Selecting the button sets compareOption to its value, so anything outside 1 to 4
      // becomes 0.
      compareOption = std::get<int>(value);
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
      break;
    case SettingId::CBDefaultEntry: {
      // An entry the combo box does not have focuses the default one.
      const int entry = std::get<int>(value);
      CBDefaultEntry.ItemIndex =
          entry >= 0 && entry < static_cast<int>(CBDefaultEntry.Items.size()) ? entry : 0;
      break;
    }
    case SettingId::EDShortCut:
      EDShortCut.SetText(std::get<std::string>(value));
      break;
    default:  // the Bools, above
      break;
  }
}

// All values go into one open key, which commits them when it closes: the store takes them all
// or none. A failure is told to the user; the host goes on running.
bool TVeltraneOptions::SaveSettings() {
  LVToLLString();
  TRegistry reg;
  Status stored = reg.OpenKey(kOptionsKey, true);
  for (const SettingEntry& setting : kSettings) {
    if (!stored) break;
    const SettingValue value = Current(setting.id);
    switch (setting.type) {
      case SettingType::kBool:
        stored = reg.WriteBool(setting.name, std::get<bool>(value));
        break;
      case SettingType::kInteger:
        stored = reg.WriteInteger(setting.name, std::get<int>(value));
        break;
      case SettingType::kString:
        stored = reg.WriteString(setting.name, std::get<std::string>(value));
        break;
    }
  }
  // An open key refuses every write or none, so after a refusal nothing waits to be stored.
  Status committed = reg.CloseKey();
  if (stored) stored = std::move(committed);
  if (!stored)
    TellStoreFailure("Registry Access Fail : Software\\Veltrane", stored.error().message);
  return stored.ok();
}

}  // namespace veltrane
