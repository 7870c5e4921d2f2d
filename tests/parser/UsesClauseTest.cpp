#include <gtest/gtest.h>

#include <string>

#include "parser/UVeltraneParser.h"

namespace veltrane {
namespace {

// Each uses node below the Interface entry as "uses <Data>:" and its units, one line each.
std::string UsesClauses(const LineList& lines) {
  OutlineTree tree;
  ParseLines(lines, nullptr, tree);
  const OutlineNode* interfaceEntry = tree.Root(1);
  std::string out;
  for (int k = 0; k < interfaceEntry->Count(); ++k) {
    const OutlineNode* uses = interfaceEntry->Item(k);
    if (uses->Caption() != "uses") continue;
    out += "uses " + std::to_string(uses->Data()) + ":";
    for (int u = 0; u < uses->Count(); ++u) out += " " + uses->Item(u)->Caption();
    out += "\n";
  }
  return out;
}

struct UsesCase {
  const char* what;
  LineList lines;
  std::string expected;
};

TEST(UsesClause, listsTheUnitsItNames) {
  const UsesCase cases[] = {
      {"one unit a line, // comments without a ;",
       {"unit U;", "uses", "  A, // first", "  B, // second", "  C;"},
       "uses 1: A B C\n"},
      {"conditional directives are removed, every branch is listed",
       {"uses A {$IFDEF X}, B {$ELSE}, C {$ENDIF};"},
       "uses 0: A B C\n"},
      {"a ; inside a comment ends the clause", {"uses A, { B; } C;"}, "uses 0: A\n"},
      {"the keyword in capitals, names as written",
       {"USES SysUtils, classes;"},
       "uses 0: SysUtils classes\n"},
      {"a tab after the keyword", {"uses\tA;"}, "uses 0: A\n"},
      {"no ; to the end of the text", {"x", "uses", ""}, "uses 1:\n"},
      {"a clause ending in a closing *) comment", {"uses A, B (* last *);"}, "uses 0: A B\n"},
      {"empty items are passed over", {"uses A,, , B;"}, "uses 0: A B\n"},
      {"a quoted item holds blanks", {"uses \"My Unit\", B;"}, "uses 0: My Unit B\n"},
      {"IN is skipped with the file name in any case", {"uses A IN 'a.pas', B;"}, "uses 0: A B\n"},
      {"in as the last item", {"uses A in;"}, "uses 0: A\n"},
      {"uses; and usesX open no clause", {"uses;", "usesX, Y;"}, ""},
      {"a uses line inside a class body is ignored",
       {"type", "  TA = class", "  uses A;", "  end;"},
       ""},
  };
  for (const UsesCase& c : cases) {
    EXPECT_EQ(UsesClauses(c.lines), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace veltrane
