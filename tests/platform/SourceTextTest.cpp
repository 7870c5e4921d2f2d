// Line lists from text, and source files read from disk as UTF-8.

#include <gtest/gtest.h>

#include <string>

#include "platform/LineList.h"
#include "platform/SourceText.h"
#include "testing/Files.h"
#include "testing/ResultChecks.h"
#include "testing/TempDir.h"

namespace veltrane {
namespace {

// CR LF is one break, while a lone CR or LF is one each, so "\n\r" makes two empty lines. A break
// at the very end opens no further line. A NUL ends the text, but the line begun before it is
// kept.
TEST(SplitLines, breaksEndLinesAsTheEditorDoes) {
  struct Case {
    // A std::string with an explicit length lets a case carry a NUL; a plain literal would be cut
    // off there.
    std::string text;
    LineList lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\rb\nc\r\n", {"a", "b", "c"}},
      {"\r\r", {"", ""}},
      {"\n\r", {"", ""}},
      {"a\r\n\n", {"a", ""}},
      {std::string("a\r\nb\0c\r\nd", 9), {"a", "b"}},
      {std::string("\0a", 2), {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SplitLines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST(SplitLines, joinedLinesSplitBackTheSame) {
  const LineList lines{"unit A;", "", "  x := 1;\t", ""};
  // Each line gets a CR LF, the last one too. That is what keeps the trailing empty line: without
  // its own break it would be lost on splitting.
  EXPECT_EQ(JoinLines(lines), "unit A;\r\n\r\n  x := 1;\t\r\n\r\n");
  EXPECT_EQ(SplitLines(JoinLines(lines)), lines);
}

TEST(DecodeSourceBytes, keepsUtf8AndReadsAnythingElseAsWindows1252) {
  // In the fallback each byte becomes one character: the surrogate bytes ED A0 80 turn into
  // U+00ED, U+00A0 and the euro sign. Byte 81 has no Windows-1252 character and becomes U+0081.
  struct Case {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"plain", "plain"},
      {"\xEF\xBB\xBFunit", "unit"},                                  // byte-order mark dropped
      {"caf\xC3\xA9", "caf\xC3\xA9"},                                // valid UTF-8 stays
      {"caf\xE9", "caf\xC3\xA9"},                                    // Latin-1 letter
      {"\x80\x81\x9F\xA4", "\xE2\x82\xAC\xC2\x81\xC5\xB8\xC2\xA4"},  // euro, undefined, Y diaeresis
      {std::string("a\0\xE9", 3), "a"},                  // NUL ends the text before the check
      {"\xEF\xBB\xBF\xE9", "\xC3\xA9"},                  // mark dropped, then Windows-1252
      {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                  // overlong form is not UTF-8
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},  // surrogate is not UTF-8
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},          // four-byte form stays
      {"ab\xC3", "ab\xC3\x83"},                          // truncated sequence
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeSourceBytes(c.bytes), c.text) << testing::PrintToString(c.bytes);
    // Whichever way the bytes were read, the result must be valid UTF-8.
    EXPECT_TRUE(IsValidUtf8(DecodeSourceBytes(c.bytes)));
  }
}

// Behind a UTF-16 mark, in either byte order; what does not decode becomes U+FFFD.
TEST(DecodeSourceBytes, readsUtf16BehindItsMark) {
  using namespace std::string_literals;
  struct Case {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"\xFF\xFE"s, ""},
      {"\xFF\xFEu\0n\0"s, "un"},
      {"\xFE\xFF\0u\0n"s, "un"},
      {"\xFF\xFE\xE9\0\x2D\x4E"s, "\xC3\xA9\xE4\xB8\xAD"},  // two- and three-byte forms
      {"\xFF\xFE\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},    // a surrogate pair
      {"\xFE\xFF\xD8\x3D\xDE\x00"s, "\xF0\x9F\x98\x80"},    // the same, big-endian
      {"\xFF\xFE\x3D\xD8"s, "\xEF\xBF\xBD"},                // a high surrogate at the end
      {"\xFF\xFE\x3D\xD8x\0"s, "\xEF\xBF\xBDx"},            // ... before no low one
      {"\xFF\xFE\x00\xDEx\0"s, "\xEF\xBF\xBDx"},            // a low surrogate alone
      {"\xFF\xFEx\0y"s, "x\xEF\xBF\xBD"},                   // an odd last byte
      {"\xFF\xFEx\0\0\0y\0"s, "x"},                         // NUL ends the text
      {"\xFE\xFF\0a\0\r\0\n\0\xE9"s, "a\r\n\xC3\xA9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeSourceBytes(c.bytes), c.text) << testing::PrintToString(c.bytes);
    EXPECT_TRUE(IsValidUtf8(DecodeSourceBytes(c.bytes)));
  }
}

TEST(ReadSourceLines, readsAFileAndReportsWhatCannotBeRead) {
  const support::TempDir dir;
  const std::string file = dir / "u.pas";
  support::WriteFile(file,
                     "\xEF\xBB\xBFunit U;\r\n// Gr\xFC\xDF"
                     "e\rend.\n");
  Result<LineList> lines = ReadSourceLines(file);
  ASSERT_TRUE(lines) << lines.error().message;
  EXPECT_EQ(*lines, (LineList{"unit U;",
                              "// Gr\xC3\xBC\xC3\x9F"
                              "e",
                              "end."}));

  const std::string wide = dir / "wide.pas";
  support::WriteFile(wide, std::string("\xFE\xFF\0u\0;\0\r\0\n\0\xFC\0\n", 14));
  lines = ReadSourceLines(wide);
  ASSERT_TRUE(lines) << lines.error().message;
  EXPECT_EQ(*lines, (LineList{"u;", "\xC3\xBC"}));

  // Missing is told apart from there but unreadable, so that a caller can fall back.
  const std::string missing = dir / "none.pas";
  const struct {
    std::string path;
    Error error;
  } failures[] = {
      {missing, {ErrorKind::NotFound, missing + ": No such file or directory"}},
      {file + "/x.pas", {ErrorKind::NotFound, file + "/x.pas: Not a directory"}},
      {dir.path().string(), {ErrorKind::Unreadable, dir.path().string() + ": Is a directory"}},
  };
  for (const auto& c : failures) {
    lines = ReadSourceLines(c.path);
    ASSERT_FALSE(lines) << c.path;
    EXPECT_EQ(lines.error(), c.error) << c.path;
  }
}

}  // namespace
}  // namespace veltrane
