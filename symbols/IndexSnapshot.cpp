#include "symbols/IndexSnapshot.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "platform/AsciiText.h"
#include "platform/FileNames.h"

namespace veltrane::symbols {

namespace {

struct Candidate {
  // The name equal to the query, then the declaration's RankOf.
  std::uint64_t key;
  const IndexedUnit* unit;
  std::uint32_t declaration;
};

std::uint64_t KeyOf(bool exact, std::uint32_t rank) {
  return std::uint64_t{!exact} << 32 | rank;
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
  hit.name = std::string(unit.Name(declaration));
  hit.heading = std::string(unit.Heading(declaration));
  hit.container = std::string(unit.Container(declaration));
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
      names.Match(folded, tier, [&](std::size_t k) {
        const bool exact = tier == MatchKind::Prefix && names.Name(k).size() == folded.size();
        for (const NameShard::Ref* ref = names.RefsBegin(k); ref != names.RefsEnd(k); ++ref) {
          if (live[ref->unit])
            candidates.push_back(
                {KeyOf(exact, ref->rank), names.units()[ref->unit].get(), ref->declaration});
        }
      });
    }
    // The best few brought to the front and sorted, and more only while the copies of
    // included declarations leave fewer than limit: a short prefix matches a large part of all
    // names, and most of them are never sorted.
    std::size_t sorted = 0;
    for (std::size_t take = 2 * (limit - hits.size());
         hits.size() < limit && sorted < candidates.size(); take *= 4) {
      const auto from = candidates.begin() + static_cast<std::ptrdiff_t>(sorted);
      const std::size_t end = std::min(candidates.size(), sorted + take);
      const auto to = candidates.begin() + static_cast<std::ptrdiff_t>(end);
      std::nth_element(from, to == candidates.end() ? to - 1 : to, candidates.end(), Better);
      std::sort(from, to, Better);
      for (auto it = from; it != to && hits.size() < limit; ++it) {
        const IndexedDeclaration& declaration = it->unit->declarations[it->declaration];
        if (given.insert({it->unit->files[declaration.file], declaration.line, declaration.column})
                .second)
          hits.push_back(HitOf(*it, tier));
      }
      sorted = end;
    }
    if (hits.size() >= limit) break;
  }
  return hits;
}

}  // namespace veltrane::symbols
