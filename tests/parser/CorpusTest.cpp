// Outlines every Pascal source of the Free Pascal sources and checks what must hold for any input.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser/ParserSettings.h"
#include "parser/UVeltraneParser.h"
#include "platform/SourceText.h"
#include "testing/FpcCorpus.h"

namespace veltrane {
namespace {

// Answers yes to every option, so the second pass over each file takes the optional paths
// together.
class AllOn final : public ParserSettings {
 public:
  bool IsOn(ParserOption) const override { return true; }
};

// Returns the first violated property of one file's outline, or the empty text.
std::string CheckOutline(const LineList& lines, const ParserSettings& settings) {
  OutlineTree tree;
  CollectList collect;
  ParseLines(lines, nullptr, tree, settings, &collect);
  if (tree.RootCount() != 5) return "not five entries";
  const auto lineCount = static_cast<std::int64_t>(lines.size());
  std::string fault;
  // Walks depth first and takes itself as a parameter, because a lambda cannot name itself. Once a
  // fault is recorded, the remaining calls return at once, so the first one is kept.
  auto walk = [&](auto&& self, const OutlineNode* node) -> void {
    if (!fault.empty()) return;
    const std::int32_t data = node->Data();
    // This value marks a used unit and is negative, so it must be handled before the line range
    // check. The child count is tested first, which keeps token from being dereferenced when there
    // is none.
    if (data == -7) {
      const OutlineNode* token = node->GetFirstChild();
      if (node->Count() != 1 || token->Caption() != "token" || token->Data() != 0 ||
          token->HasChildren())
        fault = "used unit " + node->Caption() + " without exactly one placeholder";
      return;
    }
    // Zero is let through separately because an empty file has no lines, and 0 >= 0 would count as
    // a fault.
    if (data != 0 && (data < 0 || data >= lineCount)) {
      fault = "Data " + std::to_string(data) + " of " + node->Caption() + " is not a line";
      return;
    }
    for (int k = 0; k < node->Count(); ++k) self(self, node->Item(k));
  };
  for (int k = 0; k < tree.RootCount(); ++k) walk(walk, tree.Root(k));
  if (!fault.empty()) return fault;
  // Equal neighbours fail too; lists of none or one pass.
  for (std::size_t k = 1; k < collect.size(); ++k)
    if (collect[k]->Data() <= collect[k - 1]->Data()) return "collecting list not increasing";
  return {};
}

TEST(Corpus, everyPascalSource_outlinesWithItsInvariants) {
  const std::vector<std::string> files = corpus::PascalFiles();
  // Without this an absent corpus would pass with nothing checked.
  ASSERT_GT(files.size(), 5000u) << "Free Pascal sources missing under " << corpus::kRoot;
  const DefaultParserSettings defaults;
  const AllOn allOn;
  std::size_t failures = 0;
  for (const std::string& file : files) {
    const Result<LineList> read = ReadSourceLines(file);
    ASSERT_TRUE(read) << read.error().message;
    const LineList& lines = *read;
    for (const ParserSettings* settings : {static_cast<const ParserSettings*>(&defaults),
                                           static_cast<const ParserSettings*>(&allOn)}) {
      const std::string fault = CheckOutline(lines, *settings);
      // Counts each fault but prints only the first 20, so a widespread break stays readable.
      if (!fault.empty() && ++failures <= 20)
        ADD_FAILURE() << file << (settings == &allOn ? " (all settings on): " : ": ") << fault;
    }
  }
  EXPECT_EQ(failures, 0u);
}

}  // namespace
}  // namespace veltrane
