// JSON text as the server writes it straight into its answers.

#include "lsp/JsonText.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrane::test {
namespace {

// Texts longer than eight bytes are looked at eight at a time until something must be escaped.
TEST(LspJsonText, strings_escapeWhatJsonMustWhereverItIs) {
  const struct {
    std::string text;
    std::string json;
  } cases[] = {
      {"", R"("")"},
      {"TShape.Draw", R"("TShape.Draw")"},
      {"procedure Draw(const S: string)", R"x("procedure Draw(const S: string)")x"},
      {"12345678\"", R"("12345678\"")"},
      {"1234567\\8", R"("1234567\\8")"},
      {"12345678abcdefgh\tz", R"("12345678abcdefgh\tz")"},
      {std::string("12345678\x01", 9), R"("12345678\u0001")"},
      {"Gr\xC3\xBC\xC3\x9F"
       "e und mehr \"x\"",
       "\"Gr\xC3\xBC\xC3\x9F"
       "e und mehr \\\"x\\\"\""},
  };
  for (const auto& c : cases) {
    std::string out = "[";
    lsp::AppendJsonString(c.text, out);
    EXPECT_EQ(out, "[" + c.json) << c.text;
  }
}

TEST(LspJsonText, ranges) {
  std::string out;
  lsp::AppendRange(0, 4294967295u, 123456, 7, out);
  EXPECT_EQ(out,
            R"({"start":{"line":0,"character":4294967295},"end":{"line":123456,"character":7}})");
}

}  // namespace
}  // namespace veltrane::test
