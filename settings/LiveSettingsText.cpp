/*
 * Builds the text by walking kSettings and asking the options instance for each value, so it
 * reports what the instance holds, not what the registry does.
 */
#include "settings/LiveSettingsText.h"

#include "settings/FVeltraneOptions.h"

namespace veltrane {

std::string LiveSettingsText() {
  if (!VeltraneOptions) return "no options\n";
  std::string text;
  for (const SettingEntry& setting : kSettings) {
    text += setting.name;
    text += '=';
    const SettingValue value = VeltraneOptions->Current(setting.id);
    if (const bool* on = std::get_if<bool>(&value)) {
      text += *on ? "1" : "0";
    } else if (const int* number = std::get_if<int>(&value)) {
      text += std::to_string(*number);
    } else {
      // Current returns a bool, an int or a string; the string is left.
      text += std::get<std::string>(value);
    }
    text += '\n';
  }
  return text;
}

}  // namespace veltrane
