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

  // Calls found(k, kind) for each name k that the folded query matches as kind, and only for
  // the kinds from `worst` up; names that match as a prefix come first, as one range.
  template <typename Found>
  void Match(std::string_view query, MatchKind worst, const Found& found) const;

 private:
  // The names with query as their prefix: [first, last).
  std::pair<std::size_t, std::size_t> PrefixRange(std::string_view query) const;

  std::vector<std::shared_ptr<const IndexedUnit>> units_;
  std::string names_;                      // each name followed by "\0"
  std::vector<std::uint32_t> nameStarts_;  // one more than names, the last the end
  std::vector<std::uint64_t> letters_;     // of each name: NameLetters
  std::vector<std::uint32_t> firstRef_;    // one more than names
  std::vector<Ref> refs_;                  // by name
};

// A bit for each letter, digit and "_" a folded name holds, and one for anything else: a name
// can hold a query as a subsequence only when it has all the query's bits.
std::uint64_t NameLetters(std::string_view folded);

// Whether query (folded) is a subsequence of name (folded).
bool HoldsSubsequence(std::string_view name, std::string_view query);

template <typename Found>
void NameShard::Match(std::string_view query, MatchKind worst, const Found& found) const {
  if (query.empty()) return;
  const auto [first, last] = PrefixRange(query);
  for (std::size_t k = first; k < last; ++k) found(k, MatchKind::Prefix);
  if (worst == MatchKind::Prefix) return;
  // The query found in the text of all names at once; the name it falls in holds it as a
  // substring (or as a prefix, found above).
  const std::string_view all(names_);
  std::vector<std::uint8_t> substring;
  if (worst == MatchKind::Subsequence) substring.assign(NameCount(), 0);
  std::size_t name = 0;
  for (std::size_t at = all.find(query); at != std::string_view::npos;) {
    while (nameStarts_[name + 1] <= at) ++name;
    if (name < first || name >= last) {
      if (!substring.empty()) substring[name] = 1;
      found(name, MatchKind::Substring);
    }
    at = all.find(query, nameStarts_[name + 1]);
  }
  if (worst != MatchKind::Subsequence) return;
  const std::uint64_t letters = NameLetters(query);
  for (std::size_t k = 0; k < NameCount(); ++k) {
    if (substring[k] || (k >= first && k < last) || (letters_[k] & letters) != letters) continue;
    if (HoldsSubsequence(Name(k), query)) found(k, MatchKind::Subsequence);
  }
}

}  // namespace veltrane::symbols
