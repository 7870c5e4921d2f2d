#pragma once
// The navigator window: one tree with the outline of the active unit and the browse roots,
// shown modally over the editor on the hot key.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "browser/UnitSearch.h"
#include "navigator/DrillMemory.h"
#include "navigator/EverywhereRows.h"
#include "navigator/TreeView.h"
#include "parser/FindMatch.h"
#include "platform/Components.h"
#include "platform/LineList.h"

namespace veltrane {

class TVeltraneOptions;

class TVeltraneForm final : public TForm {
 public:
  // Creates the controls and runs FormCreate, which creates the options instance.
  TVeltraneForm();
  ~TVeltraneForm() override;

  // Window events.
  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormHide(TObject* Sender);
  void FormDeactivate(TObject* Sender);
  void SpeedButton1Click(TObject* Sender);
  void PaintBoxPaint(TObject* Sender);

  // Node activation: Sender is none from the Enter key, the tree from a double-click.
  void Button1Click(TObject* Sender);
  // Shows the file in the editor, opening it when it is not open; true only when the host
  // failed to show an open file's source (the user has been told).
  bool ShowSourceFile(const std::string& FileName);
  // Shows the file (empty: the active unit) and moves its cursor to (Column, Line), scrolled so
  // that the line is the fourth shown.
  void WarpTo(const std::string& FileName, int Column, int Line);
  // Whether the file is on disk; the user is told when it is not.
  bool FileFound(const std::string& FileName);
  // A used unit's file along ".", the library search path and the directory lists of
  // FUnitSearch, which it builds when they are empty; the caption with ".pas" when found nowhere.
  std::string FindUsesFile(const OutlineNode* Node);

  // Keys and tool bar.
  void TreeViewKeyDown(TObject* Sender, int& Key, TShiftState Shift);
  void TreeViewKeyUp(TObject* Sender, int& Key, TShiftState Shift);
  void TreeViewKeyPress(TObject* Sender, char& Key);
  void TreeViewDblClick(TObject* Sender);
  void ShortCutToEntry(int n);
  void TBClassClick(TObject* Sender);
  void TBAboutClick(TObject* Sender);
  void TreeViewCollapsing(TObject* Sender, OutlineNode* Node, bool& AllowCollapse);
  void TreeViewExpanding(TObject* Sender, OutlineNode* Node, bool& AllowExpansion);
  void TreeViewGetSelectedIndex(TObject* Sender, OutlineNode* Node);

  // Finding: Ctrl+F filters the tree by the text the user types.
  struct FindRow {
    OutlineNode* node;
    MatchKind kind;  // None for an ancestor of a match
  };
  bool Finding() const { return FFinding; }
  const std::string& FindText() const { return FFindText; }
  // While the find text is not empty: every match and every ancestor of one, in tree order.
  const std::vector<FindRow>& FindRows() const { return FFindRows; }
  // The characters of a row's caption that the find text matched.
  std::vector<MatchRun> MatchedRuns(const OutlineNode& node) const;
  // Ends finding; with scroll, the selected node is scrolled into view in the whole tree.
  void EndFinding(bool scroll);
  // The window shows other rows: finding started or ended, or the find text changed.
  std::function<void()> OnFindChanged;

  // Finding everywhere: Ctrl+F while finding widens the search to every unit the browse roots
  // reach and the active unit, through the index of their declarations; Ctrl+F again, or
  // Escape, comes back to finding in the tree as it was left.
  bool FindingEverywhere() const { return FEverywhere; }
  const std::string& EverywhereText() const { return FEverywhereText; }
  const EverywhereRows& EverywhereFound() const { return FEverywhereRows; }
  OutlineNode* EverywhereSelected() const { return FEverywhereSelected; }
  // A click on one of those rows.
  void SelectEverywhereRow(OutlineNode* node);
  // Whether the rows come from an index still being built, and may grow.
  bool EverywhereIndexing() const { return FEverywhere && !FEverywhereComplete; }
  // The index went on: the rows follow what it holds now. The window calls it while indexing.
  void IndexProgress();
  // Returns once the index is complete and the rows follow it, so that scenarios see one
  // outcome.
  void WaitForIndex();
  // Every declaration the browse roots reach: made at the first show, kept between shows.
  const symbols::SymbolIndex* Index() const { return FIndex.get(); }

  // Controls, outermost first.
  TPanel Panel2{"Panel2"};
  TPanel Panel1{"Panel1"};  // the title bar
  TPaintBox PaintBox{"PaintBox"};
  TStaticText StaticText1{"StaticText1"};
  TPanel Panel3{"Panel3"};
  TSpeedButton SpeedButton1{"SpeedButton1"};
  TTreeView TreeView{"TreeView"};
  TPanel PAToolButtons{"PAToolButtons"};
  TToolBar TBButtons{"TBButtons"};
  TToolButton TBAbout{"TBAbout"};
  TToolButton TBVCL{"TBVCL"};
  TToolButton TBLocals{"TBLocals"};
  TToolButton TBComps{"TBComps"};
  TToolButton TBProject{"TBProject"};
  TToolButton TBFuncs{"TBFuncs"};
  TToolButton TBProcs{"TBProcs"};
  TToolButton TBImplem{"TBImplem"};
  TToolButton TBInterf{"TBInterf"};
  TToolButton TBClass{"TBClass"};
  TImageList ILStates{"ILStates"};

  // Filled when "7. Components" expands: the known packages' value names.
  TStringList FPackageFiles;
  // Resolving used units: the directory lists below the VCL source and the local libraries
  // (FVclDirs, FLocalDirs) and the index of their unit files; emptied at every show.
  UnitSearch FUnitSearch{UnitSearch::FirstDirectory::Current};
  // What the last hide remembered.
  TStringList FDrills;
  TStringList FFocusedPath;

  // The settings this window reads, live: the options instance it created.
  TVeltraneOptions& Options() const { return *FOptions; }

 private:
  void InitializeComponents();
  void ConnectEvents();
  void AddBrowseRoots(bool withProject);
  OutlineNode* ChooseDefaultEntry(int entry, const CollectList* routines);
  OutlineNode* ClosestRoutine(const CollectList& routines) const;
  void EnableToolButtons();
  void ToggleByKeyboard(OutlineNode* node);
  void Warp(const OutlineNode* node);
  void ParseFileUnder(OutlineNode* node, const std::string& file, bool reportMissing);
  void ReportUnreadable(const std::string& error);
  // Runs a window or box of the navigator's own, during which losing activation is no reason
  // to close.
  void OwnWindow(const std::function<void()>& run);

  void StartFinding();
  void ShowFindText();
  void FindKeyDown(int& Key, TShiftState Shift);
  void FindKeyPress(char& Key);
  void SetFindText(std::string text);
  void Refilter(bool selectBest = true);
  void RefilterAfterTreeChange();
  void MoveAmongFindRows(int key);

  void UpdateIndex(const TextLines& lines, bool asLastParsed);
  symbols::IndexRoots IndexRootsNow(EverywhereUnits& units);
  void StartEverywhere();
  void EndEverywhere();
  void EverywhereKeyDown(int& Key, TShiftState Shift);
  void EverywhereKeyPress(char& Key);
  void SetEverywhereText(std::string text);
  void QueryEverywhere(bool selectBest);
  void MoveAmongEverywhereRows(int key);
  void ActivateEverywhereRow();

  TVeltraneOptions* FOptions = nullptr;
  int FOwnWindows = 0;
  bool FFinding = false;
  std::string FFindText;
  std::string FFindFilter;             // FFindText folded, as the matching takes it
  mutable std::string FFoldedCaption;  // scratch of MatchedRuns, which runs for every painted row
  std::vector<FindRow> FFindRows;

  std::unique_ptr<symbols::SymbolIndex> FIndex;
  symbols::IndexRoots FIndexRoots;  // as last set
  std::string FIndexBuffer;         // the file whose editor text the index was last given
  TextLines FIndexBufferLines;      // and that text
  EverywhereUnits FEverywhereUnits;
  EverywhereRows FEverywhereRows;
  bool FEverywhere = false;
  bool FEverywhereComplete = false;  // the rows were found in a complete index
  bool FEverywhereChosen = false;    // the user chose the selected row, which a new query keeps
  std::string FEverywhereText;
  std::string FEverywhereFilter;  // FEverywhereText folded
  OutlineNode* FEverywhereSelected = nullptr;
};

// The single instance, or none.
extern std::unique_ptr<TVeltraneForm> VeltraneForm;
// The line list last parsed into the tree; none until the first parse.
extern std::optional<TextLines> lastBuf;
// When Enter last expanded or collapsed a node without a line, in days; 0 once a key is released.
extern double lastToggleTime;
// What the About button and F1 show: the add-in's About box, which lives above the navigator. The
// add-in sets it when its units are initialized; without it, they show nothing.
extern void (*showAboutBox)();

// The unit's initialization and finalization: the globals as at load, and lastBuf released.
void InitializeFVeltrane();
void FinalizeFVeltrane();

}  // namespace veltrane
