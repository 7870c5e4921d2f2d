#include "expert/VeltraneExpert.h"

#include <memory>

#include "expert/AboutVeltrane.h"
#include "navigator/FVeltrane.h"
#include "platform/Registry.h"
#include "platform/runtime/HostRuntime.h"
#include "settings/FVeltraneOptions.h"
#include "settings/SettingsTable.h"

namespace veltrane {

namespace {

constexpr const char* kGoToItem = "SearchGoToItem";
// The component name of the inserted item: the add-in object's class name and "Item".
constexpr const char* kMenuItemName = "TMyExpertItem";
constexpr TIMenuFlags kMenuFlags = 6;

struct ExpertUnitState {
  TIToolServices* toolServices = nullptr;
  TMyExpert* expert = nullptr;  // owned by the host once registered
  int insertionIndex = 0;
  TShortCut shortCut = 0;      // registered, as read at registration
  TShortCut itemShortCut = 0;  // what the inserted item has now
};

ExpertUnitState unit;

// Creates the window at its first use and keeps it, so later calls find the same form.
void EnsureNavigator() {
  if (!VeltraneForm) VeltraneForm = std::make_unique<TVeltraneForm>();
}

// The item's handler does not reach the add-in object, which the host owns and may release
// before a menu item that could not be removed.
void ShowNavigator() {
  EnsureNavigator();
  VeltraneForm->ShowModal();
}

// A key that does not open holds no value, so the hot key is the default, as every other setting
// is then; the settings' loading tells the user why the store failed.
TShortCut StoredShortCut() {
  const SettingEntry& setting = SettingOf(SettingId::EDShortCut);
  TRegistry reg;
  (void)reg.OpenKey(kOptionsKey, true);
  const std::optional<std::string> text = reg.ReadString(setting.name);
  (void)reg.CloseKey();
  return TextToShortCut(text.value_or(setting.defaultText));
}

}  // namespace

std::string TMyExpert::GetName() {
  return "Veltrane";
}
std::string TMyExpert::GetAuthor() {
  return "The Veltrane developers";
}
std::string TMyExpert::GetComment() {
  return "Quick Code Navigation Expert";
}
std::string TMyExpert::GetPage() {
  return "Experts";
}
std::uintptr_t TMyExpert::GetGlyph() {
  return 0;
}
TExpertStyle TMyExpert::GetStyle() {
  return 0;
}
TExpertState TMyExpert::GetState() {
  return 1;
}
std::string TMyExpert::GetIDString() {
  return "Mosk.Veltrane";
}
std::string TMyExpert::GetMenuText() {
  return "About Veltrane";
}

void TMyExpert::Execute() {
  // The navigator has to come first, because the box's constructor takes the legend's images from
  // it.
  EnsureNavigator();
  if (!AboutVeltraneBox) AboutVeltraneBox = std::make_unique<TAboutVeltraneBox>();
  AboutVeltraneBox->ShowModal();
}

void TMyExpert::OnMenuClick(TIMenuItemIntf*) {
  ShowNavigator();
}

extern "C" void Register() {
  unit.toolServices = ToolServices;
  if (!unit.toolServices) return;
  auto expert = std::make_unique<TMyExpert>();
  unit.expert = expert.get();
  RegisterLibraryExpert(std::move(expert));

  std::unique_ptr<TIMainMenuIntf> mainMenu = unit.toolServices->GetMainMenu();
  if (!mainMenu) {
    Toolkit().ShowMessage("No Main Menu !");
    return;
  }
  std::unique_ptr<TIMenuItemIntf> goTo = mainMenu->FindMenuItem(kGoToItem);
  if (!goTo) {
    Toolkit().ShowMessage("Invalid Menu Item !");
    return;
  }
  std::unique_ptr<TIMenuItemIntf> parent = goTo->GetParent();
  unit.insertionIndex = goTo->GetIndex() + 1;
  unit.shortCut = StoredShortCut();
  if (parent) {
    const bool inserted =
        parent->InsertItem(unit.insertionIndex, "&Veltrane", kMenuItemName,
                           "Click to Activate Veltrane Window", unit.shortCut, 0, 0, kMenuFlags,
                           [](TIMenuItemIntf*) { ShowNavigator(); }) != nullptr;
    if (inserted) unit.itemShortCut = unit.shortCut;
  }
}

void SetShortCut(int ShortCut) {
  if (!unit.toolServices) {
    Toolkit().ShowMessage("ToolServices Unavailable !");
    return;
  }
  std::unique_ptr<TIMainMenuIntf> mainMenu = unit.toolServices->GetMainMenu();
  if (!mainMenu) {
    Toolkit().ShowMessage("Unable to retrieve MainMenu !");
    return;
  }
  if (std::unique_ptr<TIMenuItemIntf> item = mainMenu->FindMenuItem(kMenuItemName)) {
    if (item->SetShortCut(ShortCut)) unit.itemShortCut = static_cast<TShortCut>(ShortCut);
  } else {
    unit.itemShortCut = 0;  // no item, no hot key
    Toolkit().ShowMessage("Item wasn't assigned !");
  }
}

TShortCut MenuItemShortCut() {
  return unit.itemShortCut;
}

void InitializeVeltraneExpert() {
  unit = ExpertUnitState{};
  applyShortCut = &SetShortCut;
}

void FinalizeVeltraneExpert() {
  if (!unit.toolServices) {
    Toolkit().ShowMessage("ToolServices Unavailable !");
    return;
  }
  // The box goes before the navigator, whose images its lists point to. Both go before the menu
  // lookup, so that an early return there does not leave them alive.
  AboutVeltraneBox.reset();
  VeltraneForm.reset();
  std::unique_ptr<TIMainMenuIntf> mainMenu = unit.toolServices->GetMainMenu();
  if (!mainMenu) {
    Toolkit().ShowMessage("Unable to retrieve MainMenu !");
    return;
  }
  if (std::unique_ptr<TIMenuItemIntf> item = mainMenu->FindMenuItem(kMenuItemName))
    item->DestroyMenuItem();
  else
    Toolkit().ShowMessage("Item wasn't assigned !");
}

}  // namespace veltrane
