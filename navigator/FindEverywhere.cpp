// Finding everywhere: while finding, Ctrl+F widens the search from the tree to the declarations
// of every unit the browse roots reach, found in the index the window keeps between shows.
#include "browser/BrowseNodes.h"
#include "browser/UnitFiles.h"
#include "idebuffer/UIDEBuffer.h"
#include "navigator/FVeltrane.h"
#include "navigator/FindText.h"
#include "navigator/RowMoves.h"
#include "platform/FileNames.h"
#include "settings/FVeltraneOptions.h"

namespace veltrane {

namespace {

// The lines as one text with the same line numbers.
std::string TextOf(const TextLines& lines) {
  std::string text;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) text += '\n';
    text += lines[k];
  }
  return text;
}

}  // namespace

// What the browse roots reach: the project's units as its root lists them, the directories of
// the library search path, the local libraries and the VCL source as trees, and the active unit.
// The index walks the trees itself, in the background and by the same rules as the unit search,
// so that it knows which of their directories belong to another target.
symbols::IndexRoots TVeltraneForm::IndexRootsNow(EverywhereUnits& units) {
  symbols::IndexRoots roots;
  for (const ProjectUnitEntry& entry : ProjectUnitEntries()) {
    roots.files.push_back(entry.fileName);
    units.AddProjectUnit(entry.fileName, entry.data, entry.image);
  }
  const std::string active = GetIDECurrentFileName();
  if (!active.empty()) roots.files.push_back(active);

  const std::string libraryPath = GetLibrarySearchPath();
  for (const std::string_view entry : SearchListEntries(libraryPath)) {
    roots.dirs.emplace_back(entry);
    units.AddDirectory(entry);
  }
  for (std::string& library : LibraryDirectories(localLibPath)) {
    if (library.empty()) continue;
    units.AddDirectory(library);
    roots.trees.push_back(std::move(library));
  }
  if (!vclPath.empty()) {
    units.AddDirectory(vclPath);
    roots.trees.push_back(vclPath);
  }
  return roots;
}

// Roots that changed are indexed anew; the same roots are refreshed once a build has ended, as
// a refresh would stop it. The active unit counts with its editor's text, saved or not.
void TVeltraneForm::UpdateIndex(const TextLines& lines, bool asLastParsed) {
  EverywhereUnits units;
  symbols::IndexRoots roots = IndexRootsNow(units);
  FEverywhereUnits = std::move(units);
  if (!FIndex) {
    FIndex = std::make_unique<symbols::SymbolIndex>();
    FIndexRoots = roots;
    FIndex->SetRoots(std::move(roots));
    FIndex->StartBuild();
  } else if (roots != FIndexRoots) {
    FIndexRoots = roots;
    FIndex->SetRoots(std::move(roots));
    FIndex->Refresh();
  } else if (FIndex->Built()) {
    FIndex->Refresh();
  }
  const std::string active = GetIDECurrentFileName();
  // A buffer given is scanned at once, on this thread: only when its text changed. Every show
  // gives the index the lines it parses, so lines found equal to the last parsed ones need no
  // second comparison.
  if (active == FIndexBuffer && (asLastParsed || lines == FIndexBufferLines)) return;
  if (!FIndexBuffer.empty() && FIndexBuffer != active) FIndex->ForgetBuffer(FIndexBuffer);
  FIndexBuffer = active;
  FIndexBufferLines = lines;
  if (!active.empty()) FIndex->SetBuffer(active, TextOf(lines));
}

void TVeltraneForm::StartEverywhere() {
  FEverywhere = true;
  TreeView.OtherRowsShown = true;
  SetEverywhereText(FFindText);
  QueryEverywhere(true);
}

// Back to finding in the tree, whose text, rows and selection stayed as they were.
void TVeltraneForm::EndEverywhere() {
  if (!FEverywhere) return;
  FEverywhere = false;
  TreeView.OtherRowsShown = false;
  FEverywhereSelected = nullptr;
  FEverywhereRows.Clear();
  SetEverywhereText({});
  ShowFindText();
}

void TVeltraneForm::SetEverywhereText(std::string text) {
  FEverywhereText = std::move(text);
  FEverywhereFilter = LowerAsciiText(FEverywhereText);
  FEverywhereChosen = false;
}

// A new text selects the best row, the first declaration; when only the index has grown, a row
// the user chose stays selected if it is still there.
void TVeltraneForm::QueryEverywhere(bool selectBest) {
  struct Chosen {
    std::string file;
    int line;
    std::string caption;
  };
  std::optional<Chosen> chosen;
  if (!selectBest && FEverywhereChosen && FEverywhereSelected) {
    if (const EverywhereRows::Row* row = FEverywhereRows.RowOf(FEverywhereSelected))
      chosen = Chosen{row->file, row->line, FEverywhereSelected->Caption()};
  }
  // Asked before the query, so that rows found while it built are never taken as complete.
  const bool built = FIndex && FIndex->Built();
  if (FIndex && !FEverywhereText.empty()) {
    FEverywhereRows.Build(FIndex->Find(FEverywhereText, EverywhereRows::kLimit), FEverywhereFilter,
                          FEverywhereUnits);
  } else {
    FEverywhereRows.Clear();
  }
  FEverywhereComplete = built;
  FEverywhereSelected = nullptr;
  const std::vector<EverywhereRows::Row>& rows = FEverywhereRows.Rows();
  if (chosen) {
    for (const EverywhereRows::Row& row : rows) {
      if (row.file == chosen->file && row.line == chosen->line &&
          row.node->Caption() == chosen->caption)
        FEverywhereSelected = row.node;
    }
  }
  if (!FEverywhereSelected) {
    FEverywhereChosen = false;
    if (rows.size() > 1) FEverywhereSelected = rows[1].node;
  }
  ShowFindText();
}

void TVeltraneForm::IndexProgress() {
  if (EverywhereIndexing()) QueryEverywhere(false);
}

void TVeltraneForm::WaitForIndex() {
  if (!FIndex) return;
  FIndex->WaitUntilBuilt();
  IndexProgress();
}

void TVeltraneForm::SelectEverywhereRow(OutlineNode* node) {
  if (!FEverywhere || !FEverywhereRows.RowOf(node)) return;
  FEverywhereSelected = node;
  FEverywhereChosen = true;
}

void TVeltraneForm::MoveAmongEverywhereRows(int key) {
  const std::vector<EverywhereRows::Row>& rows = FEverywhereRows.Rows();
  const int count = static_cast<int>(rows.size());
  if (count == 0) return;
  int at = -1;
  for (int k = 0; k < count && at < 0; ++k) {
    if (rows[static_cast<std::size_t>(k)].node == FEverywhereSelected) at = k;
  }
  at = MovedRow(at, count, key, TreeView.PageRows());
  FEverywhereSelected = rows[static_cast<std::size_t>(at)].node;
  FEverywhereChosen = true;
  if (OnFindChanged) OnFindChanged();
}

// A unit opens as a file node's activation opens it; a declaration warps as a declaration of a
// browsed unit does, to its line in the file its text stands in. The unit's own declaration on
// the first line is a target too: the row knows its file.
void TVeltraneForm::ActivateEverywhereRow() {
  const EverywhereRows::Row* row = FEverywhereRows.RowOf(FEverywhereSelected);
  if (!row) return;
  // Closing ends finding, which frees the rows.
  const std::string file = row->file;
  const int line = row->line;
  if (line < 0) {
    if (!ShowSourceFile(file)) Close();
    return;
  }
  if (!FileFound(file)) return;
  WarpTo(file, 1, line + 1);
  Close();
}

void TVeltraneForm::EverywhereKeyDown(int& Key, TShiftState Shift) {
  const int key = Key;
  Key = 0;
  switch (key) {
    case VK_RETURN:
      ActivateEverywhereRow();
      return;
    case VK_ESCAPE:
      EndEverywhere();
      return;
    case VK_BACK:
      if (FEverywhereText.empty()) {
        EndEverywhere();
      } else {
        std::string text = FEverywhereText;
        PopCharacter(text);
        SetEverywhereText(std::move(text));
        QueryEverywhere(true);
      }
      return;
    case VK_F1:
      TBAboutClick(nullptr);
      return;
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
      MoveAmongEverywhereRows(key);
      return;
    default:
      if (key == 'F' && (Shift & ssCtrl)) EndEverywhere();
      return;
  }
}

void TVeltraneForm::EverywhereKeyPress(char& Key) {
  const auto c = static_cast<unsigned char>(Key);
  Key = 0;
  if (c < 32 || c == 127) return;
  SetEverywhereText(FEverywhereText + static_cast<char>(c));
  QueryEverywhere(true);
}

}  // namespace veltrane
