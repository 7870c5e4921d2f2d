/*
 * Turns the declarations of a group of units into a sorted table of folded names that can be
 * searched by prefix. The constructor folds all names into one scratch string, sorts views of it,
 * then writes each distinct name once; its start, its two bit masks and its first reference go
 * into arrays that share the name's index. Match in the header uses PrefixRange to find the prefix
 * matches or leave them out, and tests the masks before it reads a name. Comparisons are by bytes,
 * so a query has to be folded beforehand.
 */
#include "symbols/NameShard.h"

#include <algorithm>

#include "platform/AsciiText.h"

namespace veltrane::symbols {

namespace {

struct Named {
  std::uint64_t head;       // the first eight bytes of folded, the first the highest
  std::string_view folded;  // into the shard's scratch text
  NameShard::Ref ref;
};

// Most names differ in their first eight bytes: comparing those as one number spares the sort
// most of its string comparisons.
std::uint64_t HeadOf(std::string_view folded) {
  std::uint64_t head = 0;
  // Short names are padded with zero bytes, so "ab" becomes 0x6162000000000000 and sorts before
  // "abc", as it would as a string. Equal heads decide nothing; the sort then compares the whole
  // names.
  for (std::size_t k = 0; k < 8; ++k)
    head = head << 8 | (k < folded.size() ? static_cast<unsigned char>(folded[k]) : 0);
  return head;
}

}  // namespace

std::uint64_t NameLetters(std::string_view folded) {
  std::uint64_t bits = 0;
  for (const char c : folded) {
    // Any other byte, such as one from 0x80 of a Unicode name, shares bit 63.
    int bit = 63;
    if (c >= 'a' && c <= 'z') {
      bit = c - 'a';
    } else if (c >= '0' && c <= '9') {
      bit = 26 + (c - '0');
    } else if (c == '_') {
      bit = 36;
    }
    bits |= std::uint64_t{1} << bit;
  }
  return bits;
}

std::uint32_t RankOf(const IndexedDeclaration& declaration, const IndexedUnit& unit) {
  const SymbolKind kind = declaration.kind;
  // The parts are packed so that an earlier criterion outweighs all later ones: kind from bit 22,
  // implementation at 21, other target at 20, name length from 12, path length from 0. An
  // interface field with a 5-byte name and a 30-byte path gets 8388608 + 20480 + 30 = 8409118. The
  // caps of 255 and 4095 keep a length from spilling into the part above it.
  const std::uint32_t kindRank = IsModule(kind) || IsType(kind) || IsRoutine(kind) ? 0
                                 : kind == SymbolKind::kField                      ? 2
                                                                                   : 1;
  return kindRank << 22 | std::uint32_t{declaration.section == Section::kImplementation} << 21 |
         std::uint32_t{unit.source.otherTarget} << 20 |
         std::min<std::uint32_t>(declaration.nameLength, 255) << 12 |
         std::min<std::uint32_t>(static_cast<std::uint32_t>(unit.source.path.size()), 4095);
}

std::uint64_t NamePairs(std::string_view folded) {
  std::uint64_t bits = 0;
  for (std::size_t k = 1; k < folded.size(); ++k) {
    const std::uint32_t pair =
        static_cast<unsigned char>(folded[k - 1]) << 8 | static_cast<unsigned char>(folded[k]);
    // The top six bits of the product choose one of 64 bits. Different pairs can share a bit, so a
    // full match only permits a substring and HoldsSubstring must confirm it. A query of one byte
    // has no pairs and excludes nothing here.
    bits |= std::uint64_t{1} << ((pair * 0x9E3779B1u) >> 26);
  }
  return bits;
}

NameShard::NameShard(std::vector<std::shared_ptr<const IndexedUnit>> units)
    : units_(std::move(units)) {
  std::size_t count = 0;
  std::size_t bytes = 0;
  for (const auto& unit : units_) {
    count += unit->declarations.size();
    for (const IndexedDeclaration& declaration : unit->declarations)
      bytes += declaration.nameLength;
  }
  // Every name folded once into one scratch text, then sorted by it.
  std::string folded;
  folded.reserve(bytes);
  std::vector<Named> named;
  named.reserve(count);
  for (std::uint32_t u = 0; u < units_.size(); ++u) {
    const IndexedUnit& unit = *units_[u];
    for (std::uint32_t d = 0; d < unit.declarations.size(); ++d) {
      const std::string_view name = unit.Name(unit.declarations[d]);
      for (const char c : name) folded += LowerAscii(c);
      // Head and view stay empty until the scratch text is complete, since a growing string may
      // move and leave views dangling.
      named.push_back({0, {}, {u, d, RankOf(unit.declarations[d], unit)}});
    }
  }
  // This loop must visit the declarations in the order in which their names were appended, as the
  // offset is only a running sum of lengths.
  std::size_t at = 0;
  for (Named& n : named) {
    const IndexedUnit& unit = *units_[n.ref.unit];
    const std::size_t length = unit.declarations[n.ref.declaration].nameLength;
    n.folded = std::string_view(folded).substr(at, length);
    n.head = HeadOf(n.folded);
    at += length;
  }
  // Unit and declaration index break ties, so the references of one name have a fixed order
  // although std::sort is not stable.
  std::sort(named.begin(), named.end(), [](const Named& a, const Named& b) {
    if (a.head != b.head) return a.head < b.head;
    return a.folded != b.folded       ? a.folded < b.folded
           : a.ref.unit != b.ref.unit ? a.ref.unit < b.ref.unit
                                      : a.ref.declaration < b.ref.declaration;
  });
  refs_.reserve(named.size());
  nameStarts_.push_back(0);
  for (std::size_t k = 0; k < named.size(); ++k) {
    // Equal names are neighbours now, so a change of name opens a new entry. For "a", "a", "bc"
    // the names text is "a\0bc\0", nameStarts_ is {0, 2, 5} and firstRef_ is {0, 2, 3}.
    if (k == 0 || named[k].folded != named[k - 1].folded) {
      if (k > 0) nameStarts_.push_back(static_cast<std::uint32_t>(names_.size()));
      firstRef_.push_back(static_cast<std::uint32_t>(k));
      names_.append(named[k].folded);
      names_ += '\0';
      letters_.push_back(NameLetters(named[k].folded));
      pairs_.push_back(NamePairs(named[k].folded));
    }
    refs_.push_back(named[k].ref);
  }
  // Without names nameStarts_ keeps its single 0, which makes NameCount 0 rather than 1.
  if (!named.empty()) nameStarts_.push_back(static_cast<std::uint32_t>(names_.size()));
  firstRef_.push_back(static_cast<std::uint32_t>(refs_.size()));
  names_.shrink_to_fit();
  nameStarts_.shrink_to_fit();
  letters_.shrink_to_fit();
  pairs_.shrink_to_fit();
  firstRef_.shrink_to_fit();
}

std::pair<std::size_t, std::size_t> NameShard::PrefixRange(std::string_view query) const {
  std::size_t first = 0;
  std::size_t last = NameCount();
  // The first name not before the query, then the first that does not start with it.
  std::size_t lo = 0, hi = last;
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (Name(mid) < query)
      lo = mid + 1;
    else
      hi = mid;
  }
  first = lo;
  // From first on, the names with the prefix come before all others, so a second binary search
  // finds their end. With "list", "tlist", "tlistitem", "tobject" the query "tlist" gives {1, 3};
  // without a match both ends are equal.
  hi = last;
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (Name(mid).starts_with(query))
      lo = mid + 1;
    else
      hi = mid;
  }
  return {first, lo};
}

}  // namespace veltrane::symbols
