/*
 * Checks the container that holds a text together with views of its lines: it splits as SplitLines
 * does, compares by line content and survives being moved.
 */
#include <gtest/gtest.h>

#include "platform/LineList.h"

namespace veltrane {
namespace {

TEST(TextLinesTest, holdsTheLinesSplitLinesGivesAndComparesThemWhateverTheBreaks) {
  const TextLines crlf(std::string("a\r\n\r\nb\r\n"));
  ASSERT_EQ(crlf.size(), 3u);
  EXPECT_EQ(crlf[0], "a");
  EXPECT_EQ(crlf[1], "");
  EXPECT_EQ(crlf[2], "b");
  // LF CR counts as two breaks, so this text also has an empty middle line.
  EXPECT_EQ(crlf, TextLines(std::string("a\n\rb")));
  EXPECT_FALSE(crlf == TextLines(std::string("a\r\n\r\nB")));
  EXPECT_FALSE(crlf == TextLines(std::string("a\r\n")));
  EXPECT_TRUE(TextLines(std::string("x\0y", 3)) == TextLines(std::string("x")));
}

TEST(TextLinesTest, movingKeepsTheViewsOfAShortText) {
  // Five characters fit in the string object itself, so a move changes their address and views
  // into the old object would dangle.
  TextLines lines(std::string("ab\ncd"));
  TextLines moved = std::move(lines);
  std::string noise(64, '#');  // would reuse freed short-string storage
  EXPECT_EQ(moved[0], "ab");
  EXPECT_EQ(moved[1], "cd");
  moved.clear();
  EXPECT_TRUE(moved.empty());
  EXPECT_EQ(moved, TextLines());
}

}  // namespace
}  // namespace veltrane
