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
#include "platform/Keys.h"
#include "settings/SettingsTable.h"

namespace veltrane {

// Between a library's name and its directory in a local library entry: "¤" (U+00A4).
inline constexpr std::string_view kLibrarySeparator = "\xC2\xA4";

// One local library entry, "name¤directory", split at its first separator. An entry without one
// is a directory of no name: name and directory are then the whole entry.
struct LibraryEntry {
  std::string_view name;
  std::string_view directory;
  bool named = false;
};
inline LibraryEntry ReadLibraryEntry(std::string_view entry) {
  const std::size_t separator = entry.find(kLibrarySeparator);
  if (separator == std::string_view::npos) return {entry, entry, false};
  return {entry.substr(0, separator), entry.substr(separator + kLibrarySeparator.size()), true};
}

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
  void BBHelpClick(TObject* Sender);
  // F1, without Shift, Ctrl or Alt, asks for help as the help button does.
  void FormKeyDown(TObject* Sender, int& Key, TShiftState Shift);
  // OK: applies the hot key, marks the options changed, stores every setting and closes; the
  // dialog stays open when the hot key does not parse or the store fails.
  void Button1Click(TObject* Sender);
  // The local libraries list.
  void BUAddClick(TObject* Sender);
  void LVLocalLibsDblClick(TObject* Sender);  // also "Edit Entry Path"
  void LVLocalLibsKeyDown(TObject* Sender, int& Key, TShiftState Shift);
  void PMLocalLibsPopup(TObject* Sender);
  void MIEditNameClick(TObject* Sender);
  void MIRemoveEntryClick(TObject* Sender);
  void MIMoveUpClick(TObject* Sender);
  void MIMoveDownClick(TObject* Sender);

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

  // Each page opens with its text (PanelN holding LabelN) and names its sections in underlined
  // labels.
  // Page "Class Parser".
  TPageControl PageControl{"PageControl"};
  TTabSheet TSParser{"TSParser"};
  TPanel Panel1{"Panel1"};
  TLabel Label1{"Label1"};
  TLabel Label7{"Label7"};  // "Ignore/Include :"
  TCheckBox CBIgnoreForwards{"CBIgnoreForwards"};
  TCheckBox CBIgnoreEZInheritance{"CBIgnoreEZInheritance"};
  TCheckBox CBIncludeRecordsInClassTree{"CBIncludeRecordsInClassTree"};
  TLabel Label8{"Label8"};  // "Mirror Entries :"
  TCheckBox CBShowScope{"CBShowScope"};
  TCheckBox CBShowMethodsUnder{"CBShowMethodsUnder"};
  // Page "Display".
  TTabSheet TSEntries{"TSEntries"};
  TPanel Panel2{"Panel2"};
  TLabel Label2{"Label2"};
  TLabel Label9{"Label9"};  // "Caption Filters :"
  TCheckBox CBHideMethodKind{"CBHideMethodKind"};
  TCheckBox CBHideClassParameters{"CBHideClassParameters"};
  TLabel Label10{"Label10"};                 // "Sorting :"
  TCheckBox CBSortTheNode{"CBSortTheNode"};  // holds CBSortTheNodes
  // Page "Veltrane UI".
  TTabSheet TSUI{"TSUI"};
  TPanel Panel3{"Panel3"};
  TLabel Label3{"Label3"};
  TLabel Label11{"Label11"};  // "ShortCut Key :"
  TEdit EDShortCut{"EDShortCut"};
  TLabel Label12{"Label12"};  // "Default Entry :"
  TComboBox CBDefaultEntry{"CBDefaultEntry"};
  TCheckBox CBRememberDrills{"CBRememberDrills"};
  TLabel Label13{"Label13"};  // "Cosmetics :"
  TCheckBox CBHeight{"CBHeight"};
  TCheckBox CBToolBar{"CBToolBar"};  // holds ToolBar
  TLabel Label14{"Label14"};         // "Behaviour :"
  TLabel Label15{"Label15"};         // "A double-click on a node"
  TRadioButton RBWarpToCode{"RBWarpToCode"};
  TRadioButton RBExpand{"RBExpand"};
  // Page "VCL Path".
  TTabSheet TabSheet1{"TabSheet1"};
  TPanel Panel4{"Panel4"};
  TLabel Label4{"Label4"};
  TLabel Label16{"Label16"};  // "Delphi VCL Source Path :"
  TRadioButton RBNone{"RBNone"};
  TRadioButton RBStandard{"RBStandard"};      // its caption is the Delphi 3 candidate path
  TRadioButton RBStandardD4{"RBStandardD4"};  // its caption is the Delphi 4 candidate path
  TRadioButton RBCustom{"RBCustom"};
  TEdit EDPath{"EDPath"};
  // Page "Local Libs".
  TTabSheet TSLocalLibs{"TSLocalLibs"};
  TPanel Panel5{"Panel5"};
  TLabel Label5{"Label5"};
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
  TPanel Panel6{"Panel6"};
  TLabel Label6{"Label6"};
  TLabel Label17{"Label17"};  // "Re-Parse Comparison :"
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
  // The Delete key's question for the selected row, and its removal on Yes.
  void AskRemoveSelected();
  // Exchanges the selected row with the one `step` rows away, through localLibPath.
  void MoveSelected(int step);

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

// Set by OK, cleared when the About box shows: whether the options were confirmed during this
// showing of the box. It lives here, below the navigator and the About box, which both read it.
extern bool optionsChanged;
// Where OK applies the hot key: the add-in's menu item, which the add-in above the settings keeps.
// The add-in sets it (to SetShortCut) when its units are initialized; without it, OK only stores
// the hot key.
extern void (*applyShortCut)(int ShortCut);

// The unit's finalization: clears vclPath and localLibPath.
void FinalizeFVeltraneOptions();

}  // namespace veltrane
