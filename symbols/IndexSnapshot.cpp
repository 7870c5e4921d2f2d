#include "symbols/IndexSnapshot.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "platform/AsciiText.h"
#include "platform/FileNames.h"
#include "platform/Parallel.h"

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
    const auto collect = [&](const IndexSnapshot::Shard& shard, std::vector<Candidate>& into) {
      const NameShard& names = *shard.names;
      const std::vector<std::uint8_t>& live = *shard.live;
      names.Match(folded, tier, [&](std::size_t k) {
        const bool exact = tier == MatchKind::Prefix && names.Name(k).size() == folded.size();
        for (const NameShard::Ref* ref = names.RefsBegin(k); ref != names.RefsEnd(k); ++ref) {
          if (live[ref->unit])
            into.push_back(
                {KeyOf(exact, ref->rank), names.units()[ref->unit].get(), ref->declaration});
        }
      });
    };
    // Each shard's matches, its best `keep` brought to its front. The substrings and
    // subsequences are looked for in every name of every shard: the shards are shared among
    // the cores, as a keystroke must not wait. A prefix is a binary search in each.
    const std::size_t keep = 2 * (limit - hits.size());
    std::vector<std::vector<Candidate>> found(snapshot.shards.size());
    const auto gather = [&](std::size_t s) {
      collect(snapshot.shards[s], found[s]);
      if (found[s].size() > keep)
        std::nth_element(found[s].begin(), found[s].begin() + static_cast<std::ptrdiff_t>(keep),
                         found[s].end(), Better);
    };
    if (tier == MatchKind::Prefix) {
      for (std::size_t s = 0; s < found.size(); ++s) gather(s);
    } else {
      ParallelFor(found.size(), CoreCount(), gather);
    }
    // The best of the shards' best are the best of all, as far as `keep` goes; should the
    // copies of included declarations leave fewer than limit, all are gone through, best first,
    // more at a time.
    const std::size_t before = hits.size();
    for (const bool all : {false, true}) {
      candidates.clear();
      bool cut = false;
      for (const std::vector<Candidate>& some : found) {
        const std::size_t n = all ? some.size() : std::min(some.size(), keep);
        cut = cut || n < some.size();
        candidates.insert(candidates.end(), some.begin(),
                          some.begin() + static_cast<std::ptrdiff_t>(n));
      }
      const std::size_t exact = all ? candidates.size() : std::min(candidates.size(), keep);
      std::size_t sorted = 0;
      for (std::size_t take = keep; hits.size() < limit && sorted < exact; take *= 4) {
        const auto from = candidates.begin() + static_cast<std::ptrdiff_t>(sorted);
        const std::size_t end = std::min(exact, sorted + take);
        const auto to = candidates.begin() + static_cast<std::ptrdiff_t>(end);
        std::nth_element(from, to == candidates.end() ? to - 1 : to, candidates.end(), Better);
        std::sort(from, to, Better);
        for (auto it = from; it != to && hits.size() < limit; ++it) {
          const IndexedDeclaration& declaration = it->unit->declarations[it->declaration];
          if (given
                  .insert({it->unit->files[declaration.file], declaration.line, declaration.column})
                  .second)
            hits.push_back(HitOf(*it, tier));
        }
        sorted = end;
      }
      if (hits.size() >= limit || !cut) break;
      // Again with all: what this pass gave is taken back.
      hits.resize(before);
      given.clear();
      for (const DeclarationHit& hit : hits)
        given.insert({hit.file, static_cast<std::uint32_t>(hit.line),
                      static_cast<std::uint16_t>(hit.column)});
    }
    if (hits.size() >= limit) break;
  }
  return hits;
}

}  // namespace veltrane::symbols
