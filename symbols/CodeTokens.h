#pragma once
// The tokens of a text that code is made of (comments and directives left out), and the
// shapes of expressions the resolver reads backwards from a name: "A.B(x)^.C", and the
// "with" statements around a place.

#include <cstdint>
#include <string_view>
#include <vector>

#include "symbols/Token.h"

namespace veltrane::symbols {

class CodeTokens {
 public:
  explicit CodeTokens(std::string_view text);

  std::string_view Text() const { return text_; }
  const std::vector<Token>& Tokens() const { return tokens_; }
  std::size_t size() const { return tokens_.size(); }
  const Token& operator[](std::size_t k) const { return tokens_[k]; }
  std::string_view TextOf(const Token& token) const;  // a name without its "&"

  // The token whose text holds offset, or that ends there; -1 for none.
  std::int64_t At(std::uint32_t offset) const;
  // The last token that starts before offset; -1 for none.
  std::int64_t Before(std::uint32_t offset) const;

  // The index of the bracket that closes (or opens) the one at k; -1 when it is unmatched.
  std::int64_t Matching(std::size_t k) const;

 private:
  std::string_view text_;
  std::vector<Token> tokens_;
};

// A name token that may stand for a declaration: an identifier that is not a reserved word.
bool IsNameToken(const Token& token);

// One name of a chain with what follows it: a call or cast "(...)", an index "[...]", "^".
struct ChainLink {
  std::size_t name = 0;  // token index
  bool called = false;   // "(...)" came after it
  bool indexed = false;  // "[...]" came after it
};

struct Chain {
  std::vector<ChainLink> links;  // first to last
  bool inherited = false;        // "inherited" stands before the first name
};

// The chain that ends at token last (a name, or a ")", "]" or "^" after one); empty links when
// the expression there is not a chain of names.
Chain ChainEndingAt(const CodeTokens& tokens, std::size_t last);

// A "with" statement: its expressions (each by its last token) and the tokens its statement
// spans.
struct WithStatement {
  std::vector<std::size_t> expressionEnds;
  std::size_t bodyFirst = 0;
  std::size_t bodyLast = 0;
};

// The "end" of the asm block whose "asm" is at k (the last token when it has none): its
// registers and instructions are no Pascal names.
std::size_t SkipAsm(const CodeTokens& tokens, std::size_t k);

// Every with statement of the tokens, in text order.
std::vector<WithStatement> WithStatements(const CodeTokens& tokens);

// The last token of the statement that begins at first.
std::size_t StatementLast(const CodeTokens& tokens, std::size_t first);

// "on E: EError do statement": the exception's name, declared for that statement only.
struct ExceptionHandler {
  std::size_t name = 0;      // token index of E
  std::size_t typeLast = 0;  // of the type's (last) name
  std::size_t bodyFirst = 0;
  std::size_t bodyLast = 0;
};
std::vector<ExceptionHandler> ExceptionHandlers(const CodeTokens& tokens);

}  // namespace veltrane::symbols
