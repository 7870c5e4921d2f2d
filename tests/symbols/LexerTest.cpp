// The lexer, directive reading and line positions over tables of small texts.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "symbols/Lexer.h"
#include "symbols/LineTable.h"

namespace veltrane::symbols {
namespace {

// Tokens as "kind:text", words as "word:text", "!" after an unterminated one, "&" before an
// escaped name.
std::string Tokens(std::string_view text) {
  std::string out;
  Lexer lexer(text);
  for (Token t = lexer.Next(); t.kind != TokenKind::kEnd; t = lexer.Next()) {
    if (!out.empty()) out += ' ';
    switch (t.kind) {
      case TokenKind::kIdentifier:
        // An escaped keyword such as "&begin" carries no word, so it reaches the second test and
        // prints as "&name:&begin"; the ampersand after the colon comes from the token's own text.
        out += t.word() != Word::kNone ? "word:" : (t.flags & kEscaped) ? "&name:" : "name:";
        break;
      case TokenKind::kNumber:
        out += "number:";
        break;
      case TokenKind::kString:
        out += "string:";
        break;
      case TokenKind::kComment:
        out += "comment:";
        break;
      case TokenKind::kDirective:
        out += "directive:";
        break;
      case TokenKind::kSymbol:
        out += "symbol:";
        break;
      // The loop stops at kEnd, so this case only completes the switch.
      case TokenKind::kEnd:
        break;
    }
    out += lexer.TextOf(t);
    if (t.flags & kUnterminated) out += '!';
  }
  return out;
}

// Some rows guard against reading too much or too little: "1..9" must not take "1." as a number,
// quoted pieces and character codes that touch form one string, an open quote ends at the line
// break so that x is still read, and ">>" stays two symbols so that nested type arguments can
// close one by one.
TEST(Lexer, tokens_asFreePascalAndDelphiWriteThem) {
  struct Case {
    const char* text;
    const char* tokens;
  } const cases[] = {
      {"Foo _bar x1", "name:Foo name:_bar name:x1"},
      {"BEGIN Begin begin", "word:BEGIN word:Begin word:begin"},
      {"&begin &Type", "&name:&begin &name:&Type"},
      {"Größe", "name:Größe"},
      {"12 1.5e3 2E-4 $FF $1_0 &17 %101 1_000",
       "number:12 number:1.5e3 number:2E-4 number:$FF "
       "number:$1_0 number:&17 number:%101 number:1_000"},
      {"1..9 a[1..2]",
       "number:1 symbol:.. number:9 name:a symbol:[ number:1 symbol:.. "
       "number:2 symbol:]"},
      {"'it''s' #13#10 'a'#9'b' #$1F",
       "string:'it''s' string:#13#10 string:'a'#9'b' "
       "string:#$1F"},
      {"'open\nx", "string:'open! name:x"},
      {"{ brace } (* paren *) // line\nx",
       "comment:{ brace } comment:(* paren *) "
       "comment:// line name:x"},
      {"{ a { b } c }", "comment:{ a { b } name:c symbol:}"},  // comments never nest
      {"{ open", "comment:{ open!"},
      {"(* open", "comment:(* open!"},
      {"{$I foo.inc} (*$IFDEF X*) {$mode objfpc}",
       "directive:{$I foo.inc} directive:(*$IFDEF X*) directive:{$mode objfpc}"},
      {"a:=b; c..d <> <= >= (. .) ^ @ #",
       "name:a symbol::= name:b symbol:; name:c symbol:.. "
       "name:d symbol:<> symbol:<= symbol:>= symbol:(. "
       "symbol:.) symbol:^ symbol:@ symbol:#"},
      {"TList<TList<T>>", "name:TList symbol:< name:TList symbol:< name:T symbol:> symbol:>"},
      {"& % $", "symbol:& symbol:% symbol:$"},
      {"#$w #", "symbol:# symbol:$ name:w symbol:#"},  // no character code: no string
  };
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

TEST(Lexer, wordsAndSymbols_carryWhichOne) {
  Lexer lexer("ProCeDuRe := >= (. .) Name");
  EXPECT_TRUE(lexer.Next().Is(Word::kProcedure));
  EXPECT_TRUE(lexer.Next().IsSymbol(kAssign));
  EXPECT_TRUE(lexer.Next().IsSymbol(kGreaterEqual));
  EXPECT_TRUE(lexer.Next().IsSymbol('['));  // the old spelling of brackets
  EXPECT_TRUE(lexer.Next().IsSymbol(']'));
  const Token name = lexer.Next();
  EXPECT_EQ(name.word(), Word::kNone);
  EXPECT_EQ(lexer.Next().kind, TokenKind::kEnd);
  EXPECT_EQ(lexer.Next().kind, TokenKind::kEnd);  // and stays there
  EXPECT_EQ(WordOf("ms_abi_cdecl"), Word::kMsAbiCdecl);
  // This begins with a keyword but is none: the whole text must match.
  EXPECT_EQ(WordOf("procedures"), Word::kNone);
  // Looking up ignores letter case, and WordText gives the lower-case spelling.
  EXPECT_EQ(WordText(WordOf("IMPLEMENTATION")), "implementation");
}

// The argument is filled for includes and modes only, without delimiters, quotes or surrounding
// blanks; a condition is reported by kind alone. "$I" is the hard one: followed by a sign it is a
// switch, "%DATE%" names no file, and "$INLINE" and "$modeswitch" merely begin like an include or
// a mode.
TEST(Lexer, directives_readForIncludesConditionsAndModes) {
  struct Case {
    const char* text;
    DirectiveKind kind;
    const char* argument;
  } const cases[] = {
      {"{$I foo.inc}", DirectiveKind::kInclude, "foo.inc"},
      {"{$include  ../inc/bar.inc }", DirectiveKind::kInclude, "../inc/bar.inc"},
      {"{$I 'with space.inc'}", DirectiveKind::kInclude, "with space.inc"},
      {"(*$i baz*)", DirectiveKind::kInclude, "baz"},
      {"{$I+}", DirectiveKind::kOther, ""},
      {"{$I-,R+}", DirectiveKind::kOther, ""},
      {"{$I %DATE%}", DirectiveKind::kOther, ""},
      {"{$IFDEF UNIX}", DirectiveKind::kIf, ""},
      {"{$ifndef X}", DirectiveKind::kIf, ""},
      {"{$IF defined(X) and (FPC_VERSION > 2)}", DirectiveKind::kIf, ""},
      {"{$IFOPT R+}", DirectiveKind::kIf, ""},
      {"{$IFC TARGET_OS_MAC}", DirectiveKind::kIf, ""},
      {"{$ELSE}", DirectiveKind::kElse, ""},
      {"{$ELSEIF X}", DirectiveKind::kElse, ""},
      {"{$elifc Y}", DirectiveKind::kElse, ""},
      {"{$ENDIF X}", DirectiveKind::kEndIf, ""},
      {"{$IFEND}", DirectiveKind::kEndIf, ""},
      {"{$ENDC}", DirectiveKind::kEndIf, ""},
      {"{$mode delphi}", DirectiveKind::kMode, "delphi"},
      {"{$MODE ObjFPC }", DirectiveKind::kMode, "ObjFPC"},
      {"{$modeswitch advancedrecords}", DirectiveKind::kOther, ""},
      {"{$INLINE ON}", DirectiveKind::kOther, ""},
  };
  for (const Case& c : cases) {
    const Directive directive = ReadDirective(c.text);
    EXPECT_EQ(directive.kind, c.kind) << c.text;
    EXPECT_EQ(directive.argument, c.argument) << c.text;
  }
}

TEST(LineTable, positionsAfterEveryKindOfLineBreak) {
  const std::string text = "ab\r\ncd\ref\ngh\n";
  const LineTable lines(text);
  EXPECT_EQ(lines.LineCount(), 4u);  // no line after the final break
  struct Case {
    std::uint32_t offset, line, column;
  } const cases[] = {{0, 0, 0}, {1, 0, 1}, {4, 1, 0}, {7, 2, 0}, {8, 2, 1}, {10, 3, 0}};
  for (const Case& c : cases) {
    const TextPosition p = lines.Position(c.offset);
    EXPECT_EQ(p.line, c.line) << c.offset;
    EXPECT_EQ(p.column, c.column) << c.offset;
  }
  // The text of a line leaves out its break, both characters of "\r\n" included.
  EXPECT_EQ(LineText(text, lines, 0), "ab");
  EXPECT_EQ(LineText(text, lines, 1), "cd");
  EXPECT_EQ(LineText(text, lines, 3), "gh");
}

TEST(LineTable, lineFeedsOnly_foundInLongTextsAsInShortOnes) {
  // Breaks at the edges of sixteen-byte blocks and in the tail after the last block.
  std::string text(40, 'x');
  // Offsets 15 and 31 end a block, 16 begins one and 38 lies in the eight characters left after
  // two blocks. Each line starts one past its break, so the break at 38 gives 39, the last
  // character.
  for (const std::size_t at : {0u, 15u, 16u, 31u, 38u}) text[at] = '\n';
  const LineTable lines(text);
  EXPECT_EQ(lines.Starts(), (std::vector<std::uint32_t>{0, 1, 16, 17, 32, 39}));
}

TEST(LineTable, utf16Columns_countCharactersBeyondTheBasicPlaneTwice) {
  // The characters take 1, 2, 3, 4 and 1 bytes, so z begins at byte 10. The four before it make 1
  // + 1 + 1 + 2 = 5 UTF-16 units; the end of the text, at byte 11, is column 6. A character placed
  // right after an escape must not be a hex digit, or the escape would absorb it.
  const std::string line = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";  // a é € 😀 z
  EXPECT_EQ(Utf16Column(line, 0, 1), 1u);
  EXPECT_EQ(Utf16Column(line, 0, 3), 2u);
  EXPECT_EQ(Utf16Column(line, 0, 6), 3u);
  EXPECT_EQ(Utf16Column(line, 0, 10), 5u);
  EXPECT_EQ(Utf16Column(line, 0, 100), 6u);  // clamped to the text
}

}  // namespace
}  // namespace veltrane::symbols
