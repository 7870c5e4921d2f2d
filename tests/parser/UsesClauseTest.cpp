/*
 * Checks which units the parser lists for a uses clause, first with hand-written cases and then
 * with generated texts full of unfinished clauses. Both tests go through UsesClauses, which parses
 * the lines and turns the uses nodes into text. The generated test needs no stored answers: it
 * compares a clause parsed among others with the same clause parsed at the start of its own text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "parser/UVeltraneParser.h"

namespace veltrane {
namespace {

// Each uses node below the Interface entry as "uses <Data>:" and its units, one line each.
std::string UsesClauses(const LineList& lines) {
  OutlineTree tree;
  ParseLines(lines, nullptr, tree, DefaultParserSettings());
  // Root(1) is the Interface entry even when the lines hold no "interface" keyword, as in most
  // cases here.
  const OutlineNode* interfaceEntry = tree.Root(1);
  std::string out;
  for (int k = 0; k < interfaceEntry->Count(); ++k) {
    const OutlineNode* uses = interfaceEntry->Item(k);
    // Other declarations can be children of the same entry, so uses nodes are told apart by
    // caption.
    if (uses->Caption() != "uses") continue;
    out += "uses " + std::to_string(uses->Data()) + ":";
    for (int u = 0; u < uses->Count(); ++u) out += " " + uses->Item(u)->Caption();
    out += "\n";
  }
  return out;
}

// An empty expected text means that no uses node was made, whereas "uses 1:" with nothing after it
// means a node without units.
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

// Clauses that never reach a ";" run to the end of the text, over the clauses after them, and
// share that text with them. Each lists what it lists when it is the first clause of the text.
TEST(UsesClause, overlappingUnterminatedClauses_listWhatEachListsAlone) {
  // "~" stands for a NUL.
  // clang-format off
  const char* const pieces[] = {
      "uses", "uses ", "  uses G", "USES H", "uses\tO", "uses(*", "uses 9", "uses T,",
      "uses A, (* x", "uses (*", "{ c", "} D", "uses {", "*) F,", "(*)", "*)", "}",
      "// e", "uses //", "W*", "X(",
      "uses \"Q", "\"J\"\"K\" L", "\"",
      "B in 'b.pas'", "in", "uses I in", "in 'x y' Z", "uses in in in",
      "uses ,", ",,", "uses 1,", "uses _a, b", "M, N", "U", "", "x;", "uses R~S"};
  // clang-format on
  std::uint32_t seed = 7;
  // A fixed seed gives the same texts on each run, so a failure can be repeated. The unsigned
  // arithmetic wraps by design, and the result is taken from the upper bits because the low bits
  // of such a generator repeat quickly.
  auto pick = [&seed](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  int clauses = 0;
  for (int text = 0; text < 400; ++text) {
    LineList lines;
    // Each text has 2 to 17 lines.
    for (std::uint32_t k = 2 + pick(16); k > 0; --k) {
      lines.emplace_back(pieces[pick(std::size(pieces))]);
      // The NUL is put in after the string is built, since a NUL inside the C string literal would
      // end the copy there.
      std::replace(lines.back().begin(), lines.back().end(), '~', '\0');
    }
    const std::string all = UsesClauses(lines);
    // Each output line ends in a newline, so after the last one the position equals the size and
    // the loop stops.
    for (std::size_t at = 0; at < all.size(); at = all.find('\n', at) + 1) {
      const std::size_t colon = all.find(':', at);
      // The number starts after the five characters of "uses ". For "uses 12: A" the colon is at
      // 7, so 7 - 0 - 5 = 2 characters are read, giving 12.
      const std::size_t line = std::stoul(all.substr(at + 5, colon - at - 5));
      const std::string rest = UsesClauses(LineList(lines.begin() + line, lines.end()));
      // The shortened text starts with the clause itself, so its first output line begins "uses
      // 0:" and the colon is at index 6. Comparing from the colon on leaves out the line numbers,
      // which differ.
      EXPECT_EQ(all.substr(colon, all.find('\n', at) - colon), rest.substr(6, rest.find('\n') - 6))
          << "clause on line " << line << " of text " << text;
      ++clauses;
    }
  }
  // Without this count the test would also pass if no clause were ever found, because the inner
  // loop would not run.
  EXPECT_GT(clauses, 1000);
}

}  // namespace
}  // namespace veltrane
