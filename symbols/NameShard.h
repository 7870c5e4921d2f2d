#pragma once
// The declarations of a group of units by name: their names A-Z folded, each once, in sorted
// order, so that the names with a prefix are one range and a search for a substring or a
// subsequence reads each name once, however many declarations carry it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "parser/FindMatch.h"
#include "symbols/IndexedUnit.h"

namespace veltrane::symbols {

class NameShard final {
 public:
  struct Ref {
    std::uint32_t unit;         // into units()
    std::uint32_t declaration;  // into that unit's declarations
    // The declaration's RankOf, kept here so that a find ranks without reading the unit's.
    std::uint32_t rank;
  };

  explicit NameShard(std::vector<std::shared_ptr<const IndexedUnit>> units);

  const std::vector<std::shared_ptr<const IndexedUnit>>& units() const { return units_; }
  std::size_t NameCount() const { return nameStarts_.size() - 1; }
  std::string_view Name(std::size_t k) const {
    return std::string_view(names_).substr(nameStarts_[k], nameStarts_[k + 1] - nameStarts_[k] - 1);
  }
  // The declarations named by name k.
  const Ref* RefsBegin(std::size_t k) const { return refs_.data() + firstRef_[k]; }
  const Ref* RefsEnd(std::size_t k) const { return refs_.data() + firstRef_[k + 1]; }

  // Calls found(k) for each name k that the folded query matches as tier (Prefix, Substring or
  // Subsequence), and not better.
  template <typename Found>
  void Match(std::string_view query, MatchKind tier, const Found& found) const;

 private:
  // The names with query as their prefix: [first, last).
  std::pair<std::size_t, std::size_t> PrefixRange(std::string_view query) const;

  std::vector<std::shared_ptr<const IndexedUnit>> units_;
  std::string names_;                      // each name followed by "\0"
  std::vector<std::uint32_t> nameStarts_;  // one more than names, the last the end
  std::vector<std::uint64_t> letters_;     // of each name: NameLetters
  std::vector<std::uint64_t> pairs_;       // of each name: NamePairs
  std::vector<std::uint32_t> firstRef_;    // one more than names
  std::vector<Ref> refs_;                  // by name
};

// The part of a find's order that the query does not change, smaller first: types, routines and
// units, then what holds a value, fields last; the interface before the implementation;
// outside directories named after another target before in them; the shorter name; the
// shorter unit path.
std::uint32_t RankOf(const IndexedDeclaration& declaration, const IndexedUnit& unit);

// A bit for each letter, digit and "_" a folded name holds, and one for anything else: a name
// can hold a query as a subsequence only when it has all the query's bits.
std::uint64_t NameLetters(std::string_view folded);

// A bit for each pair of neighbouring bytes a folded name holds, by a hash of the pair: a name
// can hold a query as a substring only when it has all the query's bits.
std::uint64_t NamePairs(std::string_view folded);

// Whether query (folded) is a subsequence of name (folded). Inline, with the next one: a find
// calls them for a large part of a million names, most of them short.
inline bool HoldsSubsequence(std::string_view name, std::string_view query) {
  std::size_t next = 0;
  for (std::size_t k = 0; k < name.size() && next < query.size(); ++k)
    if (name[k] == query[next]) ++next;
  return next == query.size();
}

// Whether query (not empty) stands in name.
inline bool HoldsSubstring(std::string_view name, std::string_view query) {
  if (name.size() < query.size()) return false;
  const std::size_t last = name.size() - query.size();
  for (std::size_t at = 0; at <= last; ++at) {
    if (name[at] != query[0]) continue;
    std::size_t k = 1;
    while (k < query.size() && name[at + k] == query[k]) ++k;
    if (k == query.size()) return true;
  }
  return false;
}

template <typename Found>
void NameShard::Match(std::string_view query, MatchKind tier, const Found& found) const {
  if (query.empty()) return;
  const auto [first, last] = PrefixRange(query);
  if (tier == MatchKind::Prefix) {
    for (std::size_t k = first; k < last; ++k) found(k);
  } else if (tier == MatchKind::Substring) {
    // Only a name with every letter and every pair of letters of the query can hold it: that
    // test, on two numbers a name, leaves few names to read.
    const std::uint64_t letters = NameLetters(query);
    const std::uint64_t pairs = NamePairs(query);
    for (std::size_t k = 0; k < NameCount(); ++k) {
      if ((letters_[k] & letters) != letters || (pairs_[k] & pairs) != pairs) continue;
      if ((k < first || k >= last) && HoldsSubstring(Name(k), query)) found(k);
    }
  } else if (tier == MatchKind::Subsequence) {
    // Only a name with every letter of the query can hold it: that test, on one number a name,
    // leaves few names to read for a query of several letters.
    const std::uint64_t letters = NameLetters(query);
    for (std::size_t k = 0; k < NameCount(); ++k) {
      if ((letters_[k] & letters) != letters) continue;
      const std::string_view name = Name(k);
      if (name.size() >= query.size() && HoldsSubsequence(name, query) &&
          !HoldsSubstring(name, query))
        found(k);
    }
  }
}

}  // namespace veltrane::symbols
