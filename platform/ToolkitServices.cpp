#include "platform/ToolkitServices.h"

#include "platform/ScriptedToolkit.h"

namespace veltrane {

namespace {

ToolkitServices* gToolkit = nullptr;

}  // namespace

ToolkitServices& Toolkit() {
  static ScriptedToolkit quiet;
  return gToolkit ? *gToolkit : quiet;
}

void SetToolkit(ToolkitServices* toolkit) {
  gToolkit = toolkit;
}

std::string HelpNotInstalledText(const std::string& helpFile, int context) {
  return "The help file \"" + helpFile + "\" is not installed (help context " +
         std::to_string(context) + ").";
}

}  // namespace veltrane
