// Finding in the navigator: Ctrl+F, then the typed text filters the tree to the nodes whose
// captions hold it and their ancestors, the best match selected.
#include "navigator/FVeltrane.h"
#include "navigator/FindText.h"
#include "navigator/RowMoves.h"
#include "parser/Placeholder.h"

namespace veltrane {

namespace {

// The static text's width as designed, and while finding everywhere, whose longer words would
// leave too little of the text in view.
constexpr int kFindTextWidth = 111;
constexpr int kEverywhereTextWidth = 222;

}  // namespace

// The title bar's static text tells how to find, and while finding what is being found.
void TVeltraneForm::ShowFindText() {
  StaticText1.Width = FEverywhere ? kEverywhereTextWidth : kFindTextWidth;
  if (FEverywhere) {
    StaticText1.Caption =
        EverywhereIndexing() ? "Find everywhere (indexing\u2026): " : "Find everywhere: ";
    StaticText1.Caption += FEverywhereText;
  } else if (FFinding) {
    StaticText1.Caption = "Find: ";
    StaticText1.Caption += FFindText;
  } else {
    StaticText1.Caption = "Ctrl+F Find";
  }
  if (OnFindChanged) OnFindChanged();
}

// Every change of the find text passes here, so that the folded copy follows it.
void TVeltraneForm::SetFindText(std::string text) {
  FFindText = std::move(text);
  FFindFilter = LowerAsciiText(FFindText);
}

void TVeltraneForm::StartFinding() {
  FFinding = true;
  SetFindText({});
  FFindRows.clear();
  ShowFindText();
}

void TVeltraneForm::EndFinding(bool scroll) {
  if (!FFinding) return;
  EndEverywhere();
  FFinding = false;
  SetFindText({});
  FFindRows.clear();
  if (scroll && TreeView.Selected()) TreeView.MakeVisible(TreeView.Selected());
  ShowFindText();
}

// One pass over every node in tree order: a match brings the ancestors not yet shown before it.
// A new text selects the best match; after a change of the tree the selection stays.
void TVeltraneForm::Refilter(bool selectBest) {
  FFindRows.clear();
  if (FFindText.empty()) {
    ShowFindText();
    return;
  }
  std::string folded;
  std::vector<OutlineNode*> path;  // the ancestors of the node visited, root level first
  std::size_t shown = 0;           // how many of them are rows already
  OutlineNode* best = nullptr;
  MatchKind bestKind = MatchKind::None;
  std::vector<std::pair<OutlineNode*, std::size_t>> stack;
  stack.reserve(256);
  for (int k = TreeView.Items.RootCount() - 1; k >= 0; --k)
    stack.emplace_back(TreeView.Items.Root(k), 0);
  while (!stack.empty()) {
    auto [node, depth] = stack.back();
    stack.pop_back();
    path.resize(depth);
    shown = std::min(shown, depth);
    path.push_back(node);
    for (int k = node->Count() - 1; k >= 0; --k) stack.emplace_back(node->Item(k), depth + 1);
    if (IsPlaceholder(*node) || IsNumberedCaption(node->Caption())) continue;
    const MatchKind kind = MatchKindOf(node->Caption(), FFindFilter, folded);
    if (kind == MatchKind::None) continue;
    for (; shown < depth; ++shown) FFindRows.push_back({path[shown], MatchKind::None});
    if (kind > bestKind) {
      bestKind = kind;
      best = node;
    }
    FFindRows.push_back({node, kind});
    shown = depth + 1;
  }
  if (best && selectBest) TreeView.SetSelected(best);
  ShowFindText();
}

std::vector<MatchRun> TVeltraneForm::MatchedRuns(const OutlineNode& node) const {
  if (FEverywhere) {
    const EverywhereRows::Row* row = FEverywhereRows.RowOf(&node);
    return row ? row->runs : std::vector<MatchRun>{};
  }
  if (FFindText.empty() || IsPlaceholder(node) || IsNumberedCaption(node.Caption())) return {};
  // The ancestor rows match nothing: told without building runs.
  if (MatchKindOf(node.Caption(), FFindFilter, FFoldedCaption) == MatchKind::None) return {};
  return MatchCaption(node.Caption(), FFindFilter, FFoldedCaption).runs;
}

// An activation or an expansion may have filled or emptied nodes the rows point at.
void TVeltraneForm::RefilterAfterTreeChange() {
  if (FFinding && !FFindText.empty()) Refilter(false);
}

// Only the rows shown are landed on. A selection that is none of them moves as no selection
// does: End to the last row, every other key to the first.
void TVeltraneForm::MoveAmongFindRows(int key) {
  const int count = static_cast<int>(FFindRows.size());
  if (count == 0) return;
  int at = -1;
  for (int k = 0; k < count && at < 0; ++k) {
    if (FFindRows[static_cast<std::size_t>(k)].node == TreeView.Selected()) at = k;
  }
  at = MovedRow(at, count, key, TreeView.PageRows());
  TreeView.SetSelected(FFindRows[static_cast<std::size_t>(at)].node);
  if (OnFindChanged) OnFindChanged();
}

// While finding every key belongs to the find, except the moves among the whole tree's rows
// when the text is empty.
void TVeltraneForm::FindKeyDown(int& Key, TShiftState Shift) {
  if (FEverywhere) {
    EverywhereKeyDown(Key, Shift);
    return;
  }
  const int key = Key;
  if (key == 'F' && (Shift & ssCtrl)) {
    Key = 0;
    StartEverywhere();
    return;
  }
  switch (key) {
    case VK_RETURN:
      Key = 0;
      // Nothing to land on when the text matches nothing.
      if (!FFindText.empty() && FFindRows.empty()) return;
      Button1Click(nullptr);
      return;
    case VK_ESCAPE:
      Key = 0;
      EndFinding(true);
      return;
    case VK_BACK:
      Key = 0;
      if (FFindText.empty()) {
        EndFinding(true);
      } else {
        std::string text = FFindText;
        PopCharacter(text);
        SetFindText(std::move(text));
        Refilter();
      }
      return;
    case VK_F1:
      Key = 0;
      TBAboutClick(nullptr);
      return;
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
      if (FFindText.empty()) {
        // The rows are the tree's shown nodes, which the tree moves among; a selected node
        // hidden below a collapsed one is none of them.
        if (TreeView.Selected() && !TTreeView::IsVisible(*TreeView.Selected()))
          TreeView.SetSelected(nullptr);
        return;
      }
      Key = 0;
      MoveAmongFindRows(key);
      return;
    default:
      Key = 0;
      return;
  }
}

void TVeltraneForm::FindKeyPress(char& Key) {
  if (FEverywhere) {
    EverywhereKeyPress(Key);
    return;
  }
  const auto c = static_cast<unsigned char>(Key);
  Key = 0;
  if (c < 32 || c == 127) return;
  SetFindText(FFindText + static_cast<char>(c));
  Refilter();
}

}  // namespace veltrane
