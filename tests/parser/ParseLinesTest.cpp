#include <gtest/gtest.h>

#include <string>

#include "parser/OutlineText.h"
#include "parser/UVeltraneParser.h"

namespace veltrane {
namespace {

// A unit reached by browsing is outlined below its file node, after what the node holds.
TEST(ParseLines, belowANode_appendsTheEntriesAsItsLastChildren) {
  OutlineTree tree;
  OutlineNode* file = tree.AddChild(nullptr, "unit1.pas", -5);
  tree.AddChild(file, "kept", 0);
  tree.AddChild(nullptr, "after", 0);

  ParseLines({"unit Unit1;", "interface", "type", "  TA = class", "  public", "  end;",
              "implementation", "procedure TA.Run;"},
             file, tree, DefaultParserSettings());

  std::string actual;
  AppendOutlineText(tree, actual);
  EXPECT_EQ(actual,
            "unit1.pas\t0\t-5\n"
            "  kept\t0\t0\n"
            "  1. Classes\t1\t0\n"
            "    TA = class\t1\t3\texpanded\n"
            "      Run;\t3\t7\n"
            "  2. Interface\t9\t1\n"
            "    type\t9\t2\n"
            "    TA = class\t1\t3\n"
            "      public\t13\t4\n"
            "  3. Implementation\t2\t6\n"
            "  4. Procedures\t3\t6\n"
            "    TA.Run;\t3\t7\n"
            "  5. Functions\t4\t6\n"
            "after\t0\t0\n");
}

// A parent node of another tree is a caller's mistake: nothing is parsed, and it says so.
TEST(ParseLines, parentOfAnotherTree_addsNothingAndLogs) {
  OutlineTree tree;
  OutlineTree other;
  OutlineNode* stranger = other.AddChild(nullptr, "stranger.pas", -5);
  testing::internal::CaptureStderr();
  ParseLines({"unit U;", "interface"}, stranger, tree, DefaultParserSettings());
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.rfind("SOFT ASSERT: \"", 0), 0u) << log;
  EXPECT_EQ(tree.RootCount(), 0);
  EXPECT_EQ(stranger->Count(), 0);
}

}  // namespace
}  // namespace veltrane
