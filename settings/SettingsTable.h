#pragma once
// The seventeen settings stored under HKEY_CURRENT_USER\Software\Veltrane: value name, type and
// default, in the order they are loaded and saved. The eight Bools the outline parser reads take
// their names and defaults from the parser's own entries (parser/ParserSettings.h), so the store
// builds on the parser and the parser never depends on the store.

#include <iterator>
#include <optional>

#include "parser/ParserSettings.h"

namespace veltrane {

// The key below HKEY_CURRENT_USER that holds the settings.
inline constexpr const char* kOptionsKey = "Software\\Veltrane";

enum class SettingId {
  CBIgnoreForwards,
  CBIgnoreEZInheritance,
  CBSortTheNodes,
  RBWarpToCode,
  CBHideMethodKind,
  CBHideClassParameters,
  CBHeight,
  CBIncludeRecordsInClassTree,
  CBShowScope,
  CBShowMethodsUnder,
  VCLPath,
  LocalLibPath,
  CompareOption,
  CBDefaultEntry,
  CBRememberDrills,
  ToolBar,
  EDShortCut,
};

enum class SettingType { kBool, kInteger, kString };

struct SettingEntry {
  SettingId id;
  const char* name;
  SettingType type;
  bool defaultOn;           // of a Bool
  int defaultNumber;        // of an Integer
  const char* defaultText;  // of a String; none: the Delphi 3 source directory found at load
  std::optional<ParserOption> parserOption;  // of a Bool the parser reads
};

constexpr SettingEntry BoolSetting(SettingId id, const char* name, bool on) {
  return {id, name, SettingType::kBool, on, 0, nullptr, std::nullopt};
}
constexpr SettingEntry ParserSetting(SettingId id, ParserOption option) {
  const ParserOptionEntry& entry = ParserOptionOf(option);
  return {id, entry.name, SettingType::kBool, entry.byDefault, 0, nullptr, option};
}
constexpr SettingEntry IntegerSetting(SettingId id, const char* name, int number) {
  return {id, name, SettingType::kInteger, false, number, nullptr, std::nullopt};
}
constexpr SettingEntry StringSetting(SettingId id, const char* name, const char* text) {
  return {id, name, SettingType::kString, false, 0, text, std::nullopt};
}

inline constexpr SettingEntry kSettings[] = {
    ParserSetting(SettingId::CBIgnoreForwards, ParserOption::CBIgnoreForwards),
    ParserSetting(SettingId::CBIgnoreEZInheritance, ParserOption::CBIgnoreEZInheritance),
    ParserSetting(SettingId::CBSortTheNodes, ParserOption::CBSortTheNodes),
    BoolSetting(SettingId::RBWarpToCode, "RBWarpToCode", false),
    ParserSetting(SettingId::CBHideMethodKind, ParserOption::CBHideMethodKind),
    ParserSetting(SettingId::CBHideClassParameters, ParserOption::CBHideClassParameters),
    BoolSetting(SettingId::CBHeight, "CBHeight", false),
    ParserSetting(SettingId::CBIncludeRecordsInClassTree,
                  ParserOption::CBIncludeRecordsInClassTree),
    ParserSetting(SettingId::CBShowScope, ParserOption::CBShowScope),
    ParserSetting(SettingId::CBShowMethodsUnder, ParserOption::CBShowMethodsUnder),
    StringSetting(SettingId::VCLPath, "VCLPath", nullptr),
    StringSetting(SettingId::LocalLibPath, "LocalLibPath", ""),
    IntegerSetting(SettingId::CompareOption, "CompareOption", 2),
    IntegerSetting(SettingId::CBDefaultEntry, "CBDefaultEntry", 0),
    BoolSetting(SettingId::CBRememberDrills, "CBRememberDrills", false),
    BoolSetting(SettingId::ToolBar, "ToolBar", true),
    StringSetting(SettingId::EDShortCut, "EDShortCut", "CTRL+W"),
};

constexpr const SettingEntry& SettingOf(SettingId id) {
  return kSettings[static_cast<int>(id)];
}

// The setting that is a parser option; every option has one (checked below).
constexpr SettingId SettingIdOf(ParserOption option) {
  for (const SettingEntry& setting : kSettings) {
    if (setting.parserOption == option) return setting.id;
  }
  return SettingId::EDShortCut;  // not reached: the check below gives every option a row
}

constexpr bool SettingsTableHolds() {
  int parserRows = 0;
  for (int k = 0; k < static_cast<int>(std::size(kSettings)); ++k) {
    if (static_cast<int>(kSettings[k].id) != k) return false;
    if (kSettings[k].parserOption) {
      ++parserRows;
      if (SettingIdOf(*kSettings[k].parserOption) != kSettings[k].id) return false;
    }
  }
  return parserRows == kParserOptionCount && std::size(kSettings) == 17;
}
static_assert(SettingsTableHolds(),
              "one row per setting, in SettingId order, each parser option once");

}  // namespace veltrane
