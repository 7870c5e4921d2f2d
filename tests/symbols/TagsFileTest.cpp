// Tags lines sorted as sort(1) sorts them with LC_ALL=C, on any number of threads.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "symbols/TagsFile.h"

namespace veltrane::symbols {
namespace {

// Sorts the tag lines of several buffers and checks them against a fixed list, then against
// std::sort over random lines at several thread counts, then through the finished file's text.
// Bytes compare as unsigned, so \xC3 follows the ASCII letters, and six lines become five because
// "A\ty" comes twice.
TEST(TagsFile, sortedLines_byTheirBytesPrefixFirstRepeatsOnce) {
  const std::vector<std::string> buffers = {"b\tx\nA\ty\n", "a\tz\tscope\n\xC3\xA9\t1\n",
                                            "a\tz\nA\ty\n"};
  const std::vector<std::string_view> lines = SortedTagLines(buffers);
  EXPECT_EQ(lines,
            (std::vector<std::string_view>{"A\ty", "a\tz", "a\tz\tscope", "b\tx", "\xC3\xA9\t1"}));
}

TEST(TagsFile, manyLinesOnManyThreads_sameOrderAsOneSort) {
  // Names that share long prefixes, as method names do, in buffers of any size.
  std::mt19937 random(7);
  std::vector<std::string> buffers(50);
  std::vector<std::string> all;
  for (int k = 0; k < 20000; ++k) {
    std::string line = "Set";
    for (int c = static_cast<int>(random() % 6); c > 0; --c) line += "AaZz\t~"[random() % 6];
    line += "\tfile" + std::to_string(random() % 40);
    buffers[random() % buffers.size()] += line + "\n";
    all.push_back(line);
  }
  // std::string also compares its bytes as unsigned, so this order can stand as the reference.
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  for (const unsigned threads : {1u, 3u, 16u}) {
    const std::vector<std::string_view> lines = SortedTagLines(buffers, threads);
    // Must come first: std::equal below takes its length from lines and would read past a shorter
    // all.
    ASSERT_EQ(lines.size(), all.size()) << threads;
    EXPECT_TRUE(std::equal(lines.begin(), lines.end(), all.begin())) << threads;
  }
  std::string text;
  for (const std::string& piece : TagsFileText(buffers, 4)) text += piece;
  // rfind from position 0 finds a match only at the very start.
  EXPECT_EQ(text.rfind(TagsHeader() + all.front() + "\n", 0), 0u);
  EXPECT_TRUE(text.ends_with("\n" + all.back() + "\n"));
}

}  // namespace
}  // namespace veltrane::symbols
