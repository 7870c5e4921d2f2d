#include "settings/LiveSettingsText.h"

#include "settings/FVeltraneOptions.h"

namespace veltrane {

std::string LiveSettingsText() {
  if (!VeltraneOptions) return "no options\n";
  TVeltraneOptions& options = *VeltraneOptions;
  std::string text;
  auto line = [&](const char* name, const std::string& value) {
    text += name;
    text += '=';
    text += value;
    text += '\n';
  };
  for (const BoolSetting& setting : options.LeadingBools())
    line(setting.name, setting.holder->Checked() ? "1" : "0");
  line("VCLPath", vclPath);
  line("LocalLibPath", localLibPath);
  line("CompareOption", std::to_string(compareOption));
  line("CBDefaultEntry", std::to_string(options.CBDefaultEntry.ItemIndex));
  line("CBRememberDrills", options.CBRememberDrills.Checked() ? "1" : "0");
  line("ToolBar", options.CBToolBar.Checked() ? "1" : "0");
  line("EDShortCut", options.EDShortCut.Text());
  return text;
}

}  // namespace veltrane
