/*
 * Checks reading and writing of comma-separated text with quoted entries, each direction by a
 * table and then both together. The writer has to quote whatever the reader would split on or
 * drop, so a change to one side usually needs the other.
 */
#include "platform/CommaText.h"

#include <gtest/gtest.h>

namespace veltrane {
namespace {

using Items = std::vector<std::string>;

// An empty place between commas is an item but one after a final comma is not: "a,,b" gives three
// items, "a," one. A NUL ends the reading, and that case passes its length of 5 so the bytes after
// the NUL are in the input.
TEST(CommaTextTest, read_splitsAtCommasBlanksAndControlCharacters) {
  const struct {
    std::string text;
    Items items;
  } cases[] = {
      {"", {}},
      {"   \r\n", {}},
      {"a", {"a"}},
      {"a,b", {"a", "b"}},
      {"a b\tc", {"a", "b", "c"}},
      {"  a ,  b  ", {"a", "b"}},
      {"a,,b", {"a", "", "b"}},
      {"a, ,b", {"a", "", "b"}},
      {",a", {"", "a"}},
      {"a,", {"a"}},
      {"\"Old Stuff¤/old src\",Mine¤/lib", {"Old Stuff¤/old src", "Mine¤/lib"}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"\"a,b\" c", {"a,b", "c"}},
      {"\"open", {"open"}},
      {"\"a\"b", {"a", "b"}},
      {"\"\"", {""}},
      {std::string("a\0b,c", 5), {"a"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadCommaText(c.text), c.items) << '"' << c.text << '"';
  }
}

// An empty last entry must be written as "" in quotes, since the reader would drop it after a bare
// comma.
TEST(CommaTextTest, write_quotesEntriesThatNeedIt) {
  const struct {
    Items items;
    std::string text;
  } cases[] = {
      {{}, ""},
      {{"Mine¤/lib"}, "Mine¤/lib"},
      {{"Mine¤/lib", "Old Stuff¤/old src"}, "Mine¤/lib,\"Old Stuff¤/old src\""},
      {{"a,b"}, "\"a,b\""},
      {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
      {{"tab\there"}, "\"tab\there\""},
      {{""}, "\"\""},
      {{"a", ""}, "a,\"\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WriteCommaText(c.items), c.text);
  }
}

TEST(CommaTextTest, writtenText_readsBackToTheSameEntries) {
  const Items lists[] = {
      {},
      {""},
      {"", "", ""},
      {"plain", "with blank", "with,comma", "with\"quote", "\"", "\"\"", "line\r\nbreak"},
      {"¤", "name¤", "¤dir", "a¤b¤c", " lead", "trail "},
  };
  for (const Items& items : lists) {
    EXPECT_EQ(ReadCommaText(WriteCommaText(items)), items) << WriteCommaText(items);
  }
}

}  // namespace
}  // namespace veltrane
