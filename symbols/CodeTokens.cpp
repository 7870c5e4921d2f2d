#include "symbols/CodeTokens.h"

#include <algorithm>

#include "symbols/Lexer.h"

namespace veltrane::symbols {

namespace {

bool Opens(const Token& t) {
  return t.IsSymbol('(') || t.IsSymbol('[');
}
bool Closes(const Token& t) {
  return t.IsSymbol(')') || t.IsSymbol(']');
}

// Words that open a block closed by "end" inside statements.
bool OpensBlock(const Token& t) {
  return t.Is(Word::kBegin) || t.Is(Word::kTry) || t.Is(Word::kCase) || t.Is(Word::kAsm);
}

// Words that end the statement list a statement stands in.
bool EndsStatements(const Token& t) {
  return t.Is(Word::kEnd) || t.Is(Word::kUntil) || t.Is(Word::kExcept) || t.Is(Word::kFinally);
}

}  // namespace

CodeTokens::CodeTokens(std::string_view text) : text_(text) {
  tokens_.reserve(text.size() / 5 + 16);
  Lexer lexer(text);
  for (Token t = lexer.Next(); t.kind != TokenKind::kEnd; t = lexer.Next()) {
    if (t.kind != TokenKind::kComment && t.kind != TokenKind::kDirective) tokens_.push_back(t);
  }
}

std::string_view CodeTokens::TextOf(const Token& token) const {
  return NameText(text_.substr(token.offset, token.length), token);
}

std::int64_t CodeTokens::Before(std::uint32_t offset) const {
  const auto it = std::lower_bound(tokens_.begin(), tokens_.end(), offset,
                                   [](const Token& t, std::uint32_t o) { return t.offset < o; });
  return static_cast<std::int64_t>(it - tokens_.begin()) - 1;
}

std::int64_t CodeTokens::At(std::uint32_t offset) const {
  const auto it = std::upper_bound(tokens_.begin(), tokens_.end(), offset,
                                   [](std::uint32_t o, const Token& t) { return o < t.offset; });
  if (it == tokens_.begin()) return -1;
  const auto k = static_cast<std::int64_t>(it - tokens_.begin()) - 1;
  const Token& t = tokens_[static_cast<std::size_t>(k)];
  return offset <= t.End() ? k : -1;
}

std::int64_t CodeTokens::Matching(std::size_t k) const {
  int depth = 0;
  if (Opens(tokens_[k])) {
    for (std::size_t j = k; j < tokens_.size(); ++j) {
      if (Opens(tokens_[j])) ++depth;
      if (Closes(tokens_[j]) && --depth == 0) return static_cast<std::int64_t>(j);
    }
  } else if (Closes(tokens_[k])) {
    for (std::size_t j = k + 1; j-- > 0;) {
      if (Closes(tokens_[j])) ++depth;
      if (Opens(tokens_[j]) && --depth == 0) return static_cast<std::int64_t>(j);
    }
  }
  return -1;
}

bool IsNameToken(const Token& token) {
  return token.kind == TokenKind::kIdentifier &&
         ((token.flags & kEscaped) != 0 || !HasProperty(token.word(), kNeverName));
}

Chain ChainEndingAt(const CodeTokens& tokens, std::size_t last) {
  Chain chain;
  std::int64_t k = static_cast<std::int64_t>(last);
  while (k >= 0) {
    bool called = false;
    bool indexed = false;
    while (k >= 0 && (Closes(tokens[k]) || tokens[k].IsSymbol('^'))) {
      if (tokens[k].IsSymbol('^')) {
        --k;
        continue;
      }
      (tokens[k].IsSymbol(']') ? indexed : called) = true;
      k = tokens.Matching(static_cast<std::size_t>(k));
      if (k < 0) return {};
      --k;
    }
    if (k < 0 || !IsNameToken(tokens[k])) return {};
    chain.links.push_back({static_cast<std::size_t>(k), called, indexed});
    if (k >= 2 && tokens[k - 1].IsSymbol('.')) {
      k -= 2;
      continue;
    }
    chain.inherited = k >= 1 && tokens[k - 1].Is(Word::kInherited);
    break;
  }
  std::reverse(chain.links.begin(), chain.links.end());
  return chain;
}

std::size_t SkipAsm(const CodeTokens& tokens, std::size_t k) {
  while (k + 1 < tokens.size() && !tokens[k].Is(Word::kEnd)) ++k;
  return k;
}

std::size_t StatementLast(const CodeTokens& tokens, std::size_t first) {
  // A block to its "end", or up to the ";" or the word that ends the statements around it.
  const std::size_t n = tokens.size();
  if (first >= n) return n - 1;
  const bool block = OpensBlock(tokens[first]);
  int blocks = 0;
  std::size_t j = first;
  for (; j < n; ++j) {
    const Token& t = tokens[j];
    if (OpensBlock(t)) ++blocks;
    if (t.Is(Word::kEnd)) {
      if (blocks == 0) break;
      if (--blocks == 0 && block) return j;
      continue;
    }
    if (blocks == 0 && (t.IsSymbol(';') || EndsStatements(t))) break;
  }
  if (j >= n) return n - 1;
  return j > first ? j - 1 : j;
}

std::vector<WithStatement> WithStatements(const CodeTokens& tokens) {
  std::vector<WithStatement> withs;
  const std::size_t n = tokens.size();
  for (std::size_t w = 0; w < n; ++w) {
    if (!tokens[w].Is(Word::kWith)) continue;
    WithStatement with;
    std::size_t k = w + 1;
    int depth = 0;
    for (; k < n; ++k) {
      const Token& t = tokens[k];
      if (Opens(t)) ++depth;
      if (Closes(t)) --depth;
      if (depth == 0 && (t.IsSymbol(',') || t.Is(Word::kDo))) with.expressionEnds.push_back(k - 1);
      if (depth == 0 && (t.Is(Word::kDo) || t.IsSymbol(';'))) break;
    }
    if (k + 1 >= n || !tokens[k].Is(Word::kDo)) continue;
    with.bodyFirst = k + 1;
    with.bodyLast = StatementLast(tokens, k + 1);
    withs.push_back(std::move(with));
  }
  return withs;
}

std::vector<ExceptionHandler> ExceptionHandlers(const CodeTokens& tokens) {
  std::vector<ExceptionHandler> handlers;
  const std::size_t n = tokens.size();
  for (std::size_t k = 0; k + 4 < n; ++k) {
    const Token& on = tokens[k];
    if (on.kind != TokenKind::kIdentifier || on.length != 2 ||
        (tokens.Text()[on.offset] | 0x20) != 'o' || (tokens.Text()[on.offset + 1] | 0x20) != 'n')
      continue;
    if (!IsNameToken(tokens[k + 1]) || !tokens[k + 2].IsSymbol(':')) continue;
    std::size_t d = k + 3;
    while (d + 1 < n && IsNameToken(tokens[d]) && tokens[d + 1].IsSymbol('.')) d += 2;
    if (d + 1 >= n || !IsNameToken(tokens[d]) || !tokens[d + 1].Is(Word::kDo)) continue;
    handlers.push_back(ExceptionHandler{k + 1, d, d + 2, StatementLast(tokens, d + 2)});
  }
  return handlers;
}

}  // namespace veltrane::symbols
