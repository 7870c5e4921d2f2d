/*
 * Lexes the text up to a declaration while keeping the current run of adjacent comments, which
 * code or a blank line breaks. The run left at the end counts only if it also touches the
 * declaration; its comments are then stripped of markers and joined by line breaks.
 */
#include "symbols/DocComment.h"

#include <vector>

#include "symbols/Lexer.h"

namespace veltrane::symbols {

namespace {

// Blanks with at most one line break: what may stand between a comment and what it documents.
bool Adjacent(std::string_view between) {
  int breaks = 0;
  for (std::size_t k = 0; k < between.size(); ++k) {
    const char c = between[k];
    // A "\r" counts only when no "\n" follows, so "\r\n" is one break and a lone "\r" is one too.
    if (c == '\n' || (c == '\r' && (k + 1 == between.size() || between[k + 1] != '\n')))
      ++breaks;
    else if (c != ' ' && c != '\t' && c != '\r')
      return false;
  }
  return breaks <= 1;
}

bool StartsLine(std::string_view text, std::uint32_t offset) {
  for (std::uint32_t k = offset; k > 0; --k) {
    const char c = text[k - 1];
    if (c == '\n' || c == '\r') return true;
    if (c != ' ' && c != '\t') return false;
  }
  return true;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The comment's text without "//", "///", "{ }" or "(* *)", each line trimmed.
std::string Unmarked(std::string_view comment) {
  if (comment.starts_with("//")) {
    comment.remove_prefix(2);
    while (comment.starts_with("/")) comment.remove_prefix(1);
  } else if (comment.starts_with("{")) {
    comment.remove_prefix(1);
    if (comment.ends_with("}")) comment.remove_suffix(1);
  } else if (comment.starts_with("(*")) {
    comment.remove_prefix(2);
    if (comment.ends_with("*)")) comment.remove_suffix(2);
  }
  std::string out;
  std::size_t from = 0;
  while (from <= comment.size()) {
    std::size_t to = comment.find('\n', from);
    if (to == std::string_view::npos) to = comment.size();
    const std::string_view line = TrimBlanks(comment.substr(from, to - from));
    // Blank lines are dropped at the start and kept inside: lines "", "A", "", "B", "" give "A", a
    // blank line and "B".
    if (!line.empty() || (!out.empty() && to < comment.size())) {
      if (!out.empty()) out += '\n';
      out += line;
    }
    // After the last line this passes the size and ends the loop.
    from = to + 1;
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace

std::string CommentBefore(std::string_view text, std::uint32_t start) {
  if (start > text.size()) return {};
  // Lexing starts at the top because only what comes before shows whether a brace opens a comment
  // or lies in a string.
  Lexer lexer(text);
  std::vector<Token> run;
  std::uint32_t runEnd = 0;
  for (Token t = lexer.Next(); t.kind != TokenKind::kEnd && t.offset < start; t = lexer.Next()) {
    if (t.kind == TokenKind::kComment && !run.empty() &&
        Adjacent(text.substr(runEnd, t.offset - runEnd))) {
      run.push_back(t);
    } else if (t.kind == TokenKind::kComment) {
      // A comment after code on its line ("X: Integer; // the x") is that code's.
      run.clear();
      // With "X: Integer; // the x", then "// the y" above Y, the first comment is not kept, so Y
      // gets only "the y".
      if (StartsLine(text, t.offset)) run.push_back(t);
    } else {
      run.clear();
    }
    runEnd = t.End();
  }
  if (run.empty() || !Adjacent(text.substr(runEnd, start - runEnd))) return {};
  std::string out;
  for (const Token& t : run) {
    std::string part = Unmarked(text.substr(t.offset, t.length));
    // A comment of bare markers, such as "//////", adds no line but still links its neighbours.
    if (part.empty()) continue;
    if (!out.empty()) out += '\n';
    out += part;
  }
  return out;
}

}  // namespace veltrane::symbols
