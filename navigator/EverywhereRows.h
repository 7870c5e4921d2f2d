#pragma once
// The rows of finding everywhere: the units with declarations that match, best first, and
// under each its matching declarations. They are a small tree of their own beside the outline
// tree, so that finding everywhere leaves the outline, its selection and the drill memory as
// they were.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "parser/FindMatch.h"
#include "parser/OutlineTree.h"
#include "symbols/SymbolIndex.h"

namespace veltrane {

// The outline's image for a kind of declaration. Kinds the outline shows no node for take the
// nearest: other types the record's, constants, variables and enumerators the interface part's,
// fields and properties the public scope's (a hit does not say its scope).
int EverywhereImage(const symbols::DeclarationHit& hit);

// Where the name stands in the heading: its first occurrence as a whole word, letter case
// ignored; npos when the heading does not hold it.
std::size_t NameOffsetInHeading(std::string_view heading, std::string_view name);

// What a unit's row shows, from what the browse roots reach.
class EverywhereUnits final {
 public:
  // A unit the project root lists, with the Data and image of its node there.
  void AddProjectUnit(std::string_view fileName, std::int32_t data, int image);
  // A directory whose units are named by their path from it.
  void AddDirectory(std::string_view directory);

  struct Look {
    std::string caption;
    std::int32_t data = 0;
    int image = 0;
  };
  // A project unit as the project root shows it; else a source file as a directory listing
  // shows it, named by its path from the nearest directory above it, or by its file name.
  Look Of(std::string_view unitPath) const;

 private:
  std::unordered_map<std::string, Look> project_;  // by the index's spelling of the path
  std::vector<std::string> directories_;           // the same, longest first
};

class EverywhereRows final {
 public:
  // At most this many declaration rows.
  static constexpr std::size_t kLimit = 500;

  struct Row {
    OutlineNode* node = nullptr;
    // What Enter opens: the unit, or the file the declaration's text stands in (an include's,
    // for what an include holds).
    std::string file;
    int line = -1;               // 0-based line in file; -1 for a unit's row
    std::vector<MatchRun> runs;  // the matched characters of the name, in the caption
  };

  EverywhereRows();
  ~EverywhereRows();

  // Replaces the rows by those of the hits, in the index's order: each unit when its first hit
  // comes, its hits under it in their order. foldedQuery is the query the hits matched, folded.
  void Build(const std::vector<symbols::DeclarationHit>& hits, std::string_view foldedQuery,
             const EverywhereUnits& units);
  void Clear();

  // Depth first: a unit, then its declarations.
  const std::vector<Row>& Rows() const { return rows_; }
  // The same as a tree: the units at its root level, each with its declarations.
  const OutlineTree& Tree() const { return *tree_; }
  // The row of a node of these rows, or none.
  const Row* RowOf(const OutlineNode* node) const;
  std::size_t DeclarationCount() const { return rows_.size() - units_; }

 private:
  std::unique_ptr<OutlineTree> tree_;
  // The rows before the last Build or Clear stay until the next one: a view that still shows
  // them may compare their nodes with the new ones, which then cannot be at the same addresses.
  std::unique_ptr<OutlineTree> previous_;
  std::vector<Row> rows_;
  std::unordered_map<const OutlineNode*, std::size_t> places_;
  std::size_t units_ = 0;
  std::string folded_;  // scratch of the matching
};

}  // namespace veltrane
