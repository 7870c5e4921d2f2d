#pragma once
// The add-in's connection to the host: the add-in object, the menu item "&Veltrane" with its hot
// key, and the package's entry points.

#include <string>

#include "platform/ShortCut.h"
#include "platform/ToolsAPI.h"

namespace veltrane {

class TMyExpert final : public TIExpert {
 public:
  std::string GetName() override;
  std::string GetAuthor() override;
  std::string GetComment() override;
  std::string GetPage() override;
  std::uintptr_t GetGlyph() override;
  TExpertStyle GetStyle() override;
  TExpertState GetState() override;
  std::string GetIDString() override;
  std::string GetMenuText() override;
  // Shows the About box, creating the navigator window first if needed.
  void Execute() override;

  // The menu item's click handler: shows the navigator window modally.
  void OnMenuClick(TIMenuItemIntf* Sender);
};

// Changes the hot key of the inserted menu item at once; the caller stores it.
void SetShortCut(int ShortCut);

// The hot key in force: the one the menu item was inserted with, or the last one SetShortCut
// gave it; 0 when no item was inserted or it has no hot key.
TShortCut MenuItemShortCut();

// The unit's initialization and finalization. The initialization makes SetShortCut the hot key's
// way from the options' OK; the finalization frees the windows and removes the menu item, once.
void InitializeVeltraneExpert();
void FinalizeVeltraneExpert();

// The package's exports: Register, called by the host once the units are initialized, and the
// entry points that initialize the six units in order and finalize them in reverse, each once.
extern "C" void Register();
extern "C" void Initialize();
extern "C" void Finalize();

}  // namespace veltrane
