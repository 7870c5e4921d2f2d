/*
 * Checks that text is appended as a quoted JSON string, with the required escapes and with bytes
 * that are not UTF-8 converted.
 */
#include "platform/JsonText.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrane {
namespace {

TEST(JsonTextTest, appendJsonString_escapesWhatJsonMustAndKeepsTheRest) {
  // The text with a null byte is given its length, 11, because a plain literal would end at "nul".
  const struct {
    std::string text;
    std::string json;
  } cases[] = {
      {"", R"("")"},
      {"plain text", R"("plain text")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"a\\b", R"("a\\b")"},
      {"tab\tline\nreturn\r", R"("tab\tline\nreturn\r")"},
      {std::string("nul\0one\x01us\x1f", 11), R"("nul\u0000one\u0001us\u001f")"},
      {"del\x7f/slash", "\"del\x7f/slash\""},
      {"Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC",
       "\"Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC\""},                              // UTF-8 as it is
      {"caf\xE9 \x80", "\"caf\xC3\xA9 \xE2\x82\xAC\""},  // not UTF-8: read as Windows-1252
  };
  for (const auto& c : cases) {
    // Starts non-empty to show that existing output is kept.
    std::string out = "[";
    AppendJsonString(c.text, out);
    EXPECT_EQ(out, "[" + c.json) << c.text;
  }
}

}  // namespace
}  // namespace veltrane
