// Routines: headings with their parameters and modifiers, local declarations, nested routines,
// and bodies read as balanced blocks.

#include "symbols/DeclarationScanner.h"

namespace veltrane::symbols {

namespace {

bool IsRoutineWord(Word word) {
  return word == Word::kProcedure || word == Word::kFunction || word == Word::kConstructor ||
         word == Word::kDestructor || word == Word::kOperator;
}

SymbolKind RoutineKind(Word word) {
  switch (word) {
    case Word::kFunction:
      return SymbolKind::kFunction;
    case Word::kConstructor:
      return SymbolKind::kConstructor;
    case Word::kDestructor:
      return SymbolKind::kDestructor;
    case Word::kOperator:
      return SymbolKind::kOperator;
    default:
      return SymbolKind::kProcedure;
  }
}

// How many tokens a look ahead for the ">" of a routine name's type parameters may take.
constexpr std::size_t kGenericLookahead = 64;

}  // namespace

bool DeclarationScanner::StartsRoutine() {
  const Token token = Peek();
  const Token next = PeekAt(1);
  switch (token.word()) {
    case Word::kProcedure:
    case Word::kFunction:
    case Word::kConstructor:
    case Word::kDestructor:
      return IsName(next);
    case Word::kOperator:
      // "operator + (a, b: T): T" or Delphi's names; a variable named Operator is followed by
      // ":" or ",", a type named Operator by "=".
      if (next.IsSymbol('=')) return IsEqualsOperatorHeading();
      return next.kind == TokenKind::kIdentifier ||
             (next.kind == TokenKind::kSymbol && !next.IsSymbol(':') && !next.IsSymbol(',') &&
              !next.IsSymbol(';') && !next.IsSymbol('.'));
    case Word::kClass:
    case Word::kGeneric:
      return IsRoutineWord(next.word()) &&
             (token.Is(Word::kClass) || next.Is(Word::kProcedure) || next.Is(Word::kFunction));
    default:
      return false;
  }
}

// "operator = (const a, b: T): Boolean" against the enum "Operator = (opA, opB);": the
// operator's parameter list is followed by its result, the enum's by ";".
bool DeclarationScanner::IsEqualsOperatorHeading() {
  if (!PeekAt(2).IsSymbol('(')) return false;
  int depth = 0;
  for (std::size_t k = 2; k < kGenericLookahead * 4; ++k) {
    const Token token = PeekAt(k);
    if (token.kind == TokenKind::kEnd) return false;
    if (token.IsSymbol('(')) ++depth;
    if (token.IsSymbol(')') && --depth == 0) {
      const Token after = PeekAt(k + 1);
      return after.IsSymbol(':') || IsName(after);
    }
  }
  return false;
}

// In a routine's declarations a heading that cannot be a nested routine's means the routine has
// no body here (a heading in a branch, an include not found): a method body, a constructor, a
// class method, an operator.
bool DeclarationScanner::StartsSiblingRoutine() {
  const Token token = Peek();
  if (!token.Is(Word::kProcedure) && !token.Is(Word::kFunction)) return true;
  const Token after = PeekAt(2);
  return after.IsSymbol('.') || after.IsSymbol('<');
}

std::int32_t DeclarationScanner::Routine(std::int32_t parent, RoutinePlace place) {
  Nest nest(stream_);
  writer_.BeginHeading();
  const Token first = Peek();
  const bool classMember = first.Is(Word::kClass);
  if (classMember) Take();
  if (PeekIs(Word::kGeneric)) Take();
  const Token keyword = Take();
  const SymbolKind kind = RoutineKind(keyword.word());
  const Token next = Peek();
  if (kind == SymbolKind::kOperator ? next.kind == TokenKind::kEnd || next.IsSymbol(';')
                                    : !IsName(next)) {
    writer_.EndHeading();
    return -1;
  }

  // The name: an operator's symbol, or Name, or Class.Name with type parameters anywhere.
  const Token name = Take();
  const std::int32_t routine = AddSymbol(kind, name, inPool_, parent);
  StartAt(routine, first);
  if (classMember) writer_[routine].flags |= kClassMember;
  if (kind == SymbolKind::kOperator && name.kind == TokenKind::kSymbol) {
    // "**" and "><" are two tokens written together.
    const std::uint32_t at = inPool_;
    const Token next = Peek();
    if (next.kind == TokenKind::kSymbol && !next.IsSymbol('(') && next.file == name.file &&
        next.offset == name.End()) {
      Take();
      if (at != SymbolWriter::kNotInHeading)
        writer_[routine].name = SymbolWriter::Span(at, writer_.HeadingEnd());
    }
  } else {
    RoutineName(routine);
  }

  if (PeekIsSymbol('(')) Parameters(routine, ')');
  // Free Pascal names an operator's result: "operator + (a, b: TVec) r: TVec".
  if (kind == SymbolKind::kOperator && IsName(Peek()) && PeekAt(1).IsSymbol(':')) {
    const Token result = Take();
    const std::uint32_t at = inPool_;
    const std::int32_t local = AddSymbol(SymbolKind::kVar, result, at, routine);
    Take();
    TypeName(local, local);
    writer_[local].heading = SymbolWriter::Span(at, writer_.HeadingEnd());
    writer_[routine].type = writer_[local].type;
    Close(local);
  }
  if (TakeSymbol(':')) TypeName(routine, routine);
  SetHeading(routine, routine, writer_.EndHeading());
  TakeSymbol(';');

  const bool noBody = Modifiers(place != RoutinePlace::kMember);
  if (place == RoutinePlace::kMember || place == RoutinePlace::kInterface || noBody) {
    writer_[routine].flags |= kDeclarationOnly;
    Close(routine);
  } else {
    Close(routine);
    RoutineBody(routine);
    if (!writer_[routine].Has(kIncomplete)) Close(routine);
  }
  return routine;
}

void DeclarationScanner::RoutineName(std::int32_t routine) {
  const std::uint32_t qualifierFrom = inPool_;
  std::uint32_t qualifierEnd = SymbolWriter::kNotInHeading;
  for (;;) {
    if (PeekIsSymbol('<')) {
      // Type parameters of the routine itself, or of the class a method body names.
      std::size_t k = 1;
      int depth = 1;
      for (; k < kGenericLookahead && depth > 0; ++k) {
        const Token token = PeekAt(k);
        if (token.kind == TokenKind::kEnd || token.IsSymbol(';') || token.IsSymbol('(')) break;
        if (token.IsSymbol('<')) ++depth;
        if (token.IsSymbol('>')) --depth;
      }
      if (depth == 0 && PeekAt(k).IsSymbol('.')) {
        while (k-- > 0) Take();
      } else {
        GenericParameters(routine);
        continue;
      }
    }
    if (!PeekIsSymbol('.') || !IsName(PeekAt(1))) break;
    qualifierEnd = writer_.HeadingEnd();
    Take();
    if (!IsName(Peek())) break;  // a branch may have ended between
    const Token part = Take();
    Symbol& symbol = writer_[routine];
    const std::string_view text = NameText(stream_.TextOf(part), part);
    const std::uint32_t escape = (part.flags & kEscaped) ? 1 : 0;
    symbol.name = inPool_ == SymbolWriter::kNotInHeading
                      ? writer_.Copy(text)
                      : TextRef{inPool_ + escape, static_cast<std::uint32_t>(text.size())};
    symbol.nameOffset = part.offset + escape;
    if (part.file != symbol.file) {
      // A name that an include goes on with: the declaration is where its name ends up.
      symbol.file = static_cast<std::uint16_t>(part.file);
      symbol.start = part.offset;
      symbol.end = part.End();
    }
  }
  if (qualifierEnd != SymbolWriter::kNotInHeading)
    writer_[routine].qualifier = SymbolWriter::Span(qualifierFrom, qualifierEnd);
}

void DeclarationScanner::Parameters(std::int32_t owner, std::uint8_t close) {
  Take();  // ( or [
  for (;;) {
    const Token token = Peek();
    if (token.kind == TokenKind::kEnd) return;
    if (token.IsSymbol(close)) {
      Take();
      return;
    }
    if (token.IsSymbol('[')) {
      SkipBrackets();  // [ref], [Attribute]
      continue;
    }
    std::uint32_t from = SymbolWriter::kNotInHeading;
    if ((token.Is(Word::kConst) || token.Is(Word::kVar) || token.Is(Word::kOut) ||
         token.Is(Word::kConstref)) &&
        (IsName(PeekAt(1)) || PeekAt(1).IsSymbol('['))) {
      Take();
      from = inPool_;
      if (PeekIsSymbol('[')) SkipBrackets();
    }
    if (!IsName(Peek())) {
      if (StopsSkipping(Peek())) return;
      Take();  // unreadable: skipped
      continue;
    }
    std::int32_t first = -1;
    std::int32_t last = -1;
    for (;;) {
      const Token name = Take();
      if (from == SymbolWriter::kNotInHeading) from = inPool_;
      last = AddSymbol(SymbolKind::kParameter, name, inPool_, owner);
      if (first < 0) first = last;
      if (!PeekIsSymbol(',') || !IsName(PeekAt(1))) break;
      Take();
      if (!IsName(Peek())) break;  // a branch may have ended between
    }
    if (TakeSymbol(':')) OtherType(first, last, kStopAtEquals);
    if (TakeSymbol('=')) SkipExpression();
    SetHeading(first, last, SymbolWriter::Span(from, writer_.HeadingEnd()));
    Close(first, last);
    TakeSymbol(';');
  }
}

void DeclarationScanner::ProceduralType(std::int32_t owner, std::int32_t last, bool defining) {
  if (defining) writer_[owner].kind = SymbolKind::kProcedural;
  const Token keyword = Take();
  if (PeekIsSymbol('(')) Parameters(owner, ')');
  if (keyword.Is(Word::kFunction) && TakeSymbol(':')) {
    if (defining) {
      TypeName(owner, last);
    } else {
      const TextRef type = writer_[owner].type;
      TypeName(owner, last);
      SetType(owner, last, type);  // the variable's type is the whole procedural type
    }
  }
  // of object, is nested, and calling conventions written before the ";".
  for (;;) {
    if ((PeekIs(Word::kOf) && PeekAt(1).Is(Word::kObject)) ||
        (PeekIs(Word::kIs) && PeekAt(1).Is(Word::kNested))) {
      Take();
      Take();
    } else if (HasProperty(Peek().word(), kCalling)) {
      Take();
    } else {
      return;
    }
  }
}

bool DeclarationScanner::Modifiers(bool allowPublic) {
  bool noBody = false;
  for (;;) {
    const Token token = Peek();
    if (token.IsSymbol('[')) {
      // Free Pascal's [public, alias: 'NAME'] or [external name 'NAME'] after a heading.
      Take();
      for (int depth = 1; depth > 0 && !AtEnd() && !StopsSkipping(Peek());) {
        const Token inside = Take();
        if (inside.IsSymbol('[')) ++depth;
        if (inside.IsSymbol(']')) --depth;
        if (inside.Is(Word::kExternal) || inside.Is(Word::kForward)) noBody = true;
      }
      TakeSymbol(';');
      continue;
    }
    const Word word = token.word();
    const bool modifier = HasProperty(word, kModifier) || (allowPublic && word == Word::kPublic);
    if (!modifier) break;
    // A field or method named like a modifier: "Message: string;".
    const Token next = PeekAt(1);
    if (next.IsSymbol(':') || next.IsSymbol(',') || next.IsSymbol('(')) break;
    // An Amiga or MorphOS syscall is a library's routine too.
    if (word == Word::kForward || word == Word::kExternal || word == Word::kWeakexternal ||
        word == Word::kSyscall || word == Word::kInternproc || word == Word::kInternconst)
      noBody = true;
    SkipToSemicolon();
  }
  return noBody;
}

void DeclarationScanner::RoutineBody(std::int32_t routine) {
  const Visibility saved = visibility_;
  visibility_ = Visibility::kNone;
  const auto firstLocal = static_cast<std::int32_t>(writer_.Count());
  const std::uint32_t headingEnd = stream_.LastEnd(writer_[routine].file);
  bool body = false;
  for (;;) {
    const Token token = Peek();
    if (token.kind == TokenKind::kEnd) break;
    const Word word = token.word();
    if (word == Word::kLabel) {
      SkipToSemicolon();
    } else if (word == Word::kConst || word == Word::kResourcestring) {
      Take();
      ConstSection(routine,
                   word == Word::kConst ? SymbolKind::kConst : SymbolKind::kResourceString);
    } else if (word == Word::kType) {
      Take();
      TypeSection(routine);
    } else if (word == Word::kVar || word == Word::kThreadvar) {
      Take();
      VarSection(routine, word == Word::kVar ? SymbolKind::kVar : SymbolKind::kThreadVar, false);
    } else if (word == Word::kBegin || word == Word::kAsm) {
      Statements();
      TakeSymbol(';');
      body = true;
      break;
    } else if (token.IsSymbol('[')) {
      SkipBrackets();
    } else if (StartsRoutine() && !StartsSiblingRoutine() && !TooDeep() && NestedHeadingHasBody()) {
      Routine(routine, RoutinePlace::kNested);
    } else {
      break;
    }
  }
  visibility_ = saved;
  if (body || stream_.Unwinding()) return;
  // No body: the heading was all of the routine (an interface part read in the implementation,
  // a heading whose body is in an include not found), and what was read as its declarations
  // follows it.
  Symbol& symbol = writer_[routine];
  symbol.flags |= kIncomplete;
  symbol.end = headingEnd;
  for (auto k = firstLocal; k < static_cast<std::int32_t>(writer_.Count()); ++k) {
    if (writer_[k].parent == routine) writer_[k].parent = symbol.parent;
  }
}

// Whether the routine heading at the front is followed by a body (or is a forward declaration),
// as a nested routine is; after a run of headings without bodies (an interface part read in the
// implementation, an include of declarations read on its own) the routine before them was no
// routine with a body either, and nesting each heading in the one before would go deep.
bool DeclarationScanner::NestedHeadingHasBody() {
  constexpr std::size_t kLongest = 4096;  // tokens; a heading longer than that is taken as nested
  std::size_t k = 1;
  int depth = 0;
  for (;; ++k) {
    if (k > kLongest) return true;
    const Token token = PeekAt(k);
    if (token.kind == TokenKind::kEnd) return false;
    if (token.IsSymbol('(') || token.IsSymbol('[')) ++depth;
    if (token.IsSymbol(')') || token.IsSymbol(']')) --depth;
    if (token.IsSymbol(';') && depth <= 0) break;
  }
  for (;;) {
    const Token token = PeekAt(++k);
    if (k > kLongest) return true;
    const Word word = token.word();
    if (HasProperty(word, kModifier) || token.IsSymbol('[')) {
      for (;; ++k) {
        const Token inside = PeekAt(k);
        if (inside.Is(Word::kForward) || inside.Is(Word::kExternal)) return true;
        if (inside.IsSymbol(';') || inside.kind == TokenKind::kEnd || k > kLongest) break;
      }
      continue;
    }
    switch (word) {
      case Word::kBegin:
      case Word::kAsm:
      case Word::kVar:
      case Word::kConst:
      case Word::kType:
      case Word::kLabel:
      case Word::kResourcestring:
        return true;
      default:
        return false;
    }
  }
}

// Statements matter only for where they end: blocks are counted (begin, case, try and asm each
// closed by an end), and what can only start a declaration ends them all.
void DeclarationScanner::Statements() {
  const int base = stream_.Depth();
  const Token opener = Take();
  stream_.Enter();
  bool inAsm = opener.Is(Word::kAsm);
  const bool section = opener.Is(Word::kInitialization) || opener.Is(Word::kFinalization);
  while (stream_.Depth() > base) {
    // Statements between the words that matter here are passed over fast.
    const Token token = writer_.HeadingOpen() ? Peek() : stream_.SkipUntil(kStatement);
    if (token.kind == TokenKind::kEnd) {
      if (!stream_.Unwinding()) break;
      stream_.Leave();  // a branch left blocks open: end them back to the branch's start
      inAsm = false;
      continue;
    }
    if (StartsDeclaration(token)) break;
    if (token.Is(Word::kEnd)) {
      // The unit's "end." is for the unit to read.
      if (stream_.Depth() == base + 1 && PeekAt(1).IsSymbol('.')) break;
      Take();
      stream_.Leave();
      inAsm = false;
      continue;
    }
    if (section && stream_.Depth() == base + 1 && token.Is(Word::kFinalization)) break;
    if (!inAsm) {
      if (token.Is(Word::kBegin) || token.Is(Word::kCase) || token.Is(Word::kTry)) {
        Take();
        stream_.Enter();
        continue;
      }
      if (token.Is(Word::kAsm)) {
        Take();
        stream_.Enter();
        inAsm = true;
        continue;
      }
    }
    Take();
  }
  while (stream_.Depth() > base) stream_.Leave();
}

bool DeclarationScanner::StartsDeclaration(const Token& token) {
  switch (token.word()) {
    case Word::kProcedure:
    case Word::kFunction: {
      // An anonymous method has no name: "procedure begin", "function(X: Integer): Integer".
      return IsName(PeekAt(1));
    }
    case Word::kConstructor:
    case Word::kDestructor:
    case Word::kImplementation:
    case Word::kInitialization:
    case Word::kFinalization:
    case Word::kResourcestring:
    case Word::kThreadvar:
    case Word::kExports:
    case Word::kUnit:
    case Word::kProgram:
    case Word::kLibrary:
    case Word::kUses:
    case Word::kProperty:
    case Word::kType:
    case Word::kInterface:
    case Word::kLabel:
      return true;
    case Word::kClass:
      return IsRoutineWord(PeekAt(1).word()) || PeekAt(1).Is(Word::kVar) ||
             PeekAt(1).Is(Word::kProperty);
    case Word::kVar:
    case Word::kConst:
      // Delphi declares variables inside statements too, but not in the first column.
      return stream_.AtLineStart(token);
    default:
      return false;
  }
}

}  // namespace veltrane::symbols
