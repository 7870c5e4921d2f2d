#include "symbols/IndexSnapshot.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "platform/AsciiText.h"
#include "platform/FileNames.h"

namespace veltrane::symbols {

namespace {

// Types, routines and units first; then what holds a value; fields last.
std::uint64_t KindRank(SymbolKind kind) {
  if (IsModule(kind) || IsType(kind) || IsRoutine(kind)) return 0;
  if (kind == SymbolKind::kField) return 2;
  return 1;
}

struct Candidate {
  // The order of all that one number holds, best first: the name equal to the query, the kind
  // of declaration, the interface before the implementation, outside directories of another
  // target before in them, the shorter name, the shorter unit path.
  std::uint64_t key;
  const IndexedUnit* unit;
  std::uint32_t declaration;
};

std::uint64_t KeyOf(bool exact, const IndexedDeclaration& declaration, const IndexedUnit& unit) {
  return std::uint64_t{!exact} << 62 | KindRank(declaration.kind) << 60 |
         std::uint64_t{declaration.section == Section::kImplementation} << 59 |
         std::uint64_t{unit.source.otherTarget} << 58 |
         std::uint64_t{std::min<std::uint16_t>(declaration.name.length, 255)} << 50 |
         std::uint64_t{std::min<std::size_t>(unit.source.path.size(), 4095)} << 38;
}

// Then the unit path, then the place in the unit.
bool Better(const Candidate& a, const Candidate& b) {
  if (a.key != b.key) return a.key < b.key;
  if (a.unit != b.unit) return a.unit->source.path < b.unit->source.path;
  return a.declaration < b.declaration;
}

struct Where {
  std::string_view file;
  std::uint32_t line;
  std::uint16_t column;
  bool operator==(const Where&) const = default;
};

struct WhereHash {
  std::size_t operator()(const Where& w) const {
    return std::hash<std::string_view>()(w.file) ^ (std::size_t{w.line} << 16 | w.column);
  }
};

DeclarationHit HitOf(const Candidate& candidate, MatchKind match) {
  const IndexedUnit& unit = *candidate.unit;
  const IndexedDeclaration& declaration = unit.declarations[candidate.declaration];
  DeclarationHit hit;
  hit.unitPath = unit.source.path;
  hit.file = unit.files[declaration.file];
  hit.line = static_cast<int>(declaration.line);
  hit.column = declaration.column;
  hit.kind = declaration.kind;
  hit.name = std::string(unit.Text(declaration.name));
  hit.heading = std::string(unit.Text(declaration.heading));
  hit.container = std::string(unit.Text(declaration.container));
  hit.match = match;
  return hit;
}

}  // namespace

const IndexedUnit* IndexSnapshot::UnitAt(const std::string& path) const {
  const auto it = slots->find(path);
  return it == slots->end() ? nullptr : units[it->second].get();
}

std::vector<std::string> UnitFilesOf(const IndexSnapshot& snapshot, std::string_view unitName) {
  // The running system's .pas, its .pp, then other targets' .pas and .pp.
  std::vector<std::string> ranked[4];
  std::string buffer;
  for (const auto& unit : snapshot.units) {
    if (!unit) continue;
    const std::string_view path = unit->source.path;
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name.size() != unitName.size() + 3 && name.size() != unitName.size() + 4) continue;
    const std::string_view extension = LowerInto(name.substr(unitName.size()), buffer);
    const bool pas = extension == ".pas";
    if ((!pas && extension != ".pp") || !SameText(name.substr(0, unitName.size()), unitName))
      continue;
    ranked[(unit->source.otherTarget ? 2 : 0) + (pas ? 0 : 1)].push_back(unit->source.path);
  }
  std::vector<std::string> files;
  for (std::vector<std::string>& group : ranked)
    files.insert(files.end(), std::make_move_iterator(group.begin()),
                 std::make_move_iterator(group.end()));
  return files;
}

std::vector<DeclarationHit> FindIn(const IndexSnapshot& snapshot, std::string_view query,
                                   std::size_t limit) {
  std::vector<DeclarationHit> hits;
  const std::string folded = LowerAsciiText(query);
  if (folded.empty() || limit == 0 || folded.find('\0') != std::string::npos) return hits;
  // A declaration that several units include from one file is given once, for the best unit.
  std::unordered_set<Where, WhereHash> given;
  std::vector<Candidate> candidates;
  // Each match kind in turn, best first: a worse one is looked for only when the better ones
  // gave fewer than limit.
  for (const MatchKind tier : {MatchKind::Prefix, MatchKind::Substring, MatchKind::Subsequence}) {
    candidates.clear();
    for (const IndexSnapshot::Shard& shard : snapshot.shards) {
      const NameShard& names = *shard.names;
      const std::vector<std::uint8_t>& live = *shard.live;
      names.Match(folded, tier, [&](std::size_t k, MatchKind kind) {
        if (kind != tier) return;
        const bool exact = kind == MatchKind::Prefix && names.Name(k).size() == folded.size();
        for (const NameShard::Ref* ref = names.RefsBegin(k); ref != names.RefsEnd(k); ++ref) {
          if (!live[ref->unit]) continue;
          const IndexedUnit& unit = *names.units()[ref->unit];
          candidates.push_back(
              {KeyOf(exact, unit.declarations[ref->declaration], unit), &unit, ref->declaration});
        }
      });
    }
    // The best at the front of a heap, taken one by one: most of a large tier is never sorted.
    const auto worse = [](const Candidate& a, const Candidate& b) { return Better(b, a); };
    std::make_heap(candidates.begin(), candidates.end(), worse);
    for (auto end = candidates.end(); end != candidates.begin() && hits.size() < limit; --end) {
      std::pop_heap(candidates.begin(), end, worse);
      const Candidate& best = *(end - 1);
      const IndexedDeclaration& declaration = best.unit->declarations[best.declaration];
      if (!given.insert({best.unit->files[declaration.file], declaration.line, declaration.column})
               .second)
        continue;
      hits.push_back(HitOf(best, tier));
    }
    if (hits.size() >= limit) break;
  }
  return hits;
}

}  // namespace veltrane::symbols
