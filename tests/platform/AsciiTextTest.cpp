#include <gtest/gtest.h>

#include <string>

#include "platform/AsciiText.h"

namespace veltrane {
namespace {

// Every byte value, at every offset of the eight-byte steps and of the tail, maps to itself
// except A to Z, which map to a to z.
TEST(LowerInto, mapsOnlyAsciiCapitals) {
  std::string text;
  std::string expected;
  for (int shift = 0; shift < 9; ++shift) {
    for (int c = 0; c < 256; ++c) {
      const char ch = static_cast<char>(c);
      text += ch;
      expected += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : ch;
    }
    text += 'Q';  // shifts the next round by one byte against the eight-byte steps
    expected += 'q';
  }
  std::string buffer(text.size() + 5, 'x');  // a longer buffer from an earlier line
  EXPECT_EQ(LowerInto(text, buffer), expected);
  EXPECT_EQ(LowerInto("AbC", buffer), "abc");
}

TEST(AppendEscapedText, escapesBackslashTabAndControlBytesOnly) {
  const struct {
    std::string text;
    std::string escaped;
  } cases[] = {
      {"plain \xC3\xA9 text~\x7f", "plain \xC3\xA9 text~\x7f"},
      {"a\\b", "a\\\\b"},
      {"a\tb", "a\\tb"},
      {"line\nbreak\r", "line\\x0abreak\\x0d"},
      {std::string("\0\x1f", 2), "\\x00\\x1f"},
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string out = "> ";
    AppendEscapedText(c.text, out);
    EXPECT_EQ(out, "> " + c.escaped) << c.text;
  }
}

}  // namespace
}  // namespace veltrane
