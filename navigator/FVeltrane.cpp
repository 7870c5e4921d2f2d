/*
 * Runs the navigator window: it lays out the controls, fills the tree when the window is shown and
 * remembers the user's place when it is hidden. The constructor builds the components, wires their
 * events and only then creates the options, which FormShow reads. FormShow parses the editor's
 * buffer into the outline, adds the numbered browse roots and picks the node to select. lastBuf
 * keeps the text the tree was built from, so that an unchanged buffer can skip that work. FormHide
 * stores the focused path and the drills for a later FormShow.
 */
#include "navigator/FVeltrane.h"

#include <cstdint>

#include "browser/BrowseNodes.h"
#include "idebuffer/UIDEBuffer.h"
#include "parser/OutlineImages.h"
#include "parser/Placeholder.h"
#include "parser/UVeltraneParser.h"
#include "platform/FileNames.h"
#include "platform/SoftAssert.h"
#include "settings/FVeltraneOptions.h"

namespace veltrane {

std::unique_ptr<TVeltraneForm> VeltraneForm;
// Unset means that no earlier text vouches for the tree, so the next FormShow rebuilds it.
std::optional<TextLines> lastBuf;
double lastToggleTime = 0;
void (*showAboutBox)() = nullptr;

void InitializeFVeltrane() {
  lastBuf.reset();
  lastToggleTime = 0;
}

void FinalizeFVeltrane() {
  lastBuf.reset();
}

namespace {

// Default entries, by the index of the options' combo box.
constexpr int kEntryProjectFiles = 5;
constexpr int kEntryComponents = 6;
constexpr int kEntryLocalLibraries = 7;
constexpr int kEntryVclSource = 8;
constexpr int kEntryClosestRoutine = 9;
constexpr int kEntryPreviouslyFocused = 10;

// The caption when neither a project nor a file names the window, and the one it was designed
// with.
constexpr const char* kPlainCaption = "Veltrane";
// The form was designed on a screen whose vertical scroll bar is 16 pixels wide.
constexpr int kDesignScrollBarWidth = 16;

// The tool panel floats over the tree's right edge, clear of its scroll bar.
int ToolPanelLeft(int formWidth, int panelWidth, int scrollBarWidth) {
  // At the designed size this is 528 - 31 - 16 - 5 = 476.
  return formWidth - panelWidth - scrollBarWidth - 5;
}

// The least line count at which an unchanged buffer keeps the tree, by compareOption.
std::optional<std::size_t> CompareFrom(int option) {
  // With option 2 an unchanged buffer of 5000 lines keeps the tree and one of 3000 is parsed
  // again. Option 4 keeps it at any length, and a value outside 1 to 4 turns the comparison off.
  switch (option) {
    case 1:
      return 8000;
    case 2:
      return 4000;
    case 3:
      return 2000;
    case 4:
      return 0;
    default:
      return std::nullopt;
  }
}

// Looks at the root level only. The prefixes passed in must match the captions that AddBrowseRoots
// writes.
OutlineNode* RootStartingWith(const OutlineTree& tree, std::string_view prefix) {
  for (OutlineNode* node = tree.GetFirstNode(); node; node = node->GetNextSibling()) {
    if (node->Caption().starts_with(prefix)) return node;
  }
  return nullptr;
}

}  // namespace

TVeltraneForm::TVeltraneForm() : TForm("TVeltraneForm") {
  InitializeComponents();
  ConnectEvents();
  FormCreate(this);
}

TVeltraneForm::~TVeltraneForm() {
  FormDestroy(this);
}

void TVeltraneForm::InitializeComponents() {
  Caption = kPlainCaption;
  Width = 528;
  Height = 396;
  ClientWidth = 528;
  ClientHeight = 396;

  ILStates.Count = kImageCount;
  AddComponent(ILStates);

  Panel2.SetParent(this);
  Panel2.BorderWidth = 1;
  Panel2.Width = Width;
  Panel2.Height = Height;

  Panel1.SetParent(&Panel2);
  Panel1.Height = 18;
  Panel1.BevelOuter = bvLowered;
  Panel1.BevelInner = bvRaised;
  PaintBox.SetParent(&Panel1);
  StaticText1.SetParent(&Panel1);
  StaticText1.Width = 111;
  StaticText1.Caption = "Ctrl+F Find";
  StaticText1.Font.Color = 0x808080;  // grey
  Panel3.SetParent(&Panel1);
  Panel3.Width = 16;
  Panel3.BevelOuter = bvNone;
  SpeedButton1.SetParent(&Panel3);
  SpeedButton1.Left = 2;
  SpeedButton1.Top = 1;
  SpeedButton1.Width = 12;
  SpeedButton1.Height = 12;
  // A small cross in the symbol font. (A one-letter literal assigned to a string makes g++ 12
  // warn falsely of overlapping copies.)
  SpeedButton1.Caption.assign(1, 'r');
  SpeedButton1.Font.Name = "Marlett";
  SpeedButton1.Font.Height = -8;

  TreeView.SetParent(&Panel2);
  TreeView.Images = &ILStates;
  TreeView.Top = Panel1.Height;
  TreeView.Width = Width;
  TreeView.Height = Height - Panel1.Height;

  PAToolButtons.SetParent(&Panel2);
  PAToolButtons.Width = 31;
  PAToolButtons.Height = 228;
  PAToolButtons.Top = 22;
  PAToolButtons.Left = ToolPanelLeft(Width, PAToolButtons.Width, kDesignScrollBarWidth);
  PAToolButtons.BorderWidth = 3;
  TBButtons.SetParent(&PAToolButtons);
  TBButtons.Flat = true;
  TBButtons.ShowHint = true;
  TBButtons.Images = &ILStates;
  struct ButtonSpec {
    TToolButton& button;
    int image;
    const char* hint;
    int tag;
  };
  // TBAbout shares tag 0 with TBClass, but ConnectEvents gives it a handler of its own.
  const ButtonSpec buttons[] = {
      {TBAbout, kImageAbout, "About Veltrane", 0},
      {TBVCL, kImageVclSource, "VCL Source", 8},
      {TBLocals, kImageUnit, "Local Libraries", 7},
      {TBComps, kImagePackage, "Packages", 6},
      {TBProject, kImageProject, "Project", 5},
      {TBFuncs, kImageFunction, "Functions", 4},
      {TBProcs, kImageProcedure, "Procedures", 3},
      {TBImplem, kImageImplementation, "Implementation", 2},
      {TBInterf, kImageInterface, "Interface", 1},
      {TBClass, kImageClass, "Classes", 0},
  };
  for (const ButtonSpec& spec : buttons) {
    spec.button.SetParent(&TBButtons);
    spec.button.ImageIndex = spec.image;
    spec.button.Hint = spec.hint;
    spec.button.Tag = spec.tag;
  }
}

void TVeltraneForm::ConnectEvents() {
  // The handlers hold a bare pointer to the form, so it must stay at its address for as long as
  // its controls can raise events.
  OnShow = [this](TObject* sender) { FormShow(sender); };
  OnHide = [this](TObject* sender) { FormHide(sender); };
  OnDeactivate = [this](TObject* sender) { FormDeactivate(sender); };
  SpeedButton1.OnClick = [this](TObject* sender) { SpeedButton1Click(sender); };
  PaintBox.OnPaint = [this](TObject* sender) { PaintBoxPaint(sender); };
  TreeView.OnKeyDown = [this](TObject* sender, int& key, TShiftState shift) {
    TreeViewKeyDown(sender, key, shift);
  };
  TreeView.OnKeyUp = [this](TObject* sender, int& key, TShiftState shift) {
    TreeViewKeyUp(sender, key, shift);
  };
  TreeView.OnKeyPress = [this](TObject* sender, char& key) { TreeViewKeyPress(sender, key); };
  TreeView.OnDblClick = [this](TObject* sender) { TreeViewDblClick(sender); };
  TreeView.OnExpanding = [this](TObject* sender, OutlineNode* node, bool& allow) {
    TreeViewExpanding(sender, node, allow);
  };
  TreeView.OnCollapsing = [this](TObject* sender, OutlineNode* node, bool& allow) {
    TreeViewCollapsing(sender, node, allow);
  };
  TreeView.OnGetSelectedIndex = [this](TObject* sender, OutlineNode* node) {
    TreeViewGetSelectedIndex(sender, node);
  };
  TBAbout.OnClick = [this](TObject* sender) { TBAboutClick(sender); };
  for (TToolButton* button : {&TBVCL, &TBLocals, &TBComps, &TBProject, &TBFuncs, &TBProcs,
                              &TBImplem, &TBInterf, &TBClass})
    button->OnClick = [this](TObject* sender) { TBClassClick(sender); };
}

void TVeltraneForm::FormCreate(TObject*) {
  VeltraneOptions = std::make_unique<TVeltraneOptions>();
  // Only borrowed: VeltraneOptions owns the object, and FormDestroy compares the two pointers
  // before it frees anything.
  FOptions = VeltraneOptions.get();
  FPackageFiles.clear();
  FDrills.clear();
  FFocusedPath.clear();
}

void TVeltraneForm::FormDestroy(TObject*) {
  // The single instance is the one this window created; another window's is not ours to free.
  VELTRANE_ASSERT(VeltraneOptions.get() == FOptions, FOptions = nullptr);
  if (FOptions) VeltraneOptions.reset();
  FOptions = nullptr;
  FPackageFiles.clear();
  FDrills.clear();
  FFocusedPath.clear();
}

// The numbers in the captions are fixed, so a root that is left out leaves a gap instead of
// renumbering the rest. Components is added in every case, so the tree has at least one root after
// this.
void TVeltraneForm::AddBrowseRoots(bool withProject) {
  OutlineTree& tree = TreeView.Items;
  const auto addRoot = [&tree](std::string caption, std::int32_t data, int image) {
    OutlineNode* root = tree.AddChild(nullptr, std::move(caption), data);
    root->SetImageIndex(image);
    // Gives the root a child from the start, before its real content has been listed.
    AddPlaceholder(tree, root);
  };
  if (withProject) {
    std::string caption = "6. Project ";
    caption += ExtractFileName(GetIDEProjectName());
    addRoot(std::move(caption), kProjectRootData, kImageProject);
  }
  addRoot("7. Components", kComponentsRootData, kImagePackage);
  if (!localLibPath.empty()) addRoot("8. Local Libraries", kLocalLibrariesRootData, kImageUnit);
  if (!vclPath.empty()) addRoot("9. VCL Source", kVclSourceRootData, kImageVclSource);
}

void TVeltraneForm::FormShow(TObject*) {
  EndFinding(false);  // a rebuild after changed options starts from the whole tree
  TVeltraneOptions& options = Options();
  FUnitSearch.Clear();

  const int screenHeight = Toolkit().ScreenHeight();
  // On a screen 1080 high the form is either 1050 high with its top at 15, or 720 high with its
  // top at 180.
  Height = options.CBHeight.Checked() ? screenHeight - 30 : 2 * screenHeight / 3;
  Top = (screenHeight - Height) / 2;

  Caption.assign(1, ' ');
  Caption += ExtractFileName(GetIDEProjectName());
  Caption += " - ";
  Caption += ExtractFileName(GetIDECurrentFileName());
  // This is what remains when both names are empty: the leading space and the separator.
  if (Caption == "  - ") Caption = kPlainCaption;

  TextLines lines = GetIDEBufferLines();
  bool unchanged = false;
  if (!lines.empty()) {
    const std::optional<std::size_t> from = CompareFrom(compareOption);
    // The cheap tests stand first, so the whole text is compared only when the option and the line
    // count allow it. An empty buffer never gets here and leads to a rebuild.
    unchanged = from && lines.size() >= *from && lastBuf && *lastBuf == lines;
  }
  // Called before the early return, so the index hears of each showing, with or without a rebuild.
  UpdateIndex(lines, unchanged);
  if (unchanged) return;
  // Forgets the old text before the tree is cleared. If the parse throws, the next showing cannot
  // mistake a half-built tree for a finished one.
  lastBuf.reset();

  OutlineTree& tree = TreeView.Items;
  tree.BeginUpdate();
  tree.Clear();
  const int entry = options.CBDefaultEntry.ItemIndex;
  std::optional<CollectList> routines;
  // The routines are collected only for the entry that needs them; otherwise the parser gets a
  // null pointer.
  if (entry == kEntryClosestRoutine) routines.emplace();
  const bool outline = !lines.empty();
  if (outline) ParseLines(lines.Lines(), nullptr, tree, options, routines ? &*routines : nullptr);
  // Without buffer text there is no outline, and the project root is left out as well.
  AddBrowseRoots(outline);
  tree.EndUpdate();
  // Moved only now, because the parse above still reads these lines.
  lastBuf = std::move(lines);

  OutlineNode* chosen = ChooseDefaultEntry(entry, routines ? &*routines : nullptr);
  if (options.CBRememberDrills.Checked()) RestoreDrills(FDrills, TreeView);
  // Null comes from the previously focused entry, when no path was saved or part of it no longer
  // exists; the selection is then left alone.
  if (chosen) {
    TreeView.MakeVisible(chosen);
    // A previously focused node is selected as it is; whether it is expanded is a matter for the
    // restored drills.
    if (entry != kEntryPreviouslyFocused) TreeView.Expand(chosen);
    TreeView.SetSelected(chosen);
  }

  PAToolButtons.Visible = options.CBToolBar.Checked();
  // A hidden panel is neither placed nor updated; both happen at the next rebuild that shows it.
  if (!PAToolButtons.Visible) return;
  PAToolButtons.Left = ToolPanelLeft(Width, PAToolButtons.Width, Toolkit().ScrollBarWidth());
  EnableToolButtons();
}

// Returns the node FormShow is to select and, for most entries, expand. An entry whose root is
// missing falls back to the first root.
OutlineNode* TVeltraneForm::ChooseDefaultEntry(int entry, const CollectList* routines) {
  const OutlineTree& tree = TreeView.Items;
  OutlineNode* first = tree.GetFirstNode();
  switch (entry) {
    case 1:
    case 2:
    case 3:
    case 4: {
      OutlineNode* node = first;
      // Entry 3 goes three siblings on, to the fourth root. If only roots 7, 8 and 9 exist, the
      // third step runs past the end and the first root is taken.
      for (int k = 0; k < entry && node; ++k) node = node->GetNextSibling();
      // Without the outline the walk can run past the last root.
      return node ? node : first;
    }
    case kEntryProjectFiles:
      // Without the outline there is no project root, and nothing is expanded.
      TreeView.Expand(RootStartingWith(tree, "6. Project "));
      // The project's files are opened to view, but the selection stays on the first root; the
      // components entry does the same.
      return first;
    case kEntryComponents:
      TreeView.Expand(RootStartingWith(tree, "7. Components"));
      return first;
    case kEntryLocalLibraries:
      // Unlike the two entries above, this returns the root itself, so FormShow both expands and
      // selects it.
      if (OutlineNode* root = RootStartingWith(tree, "8. Local Libraries")) return root;
      return first;
    case kEntryVclSource:
      if (OutlineNode* root = RootStartingWith(tree, "9. VCL Source")) return root;
      return first;
    case kEntryClosestRoutine:
      return routines && !routines->empty() ? ClosestRoutine(*routines) : first;
    case kEntryPreviouslyFocused:
      // The path was saved from the node upward, so its root caption is last and the search starts
      // there. An empty path gives level -1 and so no node.
      return FindSavedPath(FFocusedPath, static_cast<int>(FFocusedPath.size()) - 1, first);
    default:
      return first;
  }
}

OutlineNode* TVeltraneForm::ClosestRoutine(const CollectList& routines) const {
  std::int64_t cursorLine = 1;
  if (TIEditView* view = GetIDECurrentView()) cursorLine = view->GetPos(0).Line;
  FreeIDEView();
  OutlineNode* kept = routines.front();
  std::int64_t best = INT64_MIN;
  for (OutlineNode* node : routines) {
    // Data holds a line counted from 0, while the cursor's line counts from 1.
    const std::int64_t heading = static_cast<std::int64_t>(node->Data()) + 1;
    if (heading <= cursorLine && heading > best) {
      best = heading;
      kept = node;
    }
  }
  return kept;
}

void TVeltraneForm::EnableToolButtons() {
  const OutlineNode* first = TreeView.Items.GetFirstNode();
  // The outline's roots come first when there is one; otherwise the first root is "7. Components",
  // and the buttons that need an outline or a project are disabled.
  const bool outline = first && first->Caption().starts_with('1');
  for (TToolButton* button : {&TBClass, &TBInterf, &TBImplem, &TBProcs, &TBFuncs, &TBProject})
    button->Enabled = outline;
  for (TToolButton* button : {&TBComps, &TBLocals, &TBVCL, &TBAbout}) button->Enabled = true;
}

void TVeltraneForm::FormHide(TObject*) {
  // The drill memory saves the tree's own state, not the rows a find shows.
  EndFinding(false);
  if (Options().CBDefaultEntry.ItemIndex == kEntryPreviouslyFocused) {
    // SaveFocusedPath appends, so the old path has to go first. With nothing selected the list
    // stays empty, and the next rebuild selects nothing.
    FFocusedPath.clear();
    SaveFocusedPath(FFocusedPath, TreeView.Selected());
  }
  if (Options().CBRememberDrills.Checked()) {
    // Cleared for the same reason: SaveDrills appends too, and RestoreDrills reads from the start
    // of the list.
    FDrills.clear();
    SaveDrills(FDrills, TreeView.Items.GetFirstNode());
  }
}

void TVeltraneForm::OwnWindow(const std::function<void()>& run) {
  // The count comes down even when run throws, or no deactivation would close the form again.
  class Counted {
   public:
    // A count and not a flag, so that windows can nest: when an inner one ends, the count falls
    // from 2 to 1 and the form still stays open for the outer one.
    explicit Counted(int& count) : count_(count) { ++count_; }
    ~Counted() { --count_; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

   private:
    int& count_;
  };
  const Counted counted(FOwnWindows);
  run();
}

// A box or window the navigator opened itself takes the activation, but is no reason to close.
void TVeltraneForm::FormDeactivate(TObject*) {
  if (FOwnWindows == 0) Close();
}

void TVeltraneForm::SpeedButton1Click(TObject*) {
  Close();
}

}  // namespace veltrane
