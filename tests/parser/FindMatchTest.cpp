/*
 * Checks how a caption is matched against a typed filter and which stretches of it are reported,
 * then how numbered captions are recognised. The filter is lowered before each call while the
 * caption goes in as written, so case must not matter.
 */
#include "parser/FindMatch.h"

#include <gtest/gtest.h>

namespace veltrane {
namespace {

TEST(FindMatchTest, prefixBeatsSubstringBeatsSubsequenceWithTheMatchedRuns) {
  struct Case {
    const char* caption;
    const char* filter;
    MatchKind kind;
    std::vector<MatchRun> runs;
  };
  // Runs are a start and a length in bytes. In MakeShape, mkshp takes M at 0, k at 2, Sh at 4 and
  // p at 7; the accented letter is two bytes, hence {1, 2}.
  const Case cases[] = {
      {"TShape.Area: Double;", "tsh", MatchKind::Prefix, {{0, 3}}},
      {"TShape.Area: Double;", "AREA", MatchKind::Substring, {{7, 4}}},
      {"abcabc", "bc", MatchKind::Substring, {{1, 2}}},  // the first occurrence
      {"TShape.Area: Double;", "tsa", MatchKind::Subsequence, {{0, 2}, {3, 1}}},
      {"MakeShape(const N: string): TShape;",
       "mkshp",
       MatchKind::Subsequence,
       {{0, 1}, {2, 1}, {4, 2}, {7, 1}}},
      {"a_b_c", "abc", MatchKind::Subsequence, {{0, 1}, {2, 1}, {4, 1}}},
      {"Area", "areas", MatchKind::None, {}},
      {"Area", "ra", MatchKind::Subsequence, {{1, 1}, {3, 1}}},
      {"Area", "er", MatchKind::None, {}},  // order counts
      {"Area", "", MatchKind::None, {}},
      {"P\xC3\xA9rim\xC3\xA8tre", "\xC3\xA9", MatchKind::Substring, {{1, 2}}},
  };
  std::string scratch;
  for (const Case& c : cases) {
    const CaptionMatch match = MatchCaption(c.caption, LowerAsciiText(c.filter), scratch);
    EXPECT_EQ(match.kind, c.kind) << c.caption << " / " << c.filter;
    EXPECT_EQ(match.runs, c.runs) << c.caption << " / " << c.filter;
    // The kind-only function must agree with the full match, even with the scratch text left over
    // from earlier calls.
    EXPECT_EQ(MatchKindOf(c.caption, LowerAsciiText(c.filter), scratch), c.kind) << c.caption;
  }
}

TEST(FindMatchTest, numberedEntriesAndRootsAreKnownByDigitFullStopBlank) {
  for (const char* caption : {"1. Classes", "6. Project Demo.dpr", "9. VCL Source"})
    EXPECT_TRUE(IsNumberedCaption(caption)) << caption;
  // These lack the blank, start with a letter or are too short.
  for (const char* caption : {"1.Classes", "TV1. x", "Classes", "1", ""})
    EXPECT_FALSE(IsNumberedCaption(caption)) << caption;
}

}  // namespace
}  // namespace veltrane
