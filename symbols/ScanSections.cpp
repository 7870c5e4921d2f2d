// The unit and its parts: the module header, sections, uses clauses, constants and variables,
// and the skipping of what only matters for its length.

#include "symbols/DeclarationScanner.h"

#include <algorithm>

namespace veltrane::symbols {

namespace {

// A quoted file name's text: the quotes removed, a doubled quote read as one.
std::string Unquoted(std::string_view text) {
  std::string value;
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') {
    text = text.substr(1, text.size() - 2);
    for (std::size_t k = 0; k < text.size(); ++k) {
      value += text[k];
      if (text[k] == '\'' && k + 1 < text.size() && text[k + 1] == '\'') ++k;
    }
    return value;
  }
  return std::string(text);
}

}  // namespace

void DeclarationScanner::ModuleHeader() {
  const Token first = Peek();
  SymbolKind kind;
  if (first.Is(Word::kUnit)) {
    kind = SymbolKind::kUnit;
  } else if (first.Is(Word::kProgram)) {
    kind = SymbolKind::kProgram;
  } else if (first.Is(Word::kLibrary)) {
    kind = SymbolKind::kLibrary;
  } else if (first.Is(Word::kPackage) && IsName(PeekAt(1))) {
    kind = SymbolKind::kPackage;
  } else {
    return;
  }
  writer_.BeginHeading();
  Take();
  module_ = DottedName(kind, -1);
  if (module_ < 0) {
    writer_.EndHeading();
    return;
  }
  StartAt(module_, first);
  if (PeekIsSymbol('(')) SkipBrackets();  // program Name(input, output);
  SkipHints();
  SetHeading(module_, module_, writer_.EndHeading());
  TakeSymbol(';');
}

std::int32_t DeclarationScanner::DottedName(SymbolKind kind, std::int32_t parent) {
  if (!IsName(Peek())) return -1;
  const Token first = Take();
  const std::uint32_t at = inPool_;
  const std::int32_t symbol = AddSymbol(kind, first, at, parent);
  bool dotted = false;
  while (PeekIsSymbol('.') && IsName(PeekAt(1))) {
    Take();
    Take();
    dotted = true;
  }
  if (dotted && at != SymbolWriter::kNotInHeading)
    writer_[symbol].name = SymbolWriter::Span(at, writer_.HeadingEnd());
  return symbol;
}

void DeclarationScanner::UnitLevel() {
  while (!finished_) {
    const Token token = Peek();
    if (token.kind == TokenKind::kEnd) return;
    switch (token.word()) {
      case Word::kInterface:
        BeginPart(PartKind::kInterface, token);
        Take();
        section_ = Section::kInterface;
        continue;
      case Word::kImplementation:
        BeginPart(PartKind::kImplementation, token);
        Take();
        section_ = Section::kImplementation;
        continue;
      case Word::kUses:
        UsesClause(UsesKind::kUses);
        continue;
      case Word::kType:
        Take();
        TypeSection(module_);
        continue;
      case Word::kConst:
        Take();
        ConstSection(module_, SymbolKind::kConst);
        continue;
      case Word::kResourcestring:
        Take();
        ConstSection(module_, SymbolKind::kResourceString);
        continue;
      case Word::kVar:
        Take();
        VarSection(module_, SymbolKind::kVar, false);
        continue;
      case Word::kThreadvar:
        Take();
        VarSection(module_, SymbolKind::kThreadVar, false);
        continue;
      case Word::kInitialization:
      case Word::kFinalization:
        BeginPart(
            token.Is(Word::kInitialization) ? PartKind::kInitialization : PartKind::kFinalization,
            token);
        Statements();
        continue;
      case Word::kBegin:
      case Word::kAsm:
        Statements();
        continue;
      case Word::kEnd:
        FinalEnd();
        continue;
      case Word::kRequires:
      case Word::kContains:
        if (module_ >= 0 && writer_[module_].kind == SymbolKind::kPackage) {
          UsesClause(token.Is(Word::kRequires) ? UsesKind::kRequires : UsesKind::kContains);
          continue;
        }
        break;
      default:
        break;
    }
    if (StartsRoutine()) {
      Routine(module_,
              section_ == Section::kInterface ? RoutinePlace::kInterface : RoutinePlace::kBody);
    } else if (token.IsSymbol('[')) {
      SkipBrackets();
    } else if (StartsBareDeclaration()) {
      BareDeclaration(module_);
    } else {
      Take();  // unreadable here: skipped
    }
  }
}

void DeclarationScanner::FinalEnd() {
  if (PeekAt(1).IsSymbol('.')) EndPart();
  Take();
  if (!PeekIsSymbol('.')) return;
  Take();
  // Text after the unit's "end." is not Pascal; inside a branch another "end." may follow.
  if (!stream_.InConditional()) finished_ = true;
}

void DeclarationScanner::BeginPart(PartKind kind, const Token& keyword) {
  EndPart();
  UnitPart& part = out_.parts.emplace_back();
  part.start = keyword.offset;
  part.end = keyword.End();
  part.file = static_cast<std::uint16_t>(keyword.file);
  part.kind = kind;
  partOpen_ = true;
}

void DeclarationScanner::EndPart() {
  if (!partOpen_) return;
  UnitPart& part = out_.parts.back();
  part.end = std::max(part.end, stream_.LastEnd(part.file));
  partOpen_ = false;
}

void DeclarationScanner::UsesClause(UsesKind kind) {
  const Token keyword = Take();
  symbols::UsesClause clause;
  clause.start = keyword.offset;
  clause.file = static_cast<std::uint16_t>(keyword.file);
  clause.kind = kind;
  clause.firstUse = static_cast<std::uint32_t>(out_.uses.size());
  for (;;) {
    if (!IsName(Peek())) break;
    writer_.BeginHeading();
    const Token first = Take();
    const std::uint32_t at = inPool_;
    while (PeekIsSymbol('.') && IsName(PeekAt(1))) {
      Take();
      Take();
    }
    UsedUnit use;
    use.name = SymbolWriter::Span(at, writer_.HeadingEnd());
    writer_.EndHeading();
    use.offset = first.offset;
    use.file = static_cast<std::uint16_t>(first.file);
    use.kind = kind;
    use.section = section_;
    if (PeekIs(Word::kIn) && PeekAt(1).kind == TokenKind::kString) {
      Take();
      const Token file = Take();
      use.inFile = writer_.Copy(Unquoted(stream_.TextOf(file)));
    }
    writer_.AddUse(use);
    if (!TakeSymbol(',')) break;
  }
  TakeSymbol(';');
  clause.useCount = static_cast<std::uint32_t>(out_.uses.size()) - clause.firstUse;
  clause.end = stream_.LastEnd(clause.file);
  out_.clauses.push_back(clause);
}

void DeclarationScanner::TypeSection(std::int32_t parent) {
  for (;;) {
    const Token token = Peek();
    if (token.IsSymbol('[')) {
      SkipBrackets();
    } else if ((token.Is(Word::kGeneric) && IsName(PeekAt(1))) ||
               (IsName(token) && (PeekAt(1).IsSymbol('=') || PeekAt(1).IsSymbol('<')))) {
      TypeDeclaration(parent);
    } else {
      return;
    }
  }
}

void DeclarationScanner::ConstSection(std::int32_t parent, SymbolKind kind) {
  for (;;) {
    const Token token = Peek();
    if (token.IsSymbol('[')) {
      SkipBrackets();
    } else if (IsName(token) && (PeekAt(1).IsSymbol('=') || PeekAt(1).IsSymbol(':'))) {
      ConstDeclaration(parent, kind);
    } else {
      return;
    }
  }
}

void DeclarationScanner::ConstDeclaration(std::int32_t parent, SymbolKind kind) {
  writer_.BeginHeading();
  const Token name = Take();
  const std::int32_t symbol = AddSymbol(kind, name, inPool_, parent);
  if (TakeSymbol(':')) TypeExpression(symbol, symbol, kStopAtEquals);
  if (TakeSymbol('=')) SkipExpression();
  SkipHints();
  if (writer_.HeadingOpen()) SetHeading(symbol, symbol, writer_.EndHeading());
  TakeSymbol(';');
  Close(symbol);
}

void DeclarationScanner::VarSection(std::int32_t parent, SymbolKind kind, bool classMember) {
  for (;;) {
    if (PeekIsSymbol('[')) {
      SkipBrackets();
    } else if (StartsVarGroup()) {
      VarGroup(parent, kind, classMember);
    } else {
      return;
    }
  }
}

bool DeclarationScanner::StartsVarGroup() {
  if (!IsName(Peek())) return false;
  const Token next = PeekAt(1);
  return next.IsSymbol(':') || next.IsSymbol(',');
}

void DeclarationScanner::VarGroup(std::int32_t parent, SymbolKind kind, bool classMember) {
  writer_.BeginHeading();
  std::int32_t first = -1;
  std::int32_t last = -1;
  for (;;) {
    const Token name = Take();
    last = AddSymbol(kind, name, inPool_, parent);
    if (classMember) writer_[last].flags |= kClassMember;
    if (first < 0) first = last;
    if (!PeekIsSymbol(',') || !IsName(PeekAt(1))) break;
    Take();
    if (!IsName(Peek())) break;  // a branch may have ended between
  }
  if (TakeSymbol(':')) TypeExpression(first, last, kStopAtEquals);
  if (PeekIs(Word::kAbsolute)) {
    Take();
    SkipExpression();
  }
  if (TakeSymbol('=')) SkipExpression();
  SkipHints();
  if (writer_.HeadingOpen()) SetHeading(first, last, writer_.EndHeading());
  TakeSymbol(';');
  Close(first, last);
  // Free Pascal's variable modifiers: "cvar;", "external 'lib' name 'x';", "public name 'y';".
  // Only outside class bodies, where "public" opens a visibility section.
  if (kind == SymbolKind::kVar || kind == SymbolKind::kThreadVar) {
    const bool inClass = parent >= 0 && IsClassLike(writer_[parent].kind);
    while (PeekIs(Word::kCvar) || PeekIs(Word::kExternal) || PeekIs(Word::kExport) ||
           (!inClass && PeekIs(Word::kPublic))) {
      SkipToSemicolon();
    }
  }
}

bool DeclarationScanner::StartsBareDeclaration() {
  if (!IsName(Peek())) return false;
  const Token next = PeekAt(1);
  return next.IsSymbol('=') || next.IsSymbol(':') || next.IsSymbol(',');
}

// Declarations outside any section: what an include file holds when it continues a section of
// the file that includes it, read on its own. A type keyword after "=" makes a type.
void DeclarationScanner::BareDeclaration(std::int32_t parent) {
  if (!PeekAt(1).IsSymbol('=')) {
    VarGroup(parent, SymbolKind::kVar, false);
    return;
  }
  const Token value = PeekAt(2);
  const bool enumType = value.IsSymbol('(') && IsName(PeekAt(3)) &&
                        (PeekAt(4).IsSymbol(',') || PeekAt(4).IsSymbol(')'));
  if (enumType || StartsTypeExpression(value)) {
    TypeDeclaration(parent);
  } else {
    ConstDeclaration(parent, SymbolKind::kConst);
  }
}

// An expression up to the "," ";" ")" or "]" that ends it, over brackets of its own.
void DeclarationScanner::SkipExpression() {
  int depth = 0;
  for (;;) {
    const Token token = Peek();
    if (token.kind == TokenKind::kEnd || StopsSkipping(token)) return;
    if (token.kind == TokenKind::kSymbol) {
      switch (token.code) {
        case '(':
        case '[':
          ++depth;
          break;
        case ')':
        case ']':
          if (depth == 0) return;
          --depth;
          break;
        case ',':
        case ';':
          if (depth == 0) return;
          break;
        default:
          break;
      }
    }
    Take();
  }
}

// From the current token, which is skipped whatever it is, to the ";" after it.
void DeclarationScanner::SkipToSemicolon() {
  if (AtEnd()) return;
  if (PeekIsSymbol(';')) {
    Take();
    return;
  }
  int depth = PeekIsSymbol('(') || PeekIsSymbol('[') ? 1 : 0;
  Take();
  for (;;) {
    const Token token = Peek();
    if (token.kind == TokenKind::kEnd || StopsSkipping(token)) return;
    if (token.kind == TokenKind::kSymbol) {
      if (token.code == '(' || token.code == '[') {
        ++depth;
      } else if (token.code == ')' || token.code == ']') {
        if (depth == 0) return;
        --depth;
      } else if (token.code == ';' && depth == 0) {
        Take();
        return;
      }
    }
    Take();
  }
}

// "(...)" or "[...]" with what they hold: attributes, a program's parameters.
void DeclarationScanner::SkipBrackets() {
  int depth = 0;
  for (;;) {
    const Token token = Peek();
    if (token.kind == TokenKind::kEnd || StopsSkipping(token)) return;
    if (token.IsSymbol('(') || token.IsSymbol('[')) {
      ++depth;
    } else if (token.IsSymbol(')') || token.IsSymbol(']')) {
      --depth;
    }
    Take();
    if (depth <= 0) return;
  }
}

// deprecated 'use Other instead', platform, experimental, library, unimplemented.
void DeclarationScanner::SkipHints() {
  while (HasProperty(Peek().word(), kHint)) {
    Take();
    if (Peek().kind == TokenKind::kString) Take();
  }
}

}  // namespace veltrane::symbols
