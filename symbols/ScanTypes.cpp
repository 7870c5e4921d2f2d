// Type declarations, the types of variables, fields and parameters, and the bodies of classes,
// records, objects, interfaces and helpers.

#include "symbols/DeclarationScanner.h"

namespace veltrane::symbols {

namespace {}  // namespace

bool DeclarationScanner::StartsTypeExpression(const Token& token) {
  switch (token.word()) {
    case Word::kClass:
    case Word::kRecord:
    case Word::kObject:
    case Word::kInterface:
    case Word::kDispinterface:
    case Word::kPacked:
    case Word::kBitpacked:
    case Word::kSet:
    case Word::kArray:
    case Word::kFile:
    case Word::kProcedure:
    case Word::kFunction:
    case Word::kReference:
    case Word::kType:
    case Word::kSpecialize:
    case Word::kObjcclass:
    case Word::kObjcprotocol:
    case Word::kObjccategory:
    case Word::kCppclass:
      return true;
    default:
      return token.IsSymbol('^');
  }
}

void DeclarationScanner::TypeDeclaration(std::int32_t parent) {
  Nest nest(stream_);
  writer_.BeginHeading();
  const Token first = Peek();
  if (first.Is(Word::kGeneric)) Take();
  if (!IsName(Peek())) {
    writer_.EndHeading();
    return;
  }
  const Token name = Take();
  const std::int32_t symbol = AddSymbol(SymbolKind::kType, name, inPool_, parent);
  StartAt(symbol, first);
  if (PeekIsSymbol('<')) GenericParameters(symbol);
  if (TakeSymbol('=')) {
    // "TFoo = type Integer" makes a distinct type; "type helper for" is a helper.
    if (PeekIs(Word::kType) && !PeekAt(1).Is(Word::kHelper)) Take();
    TypeExpression(symbol, symbol, kDefining);
    SkipHints();
  } else {
    MarkIncomplete(symbol);
  }
  if (writer_.HeadingOpen()) SetHeading(symbol, symbol, writer_.EndHeading());
  TakeSymbol(';');
  // A procedural type's calling convention may follow its ";": "TProc = procedure; cdecl;".
  if (writer_[symbol].kind == SymbolKind::kProcedural) {
    while (HasProperty(Peek().word(), kCalling) || HasProperty(Peek().word(), kHint))
      SkipToSemicolon();
  }
  Close(symbol);
}

void DeclarationScanner::GenericParameters(std::int32_t owner) {
  Take();  // <
  writer_[owner].flags |= kHasGenerics;
  for (;;) {
    if (PeekIs(Word::kConst)) Take();
    if (!IsName(Peek())) break;
    std::int32_t first = -1;
    std::int32_t last = -1;
    std::uint32_t from = SymbolWriter::kNotInHeading;
    for (;;) {
      const Token name = Take();
      if (from == SymbolWriter::kNotInHeading) from = inPool_;
      last = AddSymbol(SymbolKind::kGenericParameter, name, inPool_, owner);
      if (first < 0) first = last;
      if (!PeekIsSymbol(',') || !IsName(PeekAt(1))) break;
      Take();
      if (!IsName(Peek())) break;  // a branch may have ended between
    }
    if (TakeSymbol(':')) {
      // Constraints run to the ";" or ">" of the list: "T: class, constructor".
      std::uint32_t constraint = SymbolWriter::kNotInHeading;
      int depth = 0;
      for (;;) {
        const Token token = Peek();
        const bool constraintWord = token.Is(Word::kClass) || token.Is(Word::kConstructor) ||
                                    token.Is(Word::kRecord) || token.Is(Word::kInterface);
        if (token.kind == TokenKind::kEnd || (StopsSkipping(token) && !constraintWord)) break;
        if (token.IsSymbol('<')) {
          ++depth;
        } else if (token.IsSymbol('>') || token.IsSymbol(kGreaterEqual)) {
          if (depth == 0) break;
          --depth;
        } else if (token.IsSymbol(';') && depth == 0) {
          break;
        }
        Take();
        if (constraint == SymbolWriter::kNotInHeading) constraint = inPool_;
      }
      SetType(first, last, SymbolWriter::Span(constraint, writer_.HeadingEnd()));
    }
    SetHeading(first, last, SymbolWriter::Span(from, writer_.HeadingEnd()));
    Close(first, last);
    if (!TakeSymbol(';') && !TakeSymbol(',')) break;
  }
  if (PeekIsSymbol('>')) {
    Take();
  } else if (PeekIsSymbol(kGreaterEqual)) {
    const Token greater = stream_.SplitGreaterEqual();
    inPool_ = writer_.Append(greater, ">");
  }
}

// A type name as results and properties have them: [specialize] Name[.Name][<...>], string.
void DeclarationScanner::TypeName(std::int32_t owner, std::int32_t last) {
  std::uint32_t from = SymbolWriter::kNotInHeading;
  auto take = [&] {
    Take();
    if (from == SymbolWriter::kNotInHeading) from = inPool_;
  };
  if (PeekIs(Word::kSpecialize)) take();
  if (!IsName(Peek()) && !PeekIs(Word::kString) && !PeekIs(Word::kFile)) return;
  take();
  for (;;) {
    if (PeekIsSymbol('.') && IsName(PeekAt(1))) {
      take();
      take();
    } else if (PeekIsSymbol('<')) {
      int depth = 0;
      for (;;) {
        const Token token = Peek();
        if (token.kind == TokenKind::kEnd || token.IsSymbol(';') || StopsSkipping(token)) break;
        take();
        if (token.IsSymbol('<')) {
          ++depth;
        } else if (token.IsSymbol('>')) {
          if (--depth == 0) break;
        }
      }
    } else if (PeekIsSymbol('[')) {
      SkipBrackets();  // string[255]
    } else {
      break;
    }
  }
  SetType(owner, last, SymbolWriter::Span(from, writer_.HeadingEnd()));
}

void DeclarationScanner::TypeExpression(std::int32_t owner, std::int32_t last, std::uint8_t stops,
                                        std::uint32_t from) {
  const bool defining = (stops & kDefining) != 0;
  const auto kindIs = [&](SymbolKind kind) {
    if (defining) writer_[owner].kind = kind;
  };
  auto take = [&] {
    const Token token = Take();
    if (from == SymbolWriter::kNotInHeading) from = inPool_;
    return token;
  };
  const auto typeText = [&] { return SymbolWriter::Span(from, writer_.HeadingEnd()); };

  if (PeekIs(Word::kPacked) || PeekIs(Word::kBitpacked)) take();
  const Token token = Peek();
  SymbolKind kind = SymbolKind::kType;
  switch (token.word()) {
    case Word::kClass:
      if (PeekAt(1).Is(Word::kOf)) {
        take();
        take();
        OtherType(owner, last, stops, from);
        return;
      }
      kind = SymbolKind::kClass;
      break;
    case Word::kObject:
      kind = SymbolKind::kObject;
      break;
    case Word::kRecord:
      kind = SymbolKind::kRecord;
      break;
    case Word::kInterface:
    case Word::kDispinterface:
    case Word::kObjcprotocol:
      kind = SymbolKind::kInterface;
      break;
    case Word::kObjcclass:
    case Word::kObjccategory:
    case Word::kCppclass:
      kind = SymbolKind::kClass;
      break;
    case Word::kType:  // type helper for Integer
      kind = SymbolKind::kHelper;
      break;
    case Word::kProcedure:
    case Word::kFunction:
    case Word::kReference:
      if (token.Is(Word::kReference)) {
        if (!PeekAt(1).Is(Word::kTo)) break;
        take();
        take();
      }
      ProceduralType(owner, last, defining);
      if (!defining) SetType(owner, last, typeText());
      return;
    case Word::kSet:
      take();
      if (PeekIs(Word::kOf)) take();
      kindIs(SymbolKind::kSet);
      if (PeekIsSymbol('(') && LooksLikeEnum()) {
        EnumMembers(owner);
        SetType(owner, last, typeText());
      } else {
        OtherType(owner, last, stops, from);
      }
      return;
    default:
      if (token.IsSymbol('(') && LooksLikeEnum()) {
        take();
        kindIs(SymbolKind::kEnum);
        EnumMembers(owner);
        if (!defining) SetType(owner, last, typeText());
        return;
      }
      if (token.IsSymbol('^')) kindIs(SymbolKind::kPointer);
      OtherType(owner, last, stops, from);
      return;
  }
  if (kind == SymbolKind::kType) {
    OtherType(owner, last, stops, from);
    return;
  }

  // A class-like type. Its nesting starts at its keyword, before anything after it is looked
  // at: a branch that starts there ("{$IFDEF A} Lo, Hi: Byte; {$ELSE}") is inside the body.
  take();
  Nest nest(stream_);
  if (PeekIs(Word::kHelper)) {
    Take();
    kind = SymbolKind::kHelper;
  }
  kindIs(kind);
  if (PeekIsSymbol(';') && kind != SymbolKind::kRecord) {
    // TFoo = class; IFoo = interface;
    if (defining) writer_[owner].flags |= kDeclarationOnly;
    if (!defining) SetType(owner, last, typeText());
    return;
  }
  for (;;) {
    if (PeekIs(Word::kAbstract) || PeekIs(Word::kSealed)) {
      Take();
    } else if (PeekIs(Word::kExternal)) {
      // objcclass external name 'NSObject'
      Take();
      if (IsName(Peek()) && PeekAt(1).kind == TokenKind::kString) {
        Take();
        Take();
      }
    } else if (PeekIsSymbol('(')) {
      Ancestors(defining ? owner : -1);
    } else if (PeekIs(Word::kFor)) {
      Take();
      TypeName(owner, owner);
    } else {
      break;
    }
  }
  if (!defining) SetType(owner, last, typeText());
  // TFoo = class(TBar); declares a class with nothing of its own.
  if (PeekIsSymbol(';')) return;
  if (writer_.HeadingOpen()) SetHeading(owner, last, writer_.EndHeading());
  if (TooDeep()) {
    SkipBody();
  } else {
    ClassBody(owner);
  }
}

void DeclarationScanner::OtherType(std::int32_t owner, std::int32_t last, std::uint8_t stops,
                                   std::uint32_t from) {
  const std::uint32_t heading = writer_.Serial();
  int depth = 0;
  for (;;) {
    const Token token = Peek();
    if (token.kind == TokenKind::kEnd) break;
    if (token.kind == TokenKind::kSymbol) {
      const std::uint8_t code = token.code;
      if (code == '(' || code == '[') {
        ++depth;
      } else if (code == ')' || code == ']') {
        if (depth == 0) break;
        --depth;
      } else if (code == ';') {
        break;  // never inside a type's own brackets: the text is broken
      } else if (depth == 0) {
        if (code == ',' || (code == '=' && (stops & kStopAtEquals))) break;
        if (code == kGreaterEqual && (stops & kStopAtEquals)) {
          // c: TList<Integer>= nil
          inPool_ = writer_.Append(stream_.SplitGreaterEqual(), ">");
          break;
        }
      }
    } else if (token.kind == TokenKind::kIdentifier) {
      const Word word = token.word();
      if (depth == 0 && ((word == Word::kOf && (stops & kStopAtOf)) || HasProperty(word, kHint) ||
                         word == Word::kAbsolute))
        break;
      // A record or procedure inside another type: array[0..1] of record ... end.
      if (word == Word::kRecord || word == Word::kObject || word == Word::kProcedure ||
          word == Word::kFunction || (word == Word::kClass && !PeekAt(1).Is(Word::kOf)) ||
          word == Word::kPacked || word == Word::kBitpacked) {
        if (!TooDeep()) TypeExpression(owner, last, stops & ~kDefining, from);
        break;
      }
      if (StopsSkipping(token) && word != Word::kArray && word != Word::kOf && word != Word::kSet &&
          word != Word::kString && word != Word::kFile && word != Word::kConst &&
          word != Word::kType && word != Word::kNil)
        break;
    }
    Take();
    if (from == SymbolWriter::kNotInHeading) from = inPool_;
  }
  // A record inside (array of record ... end) ended the heading and set the type itself.
  if (from != SymbolWriter::kNotInHeading && writer_.HeadingOpen() && writer_.Serial() == heading)
    SetType(owner, last, SymbolWriter::Span(from, writer_.HeadingEnd()));
}

void DeclarationScanner::Ancestors(std::int32_t owner) {
  Take();  // (
  for (;;) {
    if (PeekIs(Word::kSpecialize)) Take();
    if (!IsName(Peek())) break;
    Take();
    const std::uint32_t from = inPool_;
    for (;;) {
      if (PeekIsSymbol('.') && IsName(PeekAt(1))) {
        Take();
        Take();
      } else if (PeekIsSymbol('<')) {
        int depth = 0;
        for (;;) {
          const Token token = Peek();
          if (token.kind == TokenKind::kEnd || token.IsSymbol(';') || token.IsSymbol(')') ||
              StopsSkipping(token))
            break;
          Take();
          if (token.IsSymbol('<')) {
            ++depth;
          } else if (token.IsSymbol('>') && --depth == 0) {
            break;
          }
        }
      } else {
        break;
      }
    }
    if (owner >= 0) writer_.AddAncestor(owner, SymbolWriter::Span(from, writer_.HeadingEnd()));
    if (!TakeSymbol(',')) break;
  }
  while (!PeekIsSymbol(')') && !AtEnd() && !StopsSkipping(Peek()) && !PeekIsSymbol(';')) Take();
  TakeSymbol(')');
}

void DeclarationScanner::ClassBody(std::int32_t owner) {
  const Visibility saved = visibility_;
  visibility_ = Visibility::kDefault;
  for (;;) {
    const Token token = Peek();
    if (token.kind == TokenKind::kEnd) {
      MarkIncomplete(owner);
      break;
    }
    if (token.Is(Word::kEnd)) {
      Take();
      break;
    }
    // What cannot stand in a body means its "end" is missing.
    if (token.Is(Word::kImplementation) || token.Is(Word::kInitialization) ||
        token.Is(Word::kFinalization) || token.Is(Word::kBegin) || token.Is(Word::kUses) ||
        token.Is(Word::kInterface) || token.Is(Word::kUnit)) {
      MarkIncomplete(owner);
      break;
    }
    ClassMember(owner);
  }
  visibility_ = saved;
}

void DeclarationScanner::ClassMember(std::int32_t owner) {
  const Token token = Peek();
  if (token.IsSymbol('[')) {
    SkipBrackets();  // an attribute, an interface's GUID
    return;
  }
  if (StartsVarGroup()) {
    VarGroup(owner, SymbolKind::kField, false);
    return;
  }
  switch (token.word()) {
    case Word::kStrict:
      Take();
      if (PeekIs(Word::kPrivate)) {
        Take();
        visibility_ = Visibility::kStrictPrivate;
      } else if (PeekIs(Word::kProtected)) {
        Take();
        visibility_ = Visibility::kStrictProtected;
      }
      return;
    case Word::kPrivate:
      Take();
      visibility_ = Visibility::kPrivate;
      return;
    case Word::kProtected:
      Take();
      visibility_ = Visibility::kProtected;
      return;
    case Word::kPublic:
      Take();
      visibility_ = Visibility::kPublic;
      return;
    case Word::kPublished:
      Take();
      visibility_ = Visibility::kPublished;
      return;
    case Word::kAutomated:
      Take();
      visibility_ = Visibility::kAutomated;
      return;
    case Word::kVar:
      Take();
      VarSection(owner, SymbolKind::kField, false);
      return;
    case Word::kThreadvar:
      Take();
      VarSection(owner, SymbolKind::kField, true);
      return;
    case Word::kConst:
      Take();
      ConstSection(owner, SymbolKind::kConst);
      return;
    case Word::kResourcestring:
      Take();
      ConstSection(owner, SymbolKind::kResourceString);
      return;
    case Word::kType:
      Take();
      TypeSection(owner);
      return;
    case Word::kProperty:
      Property(owner, false);
      return;
    case Word::kCase:
      VariantPart(owner);
      return;
    case Word::kClass: {
      const Token next = PeekAt(1);
      if (next.Is(Word::kVar) || next.Is(Word::kThreadvar)) {
        Take();
        Take();
        VarSection(owner, SymbolKind::kField, true);
        return;
      }
      if (next.Is(Word::kProperty)) {
        Property(owner, true);
        return;
      }
      break;
    }
    default:
      break;
  }
  if (StartsRoutine()) {
    Routine(owner, RoutinePlace::kMember);
    return;
  }
  Take();  // unreadable: skipped
}

void DeclarationScanner::Property(std::int32_t owner, bool classMember) {
  writer_.BeginHeading();
  const Token first = Peek();
  if (classMember) Take();
  Take();  // property
  if (!IsName(Peek())) {
    writer_.EndHeading();
    SkipToSemicolon();
    return;
  }
  const Token name = Take();
  const std::int32_t symbol = AddSymbol(SymbolKind::kProperty, name, inPool_, owner);
  StartAt(symbol, first);
  if (classMember) writer_[symbol].flags |= kClassMember;
  if (PeekIsSymbol('[')) Parameters(symbol, ']');
  if (TakeSymbol(':')) TypeName(symbol, symbol);
  int depth = 0;
  for (;;) {
    const Token token = Peek();
    if (token.kind == TokenKind::kEnd || StopsSkipping(token)) break;
    if (token.IsSymbol('(') || token.IsSymbol('[')) {
      ++depth;
    } else if (token.IsSymbol(')') || token.IsSymbol(']')) {
      --depth;
    } else if (token.IsSymbol(';') && depth <= 0) {
      break;
    }
    Take();
  }
  SetHeading(symbol, symbol, writer_.EndHeading());
  TakeSymbol(';');
  // property Items[Index: Integer]: TItem read GetItem; default;
  while ((PeekIs(Word::kDefault) || HasProperty(Peek().word(), kHint)) &&
         !PeekAt(1).IsSymbol(':')) {
    if (PeekIs(Word::kDefault) && PeekAt(1).IsSymbol(';'))
      writer_[symbol].flags |= kDefaultProperty;
    SkipToSemicolon();
  }
  Close(symbol);
}

bool DeclarationScanner::LooksLikeEnum() {
  if (!IsName(PeekAt(1))) return false;
  const Token after = PeekAt(2);
  return after.IsSymbol(',') || after.IsSymbol(')') || after.IsSymbol('=') ||
         after.IsSymbol(kAssign);
}

void DeclarationScanner::EnumMembers(std::int32_t owner) {
  TakeSymbol('(');
  for (;;) {
    if (!IsName(Peek())) break;
    const Token name = Take();
    const std::uint32_t at = inPool_;
    const std::int32_t member = AddSymbol(SymbolKind::kEnumMember, name, at, owner);
    if (TakeSymbol('=') || TakeSymbol(kAssign)) SkipExpression();
    writer_[member].heading = SymbolWriter::Span(at, writer_.HeadingEnd());
    Close(member);
    if (!TakeSymbol(',')) break;
  }
  TakeSymbol(')');
}

void DeclarationScanner::VariantPart(std::int32_t owner) {
  Nest nest(stream_);
  Take();  // case
  if (IsName(Peek()) && PeekAt(1).IsSymbol(':')) {
    writer_.BeginHeading();
    const Token name = Take();
    const std::int32_t tag = AddSymbol(SymbolKind::kField, name, inPool_, owner);
    Take();
    OtherType(tag, tag, kStopAtOf);
    SetHeading(tag, tag, writer_.EndHeading());
    Close(tag);
  }
  while (!PeekIs(Word::kOf) && !AtEnd() && !StopsSkipping(Peek()) && !PeekIsSymbol(';')) Take();
  if (!PeekIs(Word::kOf)) return;
  Take();
  for (;;) {
    // Labels up to ":", then the fields in parentheses: "0, 1: (A: Integer; B: Byte);".
    for (;;) {
      const Token token = Peek();
      if (token.kind == TokenKind::kEnd || token.IsSymbol(':') || token.IsSymbol(')') ||
          token.IsSymbol(';') || StopsSkipping(token))
        break;
      Take();
    }
    if (!TakeSymbol(':') || !TakeSymbol('(')) return;
    VariantFields(owner);
    if (!TakeSymbol(')')) return;
    TakeSymbol(';');
  }
}

void DeclarationScanner::VariantFields(std::int32_t owner) {
  for (;;) {
    const Token token = Peek();
    if (token.kind == TokenKind::kEnd || token.IsSymbol(')') || token.Is(Word::kEnd)) return;
    if (token.Is(Word::kCase) && !TooDeep()) {
      VariantPart(owner);
    } else if (StartsVarGroup()) {
      VarGroup(owner, SymbolKind::kField, false);
    } else {
      Take();
    }
  }
}

// A body skipped flat, counting what opens and closes, where nesting is too deep to follow.
void DeclarationScanner::SkipBody() {
  int depth = 1;
  while (depth > 0) {
    const Token token = Peek();
    if (token.kind == TokenKind::kEnd) return;
    switch (token.word()) {
      // A variant part's "case" has no "end" of its own.
      case Word::kRecord:
      case Word::kObject:
        ++depth;
        break;
      case Word::kClass:
        if (!PeekAt(1).Is(Word::kOf) && !PeekAt(1).IsSymbol(';')) ++depth;
        break;
      case Word::kEnd:
        --depth;
        break;
      default:
        break;
    }
    Take();
  }
}

}  // namespace veltrane::symbols
