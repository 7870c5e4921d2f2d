/*
 * Ranks a caption against a filter in two stages: a plain search decides between prefix and
 * substring, and only if it fails does one greedy pass look for the filter's characters in order.
 * MatchKindOf and MatchCaption repeat the same steps and must change together, or they would
 * disagree on the kind.
 */
#include "parser/FindMatch.h"

#include "platform/AsciiText.h"

namespace veltrane {

bool IsNumberedCaption(std::string_view caption) {
  // Takes a single digit only: "1. Classes" passes, "10. Classes" does not.
  return caption.size() >= 3 && caption[0] >= '0' && caption[0] <= '9' && caption[1] == '.' &&
         caption[2] == ' ';
}

MatchKind MatchKindOf(std::string_view caption, std::string_view filter, std::string& folded) {
  if (filter.empty() || filter.size() > caption.size()) return MatchKind::None;
  const std::string_view lower = LowerInto(caption, folded);
  const std::size_t at = lower.find(filter);
  if (at != std::string_view::npos) return at == 0 ? MatchKind::Prefix : MatchKind::Substring;
  std::size_t next = 0;
  for (std::size_t k = 0; k < lower.size() && next < filter.size(); ++k) {
    if (lower[k] == filter[next]) ++next;
  }
  return next == filter.size() ? MatchKind::Subsequence : MatchKind::None;
}

CaptionMatch MatchCaption(std::string_view caption, std::string_view filter, std::string& folded) {
  CaptionMatch match;
  if (filter.empty() || filter.size() > caption.size()) return match;
  const std::string_view lower = LowerInto(caption, folded);
  const std::size_t at = lower.find(filter);
  if (at != std::string_view::npos) {
    match.kind = at == 0 ? MatchKind::Prefix : MatchKind::Substring;
    match.runs.push_back({static_cast<int>(at), static_cast<int>(filter.size())});
    return match;
  }
  // Leftmost places, taken greedily; consecutive places join one run.
  std::size_t next = 0;
  for (std::size_t k = 0; k < lower.size() && next < filter.size(); ++k) {
    if (lower[k] != filter[next]) continue;
    ++next;
    // Filter "trvi" in "treeview" takes places 0, 1, 4 and 5, giving the runs {0,2} and {4,2}.
    if (!match.runs.empty() && match.runs.back().start + match.runs.back().length == int(k))
      ++match.runs.back().length;
    else
      match.runs.push_back({static_cast<int>(k), 1});
  }
  // Drops the runs of an incomplete match, so None comes without runs.
  if (next < filter.size()) return {};
  match.kind = MatchKind::Subsequence;
  return match;
}

}  // namespace veltrane
