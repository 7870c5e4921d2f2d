/*
 * Gathers line ranges from two sources, the scanned declarations and a new pass of the lexer over
 * the text, then sorts them and keeps one for each start line. The declarations go first, because
 * the token pass needs the type bodies recorded there to know which keywords to pass over. The
 * token pass keeps a stack of open blocks, a stack of open regions and the current run of line
 * comments side by side. The finished ranges are written as JSON in a separate step.
 */
#include "lsp/FoldingRanges.h"

#include <algorithm>

#include "lsp/JsonText.h"
#include "symbols/Lexer.h"

namespace veltrane::lsp {

namespace {

using symbols::Token;
using symbols::TokenKind;
using symbols::Word;

// The directive's name is the word after "{$" or "(*$", in any letter case.
bool IsDirectiveNamed(std::string_view text, std::string_view name) {
  const std::size_t at = text.starts_with("{$") ? 2 : 3;
  if (text.size() < at + name.size()) return false;
  for (std::size_t k = 0; k < name.size(); ++k) {
    // Setting bit 0x20 turns an ASCII capital into its small letter, 'R' (0x52) into 'r' (0x72),
    // so name has to be given in lower case.
    if ((text[at + k] | 0x20) != name[k]) return false;
  }
  // The name must end here: "{$region 'A'}" is a region, "{$regions}" is not.
  return text.size() == at + name.size() || !symbols::IsNameChar(text[at + name.size()]);
}

// Good for one Run, which moves the result out. It refers to file and text without copying them,
// so both must outlive it.
class Folder final {
 public:
  Folder(const symbols::FileSymbols& file, std::string_view text) : file_(file), text_(text) {
    // Without a line table from the scan, one is built from text. lines_ then points into this
    // object, so a copy of it would still point at the original's table.
    if (file.files.empty() || file.files.front().lines.LineCount() == 0) {
      own_ = symbols::LineTable(text);
      lines_ = &own_;
    } else {
      lines_ = &file.files.front().lines;
    }
  }

  std::vector<FoldingRange> Run() {
    FromDeclarations();
    FromTokens();
    // The longest of each start line; the closer stays in sight of ranges that end on it.
    std::sort(out_.begin(), out_.end(), [](const FoldingRange& a, const FoldingRange& b) {
      return a.startLine != b.startLine ? a.startLine < b.startLine : a.endLine > b.endLine;
    });
    // unique keeps the first of each group, which the sort made the longest: of 4 to 9 and 4 to 6,
    // the first stays.
    out_.erase(std::unique(out_.begin(), out_.end(),
                           [](const FoldingRange& a, const FoldingRange& b) {
                             return a.startLine == b.startLine;
                           }),
               out_.end());
    return std::move(out_);
  }

 private:
  std::uint32_t Line(std::uint32_t offset) const {
    // An offset past the text counts as its end.
    return lines_->Position(std::min(offset, static_cast<std::uint32_t>(text_.size()))).line;
  }

  void Fold(std::uint32_t startLine, std::uint32_t endLine, FoldKind kind) {
    // Ranges within one line are dropped here, so callers need not test for them.
    if (endLine > startLine) out_.push_back({startLine, endLine, kind});
  }
  // From the opener's line to the line before the closer's.
  void FoldBefore(std::uint32_t openLine, std::uint32_t closeLine) {
    if (closeLine > 0) Fold(openLine, closeLine - 1, FoldKind::kCode);
  }

  // Bodies of types and routines, and uses clauses, as the scanner found them in the document's
  // own text. The bodies of types are where the tokens' blocks are not looked for: their "end"s,
  // and the "case" of a variant record, close no statement.
  void FromDeclarations() {
    for (const symbols::Symbol& s : file_.symbols) {
      // The last test also keeps s.end - 1 below from wrapping at 0.
      if (s.file != 0 || s.Has(symbols::kDeclarationOnly) || s.end <= s.start) continue;
      const bool type = symbols::IsClassLike(s.kind);
      if (!type && !symbols::IsRoutine(s.kind)) continue;
      FoldBefore(Line(s.start), Line(s.end - 1));
      // A nested type starts before the end of the body kept last and is left out: after 100 to
      // 400, one at 150 adds nothing. This keeps the bodies apart from each other, as the single
      // forward index in FromTokens needs, and counts on outer types coming before their nested
      // ones.
      if (type && (typeBodies_.empty() || s.start >= typeBodies_.back().second))
        typeBodies_.emplace_back(s.start, s.end);
    }
    for (const symbols::UsesClause& clause : file_.clauses) {
      if (clause.file == 0 && clause.end > clause.start)
        Fold(Line(clause.start), Line(clause.end - 1), FoldKind::kImports);
    }
  }

  void FromTokens() {
    symbols::Lexer lexer(text_);
    std::size_t body = 0;  // the next of typeBodies_
    for (Token token = lexer.Next(); token.kind != TokenKind::kEnd; token = lexer.Next()) {
      if (token.kind == TokenKind::kComment) {
        Comment(token);
        continue;
      }
      EndCommentRun();
      if (token.kind == TokenKind::kDirective) {
        Directive(token);
        continue;
      }
      if (token.kind != TokenKind::kIdentifier) continue;
      while (body < typeBodies_.size() && token.offset >= typeBodies_[body].second) ++body;
      // Comments and directives were handled above, so they fold inside type bodies too.
      if (body < typeBodies_.size() && token.offset >= typeBodies_[body].first) continue;
      Block(token);
    }
    // A run that reaches the end of the text has no later token to close it.
    EndCommentRun();
  }

  void Block(const Token& token) {
    const Word word = token.word();
    if (inAsm_ && word != Word::kEnd) return;  // assembler is no Pascal
    switch (word) {
      case Word::kCase:
        // In a record the variant part ends with the record.
        if (!open_.empty() && open_.back().word == Word::kRecord) return;
        [[fallthrough]];
      case Word::kBegin:
      case Word::kTry:
      case Word::kAsm:
      case Word::kRepeat:
      case Word::kRecord:
        open_.push_back({word, Line(token.offset)});
        // Nothing is pushed while this is set, so the asm block stays on top of the stack until
        // its end.
        inAsm_ = word == Word::kAsm;
        return;
      case Word::kEnd:
        // A repeat that meets an end was left open by text that does not parse.
        while (!open_.empty() && open_.back().word == Word::kRepeat) open_.pop_back();
        // An end with nothing open, such as the last one of a unit, is passed over.
        if (!open_.empty()) {
          FoldBefore(open_.back().line, Line(token.offset));
          open_.pop_back();
        }
        inAsm_ = false;
        return;
      case Word::kUntil:
        // Finds the innermost repeat and drops it with whatever was left open inside it. With
        // begin, repeat and try open, until folds the repeat and leaves only begin. Without an
        // open repeat the stack stays as it is.
        for (std::size_t k = open_.size(); k-- > 0;) {
          if (open_[k].word != Word::kRepeat) continue;
          FoldBefore(open_[k].line, Line(token.offset));
          open_.resize(k);
          return;
        }
        return;
      default:
        return;
    }
  }

  void Comment(const Token& token) {
    const std::string_view text = text_.substr(token.offset, token.length);
    const std::uint32_t first = Line(token.offset);
    if (!text.starts_with("//")) {
      EndCommentRun();
      if (const std::uint32_t last = Line(token.End() - 1); last >= first + 2)
        Fold(first, last, FoldKind::kComment);
      return;
    }
    const std::uint32_t lineStart = lines_->LineStart(first);
    // A comment after code on its line joins no run and ends the one before it.
    const bool opensLine =
        text_.substr(lineStart, token.offset - lineStart).find_first_not_of(" \t") ==
        std::string_view::npos;
    if (opensLine && runOpen_ && first == runLast_ + 1) {
      runLast_ = first;
      return;
    }
    EndCommentRun();
    if (!opensLine) return;
    runOpen_ = true;
    runFirst_ = runLast_ = first;
  }

  // Harmless when no run is open, so it can be called before each token that is not a comment.
  void EndCommentRun() {
    if (runOpen_ && runLast_ >= runFirst_ + 2) Fold(runFirst_, runLast_, FoldKind::kComment);
    runOpen_ = false;
  }

  void Directive(const Token& token) {
    const std::string_view text = text_.substr(token.offset, token.length);
    if (IsDirectiveNamed(text, "region")) {
      regions_.push_back(Line(token.offset));
    } else if (IsDirectiveNamed(text, "endregion") && !regions_.empty()) {
      // An endregion closes the region opened last, so nested regions pair up from the inside. A
      // region without its endregion gives no range.
      Fold(regions_.back(), Line(token.offset), FoldKind::kRegion);
      regions_.pop_back();
    }
  }

  struct Open {
    Word word;
    std::uint32_t line;
  };

  const symbols::FileSymbols& file_;
  std::string_view text_;
  symbols::LineTable own_;
  const symbols::LineTable* lines_ = nullptr;
  std::vector<FoldingRange> out_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> typeBodies_;  // outermost, in text order
  // Openers still waiting for their closer, the innermost last.
  std::vector<Open> open_;
  bool inAsm_ = false;
  std::vector<std::uint32_t> regions_;  // start lines of the regions open
  bool runOpen_ = false;                // a run of // comments
  std::uint32_t runFirst_ = 0;
  std::uint32_t runLast_ = 0;
};

// Empty for code, as the protocol has no kind for it; AppendFoldingRanges then leaves the field
// out.
std::string_view KindName(FoldKind kind) {
  switch (kind) {
    case FoldKind::kComment:
      return "comment";
    case FoldKind::kImports:
      return "imports";
    case FoldKind::kRegion:
      return "region";
    case FoldKind::kCode:
      break;
  }
  return {};
}

}  // namespace

std::vector<FoldingRange> FoldingRanges(const symbols::FileSymbols& file, std::string_view text) {
  return Folder(file, text).Run();
}

void AppendFoldingRanges(const std::vector<FoldingRange>& ranges, std::string& out) {
  out += '[';
  for (std::size_t k = 0; k < ranges.size(); ++k) {
    if (k > 0) out += ',';
    out.append("{\"startLine\":");
    AppendUnsigned(ranges[k].startLine, out);
    out.append(",\"endLine\":");
    AppendUnsigned(ranges[k].endLine, out);
    if (const std::string_view kind = KindName(ranges[k].kind); !kind.empty()) {
      out.append(",\"kind\":");
      AppendJsonString(kind, out);
    }
    out += '}';
  }
  out += ']';
}

}  // namespace veltrane::lsp
