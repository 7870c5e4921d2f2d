#pragma once
// The options dialog, which is also the live holder of the add-in's settings: its check boxes,
// radio buttons, combo box and edits hold the settings, together with the globals vclPath,
// localLibPath and compareOption. The settings are loaded from the registry key
// "Software\Veltrane" when the instance is created, and stored only by OK.

#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "parser/ParserSettings.h"
#include "platform/Components.h"
#include "settings/SettingsTable.h"

namespace veltrane {

// Between a library's name and its directory in a local library entry: "¤" (U+00A4).
inline constexpr std::string_view kLibrarySeparator = "\xC2\xA4";

// A setting's value: a Bool, an Integer or a String, as its type in kSettings says.
using SettingValue = std::variant<bool, int, std::string>;

// Answers the parser from its check boxes at each question, so a change is seen at once.
class TVeltraneOptions final : public TForm, public ParserSettings {
 public:
  // Creates the controls and runs FormCreate, which loads the settings.
  TVeltraneOptions();
  ~TVeltraneOptions() override;

  bool IsOn(ParserOption option) const override;

  // Handlers.
  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void RBNoneClick(TObject* Sender);
  void RBStandardClick(TObject* Sender);
  void RBStandardD4Click(TObject* Sender);
  void RBCustomClick(TObject* Sender);
  void EDPathChange(TObject* Sender);
  void RBParseAlwaysClick(TObject* Sender);  // for all five re-parse choices

  // The rows of LVLocalLibs from localLibPath, and localLibPath from the rows.
  void LLStringToLV();
  void LVToLLString();

  // Stores every setting, defaults included, starting with LVToLLString. False, after telling
  // the user, when the key cannot be opened or a value cannot be written.
  bool SaveSettings();

  // The control holding a Bool setting; none for a setting of another type.
  TButtonControl* BoolHolder(SettingId id);
  const TButtonControl* BoolHolder(SettingId id) const;
  // The live value of a setting, as a consumer reads it and OK stores it.
  SettingValue Current(SettingId id) const;

  // Page "Class Parser".
  TPageControl PageControl{"PageControl"};
  TTabSheet TSParser{"TSParser"};
  TCheckBox CBIgnoreForwards{"CBIgnoreForwards"};
  TCheckBox CBIgnoreEZInheritance{"CBIgnoreEZInheritance"};
  TCheckBox CBIncludeRecordsInClassTree{"CBIncludeRecordsInClassTree"};
  TCheckBox CBShowScope{"CBShowScope"};
  TCheckBox CBShowMethodsUnder{"CBShowMethodsUnder"};
  // Page "Display".
  TTabSheet TSEntries{"TSEntries"};
  TCheckBox CBHideMethodKind{"CBHideMethodKind"};
  TCheckBox CBHideClassParameters{"CBHideClassParameters"};
  TCheckBox CBSortTheNode{"CBSortTheNode"};  // holds CBSortTheNodes
  // Page "Veltrane UI".
  TTabSheet TSUI{"TSUI"};
  TEdit EDShortCut{"EDShortCut"};
  TComboBox CBDefaultEntry{"CBDefaultEntry"};
  TCheckBox CBRememberDrills{"CBRememberDrills"};
  TCheckBox CBHeight{"CBHeight"};
  TCheckBox CBToolBar{"CBToolBar"};  // holds ToolBar
  TRadioButton RBWarpToCode{"RBWarpToCode"};
  TRadioButton RBExpand{"RBExpand"};
  // Page "VCL Path".
  TTabSheet TabSheet1{"TabSheet1"};
  TRadioButton RBNone{"RBNone"};
  TRadioButton RBStandard{"RBStandard"};      // its caption is the Delphi 3 candidate path
  TRadioButton RBStandardD4{"RBStandardD4"};  // its caption is the Delphi 4 candidate path
  TRadioButton RBCustom{"RBCustom"};
  TEdit EDPath{"EDPath"};
  // Page "Local Libs".
  TTabSheet TSLocalLibs{"TSLocalLibs"};
  TListView LVLocalLibs{"LVLocalLibs"};
  TEdit EDNewEntry{"EDNewEntry"};
  TEdit EDNewPath{"EDNewPath"};
  TButton BUAdd{"BUAdd"};
  TPopupMenu PMLocalLibs{"PMLocalLibs"};
  TMenuItem MIEditName{"MIEditName"};
  TMenuItem MIEditPath{"MIEditPath"};
  TMenuItem N1{"N1"};
  TMenuItem MIMoveUp{"MIMoveUp"};
  TMenuItem MIMoveDown{"MIMoveDown"};
  TMenuItem N2{"N2"};
  TMenuItem MIRemoveEntry{"MIRemoveEntry"};
  // Page "Re-Parse"; each button's Tag is its CompareOption value.
  TTabSheet TabSheet2{"TabSheet2"};
  TRadioButton RBParseAlways{"RBParseAlways"};
  TRadioButton RBParse8000{"RBParse8000"};
  TRadioButton RBParse4000{"RBParse4000"};
  TRadioButton RBParse2000{"RBParse2000"};
  TRadioButton RBCompareAlways{"RBCompareAlways"};
  // Below the pages.
  TButton Button1{"Button1"};
  TButton BBHelp{"BBHelp"};

 private:
  void InitializeComponents();  // captions, hints, pages, items: the form's layout
  void ConnectEvents();
  void LoadSettings();
  // Makes a loaded value live, as selecting or typing it would.
  void Apply(SettingId id, const SettingValue& value);
  void DetectStandardVclPaths();
  void DisablePathEdit();

  int FHintHidePause = 0;
};

// The single instance, or none.
extern std::unique_ptr<TVeltraneOptions> VeltraneOptions;
// The VCL source directory; empty: none.
extern std::string vclPath;
// The local libraries as comma text of entries "name¤directory".
extern std::string localLibPath;
// The re-parse comparison, 0 to 4.
extern int compareOption;

// The unit's finalization: clears vclPath and localLibPath.
void FinalizeFVeltraneOptions();

}  // namespace veltrane
