// Runs every golden case below tests/fixtures/outline: input.pas is outlined with the settings
// its args name and compared with expected.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "parser/OutlineText.h"
#include "parser/ParserSettings.h"
#include "parser/UVeltraneParser.h"
#include "platform/SourceText.h"
#include "tests/parser/TestSettings.h"
#include "testing/Files.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;

// The words of args: "--on NAME", "--off NAME" (the last one for a name wins) and "--collect".
struct CaseArgs {
  TestSettings settings;
  bool collect = false;
  std::string error;
};

CaseArgs ReadArgs(const fs::path& path) {
  CaseArgs args;
  if (!fs::exists(path)) return args;
  std::istringstream words(support::ReadFile(path));
  std::string word;
  while (words >> word) {
    if (word == "--collect") {
      args.collect = true;
      continue;
    }
    std::string name;
    ParserOption option{};
    if ((word != "--on" && word != "--off") || !(words >> name) ||
        !ParserOptionByName(name.c_str(), option)) {
      args.error = "bad args near '" + word + " " + name + "'";
      return args;
    }
    args.settings.Set(option, word == "--on");
  }
  return args;
}

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(VELTRANE_OUTLINE_FIXTURES)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class OutlineFixture : public testing::TestWithParam<std::string> {};

TEST_P(OutlineFixture, outlineMatchesExpected) {
  const fs::path dir = fs::path(VELTRANE_OUTLINE_FIXTURES) / GetParam();
  const CaseArgs args = ReadArgs(dir / "args");
  ASSERT_EQ(args.error, "");
  const Result<LineList> read = ReadSourceLines((dir / "input.pas").string());
  ASSERT_TRUE(read) << read.error().message;
  const LineList& input = *read;

  OutlineTree tree;
  CollectList collect;
  ParseLines(input, nullptr, tree, args.settings, args.collect ? &collect : nullptr);

  std::string actual;
  AppendOutlineText(tree, actual);
  if (args.collect) AppendCollectText(collect, actual);
  const std::string expected = support::ReadFile(dir / "expected");
  // gtest prints a line diff of the two texts when they differ.
  EXPECT_EQ(expected, actual);
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Outline, OutlineFixture, testing::ValuesIn(CaseNames()), TestName);

}  // namespace
}  // namespace veltrane
