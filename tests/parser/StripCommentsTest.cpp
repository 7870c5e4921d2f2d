/*
 * Checks StripComments against a table of short inputs, each aimed at one rule of how it drops
 * comments and the characters that mark them. Brace and parenthesis comments are tracked
 * independently, so one may open inside the other and each waits for its own closing mark. The
 * last character of the text follows a rule of its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "parser/UsesClause.h"

namespace veltrane {
namespace {

struct StripCase {
  const char* what;
  std::string input;
  std::string expected;
};

// A "}" with no open comment is dropped in mid-text but copied at the end: "//A{B\rC}D" gives
// "CD", while "A}" stays "A}".
TEST(StripComments, removesCommentsAndMarkCharacters) {
  const StripCase cases[] = {
      {"empty text", "", ""},
      {"plain text is kept", "A, B", "A, B"},
      {"a single character is the last one, always copied", "(", "("},
      {"brace comment", "A{B}C", "AC"},
      {"parenthesis comment", "A(*B*)C", "AC"},
      {"(*) opens and closes at once", "A(*)B", "AB"},
      {"text ending in *) leaves nothing after the comment", "A(*B*)", "A"},
      {"// ends at a carriage return, which is dropped", "A//B\rC", "AC"},
      {"carriage returns are dropped", "A\rB\rC", "ABC"},
      {"a final carriage return is copied", "A\r", "A\r"},
      {"a final } is copied when no comment is open", "A}", "A}"},
      {"a final } of an open brace comment is not copied", "A{B}", "A"},
      {"a line comment runs to the end of the text", "A//B", "A"},
      {"(* opens inside a brace comment, } closes only the brace", "{A(*B}C*)D", "D"},
      {"{ opens inside a parenthesis comment, *) closes only it", "(*A{B*)C}D", "D"},
      {"// opens nothing inside a brace comment", "{A//B}C", "C"},
      {"{ opens nothing inside a line comment", "//A{B\rC}D", "CD"},
      {"( * / are dropped outside comments, ) is kept", "a(b)*c/d", "ab)cd"},
  };
  // The description is printed on failure because inputs with carriage returns are hard to read in
  // a log.
  for (const StripCase& c : cases) {
    EXPECT_EQ(StripComments(c.input), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace veltrane
