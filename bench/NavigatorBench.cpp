// The navigator's show sequence and drill restore on the largest unit of the corpus, through the
// memory host as the add-in meets the IDE.

#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"
#include "expert/VeltraneExpert.h"
#include "navigator/FVeltrane.h"
#include "platform/Keys.h"
#include "settings/FVeltraneOptions.h"
#include "testing/AddinWorld.h"
#include "testing/Files.h"
#include "testing/FpcCorpus.h"

namespace {

using namespace veltrane;

constexpr const char* kSharepoint = "packages/odata/src/sharepoint.pp";

// The add-in with the largest unit of the corpus in the current buffer.
class World : public bench::NavigatorWorld {
 public:
  explicit World(std::string text = support::ReadFile(corpus::Path(kSharepoint)))
      : NavigatorWorld(std::move(text)) {}
};

void BM_ShowRebuild_sharepoint(benchmark::State& state) {
  World world;
  compareOption = 0;
  for (auto _ : state) world.Form().FormShow(nullptr);
  state.counters["lines"] = static_cast<double>(lastBuf ? lastBuf->size() : 0);
}

void BM_ShowUnchanged_sharepoint(benchmark::State& state) {
  World world;
  compareOption = 4;
  world.Form().FormShow(nullptr);
  OutlineNode* first = world.Form().TreeView.Items.GetFirstNode();
  for (auto _ : state) world.Form().FormShow(nullptr);
  if (world.Form().TreeView.Items.GetFirstNode() != first) state.SkipWithError("tree rebuilt");
}

void CollapseAll(OutlineTree& tree, OutlineNode* first) {
  for (OutlineNode* node = first; node; node = node->GetNextSibling()) {
    if (!node->HasChildren()) continue;
    CollapseAll(tree, node->GetFirstChild());
    tree.Collapse(node);
  }
}

// Expands every entry and the given share of the class and routine nodes that have children,
// and returns the drills a hide would save.
TStringList DrillsOf(TTreeView& view, int percent) {
  OutlineTree& tree = view.Items;
  std::vector<OutlineNode*> nodes;
  for (OutlineNode* root = tree.GetFirstNode(); root; root = root->GetNextSibling()) {
    if (root->Caption()[0] > '5') continue;  // the outline's five entries only
    view.Expand(root);
    for (OutlineNode* node = root->GetFirstChild(); node; node = node->GetNextSibling()) {
      if (node->HasChildren()) nodes.push_back(node);
    }
  }
  const std::size_t take = nodes.size() * static_cast<std::size_t>(percent) / 100;
  for (std::size_t k = 0; k < take; ++k) view.Expand(nodes[k]);
  TStringList drills;
  SaveDrills(drills, tree.GetFirstNode());
  return drills;
}

void BM_RestoreDrills_sharepoint(benchmark::State& state) {
  World world;
  compareOption = 0;
  TVeltraneForm& form = world.Form();
  form.FormShow(nullptr);
  const TStringList drills = DrillsOf(form.TreeView, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    CollapseAll(form.TreeView.Items, form.TreeView.Items.GetFirstNode());
    state.ResumeTiming();
    RestoreDrills(drills, form.TreeView);
  }
  state.counters["entries"] = static_cast<double>(drills.size());
  state.counters["per_entry"] = benchmark::Counter(
      static_cast<double>(drills.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One more character typed while finding, until the rows and the selection are known.
void BM_FindKeystroke_250k(benchmark::State& state) {
  World world(bench::GeneratedUnit(static_cast<int>(state.range(0)) / 2));
  TVeltraneForm& form = world.Form();
  compareOption = 0;
  form.FormShow(nullptr);
  int key = 'F';
  form.TreeView.KeyDown(key, ssCtrl);
  for (const char c : std::string("f12")) form.TreeView.KeyPress(c);
  for (auto _ : state) {
    form.TreeView.KeyPress('3');
    state.PauseTiming();
    benchmark::DoNotOptimize(form.FindRows().size());
    key = VK_BACK;
    form.TreeView.KeyDown(key, 0);
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(form.FindRows().size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindKeystroke_250k)
    ->Arg(62500)
    ->Arg(125000)
    ->Arg(250000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// One more character typed while finding everywhere over the whole Free Pascal tree as the VCL
// source, the index built: the index's query and the rows made of its hits, until the rows and
// the selection are known. The cases run from a text that reaches the 500 rows' limit to one
// that names a few declarations.
void BM_FindEverywhereKeystroke_fpc(benchmark::State& state) {
  struct Keystroke {
    const char* text;
    char typed;
  };
  constexpr Keystroke kKeystrokes[] = {{"", 's'}, {"tstring", 'l'}, {"strtointd", 'e'}};
  const Keystroke& stroke = kKeystrokes[state.range(0)];
  World world;
  TVeltraneForm& form = world.Form();
  vclPath = corpus::kRoot;
  form.FormShow(nullptr);
  form.WaitForIndex();
  int key = 'F';
  form.TreeView.KeyDown(key, ssCtrl);
  key = 'F';
  form.TreeView.KeyDown(key, ssCtrl);
  for (const char c : std::string(stroke.text)) form.TreeView.KeyPress(c);
  for (auto _ : state) {
    form.TreeView.KeyPress(stroke.typed);
    state.PauseTiming();
    benchmark::DoNotOptimize(form.EverywhereSelected());
    key = VK_BACK;
    form.TreeView.KeyDown(key, 0);
    state.ResumeTiming();
  }
  form.TreeView.KeyPress(stroke.typed);
  state.SetLabel(form.EverywhereText());
  state.counters["rows"] = static_cast<double>(form.EverywhereFound().Rows().size());
  if (!form.FindingEverywhere() || form.EverywhereIndexing())
    state.SkipWithError("not finding everywhere in a complete index");
}
BENCHMARK(BM_FindEverywhereKeystroke_fpc)
    ->ArgName("navigator")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);

// Of that keystroke, the rows alone: made of the hits of "s" (the 500 rows' limit) over the
// same index.
void BM_FindEverywhereRows_fpc(benchmark::State& state) {
  World world;
  TVeltraneForm& form = world.Form();
  vclPath = corpus::kRoot;
  form.FormShow(nullptr);
  form.WaitForIndex();
  const std::vector<symbols::DeclarationHit> hits = form.Index()->Find("s", EverywhereRows::kLimit);
  EverywhereUnits units;
  units.AddDirectory(corpus::kRoot);
  EverywhereRows rows;
  for (auto _ : state) {
    rows.Build(hits, "s", units);
    benchmark::DoNotOptimize(rows.Rows().data());
  }
  state.counters["rows"] = static_cast<double>(rows.Rows().size());
}
BENCHMARK(BM_FindEverywhereRows_fpc)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ShowRebuild_sharepoint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowUnchanged_sharepoint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestoreDrills_sharepoint)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
