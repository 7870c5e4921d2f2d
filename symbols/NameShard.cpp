#include "symbols/NameShard.h"

#include <algorithm>
#include <cstring>

#include "platform/AsciiText.h"

namespace veltrane::symbols {

namespace {

struct Named {
  std::string_view folded;  // into the shard's scratch text
  NameShard::Ref ref;
};

}  // namespace

std::uint64_t NameLetters(std::string_view folded) {
  std::uint64_t bits = 0;
  for (const char c : folded) {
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

bool HoldsSubsequence(std::string_view name, std::string_view query) {
  std::size_t next = 0;
  for (std::size_t k = 0; k < name.size() && next < query.size(); ++k)
    if (name[k] == query[next]) ++next;
  return next == query.size();
}

NameShard::NameShard(std::vector<std::shared_ptr<const IndexedUnit>> units)
    : units_(std::move(units)) {
  std::size_t count = 0;
  std::size_t bytes = 0;
  for (const auto& unit : units_) {
    count += unit->declarations.size();
    for (const IndexedDeclaration& declaration : unit->declarations)
      bytes += declaration.name.length;
  }
  // Every name folded once into one scratch text, then sorted by it.
  std::string folded;
  folded.reserve(bytes);
  std::vector<Named> named;
  named.reserve(count);
  for (std::uint32_t u = 0; u < units_.size(); ++u) {
    const IndexedUnit& unit = *units_[u];
    for (std::uint32_t d = 0; d < unit.declarations.size(); ++d) {
      const std::string_view name = unit.Text(unit.declarations[d].name);
      for (const char c : name) folded += LowerAscii(c);
      named.push_back({{}, {u, d}});
    }
  }
  std::size_t at = 0;
  for (Named& n : named) {
    const IndexedUnit& unit = *units_[n.ref.unit];
    const std::size_t length = unit.declarations[n.ref.declaration].name.length;
    n.folded = std::string_view(folded).substr(at, length);
    at += length;
  }
  std::sort(named.begin(), named.end(), [](const Named& a, const Named& b) {
    return a.folded != b.folded       ? a.folded < b.folded
           : a.ref.unit != b.ref.unit ? a.ref.unit < b.ref.unit
                                      : a.ref.declaration < b.ref.declaration;
  });
  refs_.reserve(named.size());
  nameStarts_.push_back(0);
  for (std::size_t k = 0; k < named.size(); ++k) {
    if (k == 0 || named[k].folded != named[k - 1].folded) {
      if (k > 0) nameStarts_.push_back(static_cast<std::uint32_t>(names_.size()));
      firstRef_.push_back(static_cast<std::uint32_t>(k));
      names_.append(named[k].folded);
      names_ += '\0';
      letters_.push_back(NameLetters(named[k].folded));
    }
    refs_.push_back(named[k].ref);
  }
  if (!named.empty()) nameStarts_.push_back(static_cast<std::uint32_t>(names_.size()));
  firstRef_.push_back(static_cast<std::uint32_t>(refs_.size()));
  names_.shrink_to_fit();
  nameStarts_.shrink_to_fit();
  letters_.shrink_to_fit();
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
