// Filling browse nodes over the Free Pascal sources: "9. VCL Source" listed whole, and every used
// unit of a large unit parsed into its outline below its node.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchWorld.h"
#include "expert/VeltraneExpert.h"
#include "navigator/FVeltrane.h"
#include "settings/FVeltraneOptions.h"
#include "testing/AddinWorld.h"
#include "testing/Files.h"
#include "testing/FpcCorpus.h"

namespace {

using namespace veltrane;

constexpr const char* kPasResolver = "packages/fcl-passrc/src/pasresolver.pp";

// The navigator in a memory host with the corpus as the VCL source tree.
class World : public bench::NavigatorWorld {
 public:
  explicit World(const std::string& buffer) : NavigatorWorld(buffer) {
    // The base constructor has already run Initialize and created the form, so these settings
    // replace whatever that left and are in place before a benchmark's first FormShow.
    vclPath = corpus::kRoot;
    localLibPath.clear();
    // With 0 each FormShow rebuilds the tree, which gives every iteration unexpanded nodes to
    // fill.
    compareOption = 0;
  }
};

// Looks at top-level nodes only and returns the first match, or null when no caption begins with
// the prefix.
OutlineNode* RootStartingWith(const OutlineTree& tree, const std::string& prefix) {
  for (OutlineNode* node = tree.GetFirstNode(); node; node = node->GetNextSibling()) {
    if (node->Caption().starts_with(prefix)) return node;
  }
  return nullptr;
}

// Counts the node, its following siblings and all their descendants, so callers pass a first child
// to leave the parent out. A child with two leaves, followed by one leaf sibling, gives 1 + 2 + 1
// = 4; null gives 0.
std::size_t CountNodes(const OutlineNode* node) {
  std::size_t count = 0;
  for (; node; node = node->GetNextSibling()) count += 1 + CountNodes(node->GetFirstChild());
  return count;
}

void BM_ExpandVclSource_fpc(benchmark::State& state) {
  World world("");
  TVeltraneForm& form = world.Form();
  std::size_t nodes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    form.FormShow(nullptr);  // a fresh root with its placeholder
    OutlineNode* root = RootStartingWith(form.TreeView.Items, "9. VCL Source");
    form.TreeView.Collapse(root);
    state.ResumeTiming();
    form.TreeView.Expand(root);
    nodes = CountNodes(root->GetFirstChild());
  }
  state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_ExpandVclSource_fpc)->Unit(benchmark::kMillisecond);

void BM_ExpandUses_pasresolver(benchmark::State& state) {
  World world(support::ReadFile(corpus::Path(kPasResolver)));
  TVeltraneForm& form = world.Form();
  std::size_t units = 0;
  std::size_t nodes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    form.FormShow(nullptr);
    // Collected anew in each iteration, since the pointers belong to the tree just shown, and
    // before timing resumes, so that the search is not measured.
    std::vector<OutlineNode*> used;
    for (const char* entry : {"2. Interface", "3. Implementation"}) {
      for (OutlineNode* node = RootStartingWith(form.TreeView.Items, entry)->GetFirstChild(); node;
           node = node->GetNextSibling()) {
        if (node->Caption() != "uses") continue;
        for (OutlineNode* unit = node->GetFirstChild(); unit; unit = unit->GetNextSibling())
          used.push_back(unit);
      }
    }
    state.ResumeTiming();
    for (OutlineNode* unit : used) form.TreeView.Expand(unit);
    state.PauseTiming();
    units = used.size();
    // Starts from zero so that the counter reports one iteration's outlines, not a running sum.
    nodes = 0;
    for (const OutlineNode* unit : used) nodes += CountNodes(unit->GetFirstChild());
    // The timer must be running again when the loop ends, because the library stops it there
    // itself.
    state.ResumeTiming();
  }
  state.counters["units"] = static_cast<double>(units);
  state.counters["outline_nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_ExpandUses_pasresolver)->Unit(benchmark::kMillisecond);

}  // namespace
