#pragma once
// How a caption matches a filter text, as the navigator's find and the language server's symbol
// search take it: as a prefix (best), else as a substring, else as a subsequence, A-Z folded to
// a-z on both sides.

#include <string>
#include <string_view>
#include <vector>

#include "platform/AsciiText.h"  // LowerAsciiText, which folds a filter

namespace veltrane {

enum class MatchKind { None, Subsequence, Substring, Prefix };  // worst to best

// A run of matched characters: byte offset into the caption and length.
struct MatchRun {
  int start = 0;
  int length = 0;
  bool operator==(const MatchRun&) const = default;
};

struct CaptionMatch {
  MatchKind kind = MatchKind::None;
  std::vector<MatchRun> runs;  // a substring's first occurrence, a subsequence's leftmost places
  bool operator==(const CaptionMatch&) const = default;
};

// filter must already be folded (LowerAsciiText). folded is scratch storage reused across calls.
CaptionMatch MatchCaption(std::string_view caption, std::string_view filter, std::string& folded);
// Only how the caption matches, without its runs: what filtering a large tree needs.
MatchKind MatchKindOf(std::string_view caption, std::string_view filter, std::string& folded);

// The numbered entries and roots ("1. Classes", "6. Project X") never match.
bool IsNumberedCaption(std::string_view caption);

}  // namespace veltrane
