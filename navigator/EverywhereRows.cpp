/*
 * Turns the index's hits for a query into a tree of units and their declarations, with a flat list
 * of the same rows beside it. EverywhereUnits is filled first, with project units and directories,
 * and then tells Build the caption, Data and image of a unit's row. Build groups the hits by unit,
 * adds nodes and rows in the same depth-first order, and last maps each node to its row's index
 * for RowOf.
 */
#include "navigator/EverywhereRows.h"

#include <algorithm>

#include "browser/BrowseNodes.h"
#include "parser/OutlineImages.h"
#include "platform/AsciiText.h"
#include "platform/FileNames.h"
#include "symbols/IndexSources.h"

namespace veltrane {

namespace {

using symbols::SymbolKind;

bool IsWordCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A class method's heading begins with "class", whatever follows it.
bool IsClassMethod(std::string_view heading) {
  // Six characters are "class" and its space, so a longer heading has something after them and
  // index 5 is in range. "class function Make" passes, while "classic" fails at its sixth
  // character.
  return heading.size() > 6 && SameText(heading.substr(0, 5), "class") && heading[5] == ' ';
}

}  // namespace

int EverywhereImage(const symbols::DeclarationHit& hit) {
  // Matters only for procedures, functions and operators; a class constructor still takes the
  // constructor's image.
  const bool classMethod = IsClassMethod(hit.heading);
  switch (hit.kind) {
    case SymbolKind::kUnit:
    case SymbolKind::kProgram:
    case SymbolKind::kLibrary:
      return kImageUnit;
    case SymbolKind::kPackage:
      return kImagePackage;
    case SymbolKind::kClass:
    case SymbolKind::kObject:
    case SymbolKind::kInterface:
    case SymbolKind::kHelper:
      return kImageClass;
    case SymbolKind::kRecord:
    case SymbolKind::kEnum:
    case SymbolKind::kSet:
    case SymbolKind::kPointer:
    case SymbolKind::kProcedural:
    case SymbolKind::kType:
      return kImageRecord;
    case SymbolKind::kProcedure:
      return classMethod ? kImageClassProcedure : kImageProcedure;
    case SymbolKind::kFunction:
    case SymbolKind::kOperator:
      return classMethod ? kImageClassFunction : kImageFunction;
    case SymbolKind::kConstructor:
      return kImageConstructor;
    case SymbolKind::kDestructor:
      return kImageDestructor;
    case SymbolKind::kField:
    case SymbolKind::kProperty:
      return kImagePublic;
    default:  // constants, resource strings, variables, enumerators
      return kImageInterface;
  }
}

// For the name "add" in "procedure TFoo.Add" the result is 15: the dot before it is no word
// character, and letter case is ignored. In "procedure ReAdd" the same name is not found, because
// a letter stands before it.
std::size_t NameOffsetInHeading(std::string_view heading, std::string_view name) {
  if (name.empty() || name.size() > heading.size()) return std::string_view::npos;
  for (std::size_t at = 0; at + name.size() <= heading.size(); ++at) {
    if (at > 0 && IsWordCharacter(heading[at - 1])) continue;
    const std::size_t end = at + name.size();
    if (end < heading.size() && IsWordCharacter(heading[end])) continue;
    if (SameText(heading.substr(at, name.size()), name)) return at;
  }
  return std::string_view::npos;
}

void EverywhereUnits::AddProjectUnit(std::string_view fileName, std::int32_t data, int image) {
  // The index names a file as it stands on disk, whatever letter case the host used.
  const std::optional<std::string> onDisk = FindExistingFile(fileName);
  // The key is the path as the index spells it, but the caption keeps the host's spelling. A path
  // added twice keeps its first entry.
  project_.emplace(symbols::IndexPath(onDisk ? *onDisk : fileName),
                   Look{ExtractFileName(fileName), data, image});
}

void EverywhereUnits::AddDirectory(std::string_view directory) {
  if (directory.empty()) return;
  std::string path = symbols::IndexPath(directory);
  if (std::find(directories_.begin(), directories_.end(), path) != directories_.end()) return;
  // The longest first, so that the first directory a unit lies below is the nearest.
  const auto at =
      std::find_if(directories_.begin(), directories_.end(),
                   [&](const std::string& known) { return known.size() < path.size(); });
  // Goes in before the first shorter path, which keeps the list sorted; paths of equal length stay
  // in the order they were added.
  directories_.insert(at, std::move(path));
}

EverywhereUnits::Look EverywhereUnits::Of(std::string_view unitPath) const {
  if (const auto it = project_.find(std::string(unitPath)); it != project_.end()) return it->second;
  for (const std::string& directory : directories_) {
    if (directory == "." || directory == "/") continue;
    // The slash must follow the directory directly, so "/src/lib" does not claim
    // "/src/library/A.pas". "/src/lib/rtl/A.pas" becomes "rtl/A.pas". The size test comes first
    // and keeps the index in range.
    if (unitPath.size() > directory.size() + 1 && unitPath.starts_with(directory) &&
        unitPath[directory.size()] == '/')
      return {std::string(unitPath.substr(directory.size() + 1)), kSourceFileData, kImageUnit};
  }
  return {ExtractFileName(unitPath), kSourceFileData, kImageUnit};
}

EverywhereRows::EverywhereRows() : tree_(std::make_unique<OutlineTree>()) {}

EverywhereRows::~EverywhereRows() = default;

void EverywhereRows::Clear() {
  // This frees the tree kept by the Clear before, so old nodes outlast one replacement and no
  // more.
  previous_ = std::move(tree_);
  tree_ = std::make_unique<OutlineTree>();
  rows_.clear();
  places_.clear();
  units_ = 0;
}

void EverywhereRows::Build(const std::vector<symbols::DeclarationHit>& hits,
                           std::string_view foldedQuery, const EverywhereUnits& units) {
  Clear();
  // Each unit's hits, the units in the order of their first hit.
  std::vector<std::string_view> order;
  // The keys are views into the unit paths of hits, which must stay unchanged until Build is done.
  std::unordered_map<std::string_view, std::vector<const symbols::DeclarationHit*>> byUnit;
  // The limit counts declarations; the units' rows come on top of it.
  for (std::size_t k = 0; k < hits.size() && k < kLimit; ++k) {
    auto& own = byUnit[hits[k].unitPath];
    if (own.empty()) order.push_back(hits[k].unitPath);
    own.push_back(&hits[k]);
  }
  rows_.reserve(order.size() + std::min(hits.size(), kLimit));
  for (const std::string_view unitPath : order) {
    EverywhereUnits::Look look = units.Of(unitPath);
    OutlineNode* unit = tree_->AddChild(nullptr, std::move(look.caption), look.data);
    unit->SetImageIndex(look.image);
    rows_.push_back({unit, std::string(unitPath), -1, {}});
    ++units_;
    for (const symbols::DeclarationHit* hit : byUnit[unitPath]) {
      const std::string& caption = hit->heading.empty() ? hit->name : hit->heading;
      OutlineNode* node = tree_->AddChild(unit, caption, hit->line);
      node->SetImageIndex(EverywhereImage(*hit));
      Row row{node, hit->file, hit->line, {}};
      const std::size_t offset = NameOffsetInHeading(caption, hit->name);
      if (offset != std::string_view::npos) {
        // The name alone is matched, so the query cannot mark characters of words such as
        // "procedure". The runs are then moved into the caption: in "procedure Add" the name
        // stands at 10, so a run at 0 ends up at 10.
        row.runs = MatchCaption(hit->name, foldedQuery, folded_).runs;
        for (MatchRun& run : row.runs) run.start += static_cast<int>(offset);
      }
      rows_.push_back(std::move(row));
    }
    tree_->Expand(unit);
  }
  places_.reserve(rows_.size());
  for (std::size_t k = 0; k < rows_.size(); ++k) places_.emplace(rows_[k].node, k);
}

// The pointer is into rows_ and holds until the next Build or Clear. Nodes of the replaced tree
// are no longer in the map and give none.
const EverywhereRows::Row* EverywhereRows::RowOf(const OutlineNode* node) const {
  const auto it = places_.find(node);
  return it == places_.end() ? nullptr : &rows_[it->second];
}

}  // namespace veltrane
