#pragma once
// The declaration scanner's grammar, a recursive descent over the token stream that never
// fails: text it cannot read ends the declaration it is in, and scanning goes on after it.
// Its parts are in ScanSections.cpp (the unit, its sections, uses clauses, constants and
// variables), ScanTypes.cpp (type declarations and the bodies of class-like types) and
// ScanRoutines.cpp (routine headings, bodies and statements).

#include <cstdint>
#include <string>
#include <string_view>

#include "symbols/SymbolWriter.h"
#include "symbols/Symbols.h"
#include "symbols/TokenStream.h"

namespace veltrane::symbols {

class DeclarationScanner final {
 public:
  DeclarationScanner(std::string_view text, std::string_view path, IncludeResolver* includes,
                     FileSymbols& out);
  void Run();

 private:
  // Where a routine heading stands, which says whether a body follows it.
  enum class RoutinePlace : std::uint8_t { kInterface, kBody, kMember, kNested };

  // What ends a type that is part of a larger declaration, besides ";".
  enum TypeStop : std::uint8_t {
    kStopAtEquals = 1,  // a typed constant's value, a parameter's default
    kStopAtOf = 2,      // a variant part's tag type
    kDefining = 4,      // the type of a type declaration, not of a variable or parameter
  };

  // Enter on construction, Leave on destruction: the stream's depth follows the nesting.
  class Nest {
   public:
    explicit Nest(TokenStream& stream) : stream_(stream) { stream_.Enter(); }
    ~Nest() { stream_.Leave(); }
    Nest(const Nest&) = delete;
    Nest& operator=(const Nest&) = delete;

   private:
    TokenStream& stream_;
  };

  // Tokens.
  Token Peek() { return stream_.Peek(); }
  Token PeekAt(std::size_t k) { return stream_.PeekAt(k); }
  // Reads the next token into the open heading; inPool_ says where its text went.
  Token Take() {
    const Token token = stream_.Next();
    inPool_ = token.kind == TokenKind::kEnd || !writer_.HeadingOpen()
                  ? SymbolWriter::kNotInHeading
                  : writer_.Append(token, stream_.TextOf(token));
    return token;
  }
  bool AtEnd() { return Peek().kind == TokenKind::kEnd; }
  bool PeekIs(Word word) { return Peek().Is(word); }
  bool PeekIsSymbol(std::uint8_t symbol) { return Peek().IsSymbol(symbol); }
  bool TakeSymbol(std::uint8_t symbol) {
    if (!PeekIsSymbol(symbol)) return false;
    Take();
    return true;
  }
  static bool IsName(const Token& token) {
    return token.kind == TokenKind::kIdentifier && !HasProperty(token.word(), kNeverName);
  }
  // A reserved word that cannot stand inside an expression or a modifier: skipping stops there.
  static bool StopsSkipping(const Token& token) {
    const Word word = token.word();
    return HasProperty(word, kNeverName) && !HasProperty(word, kOperatorWord);
  }
  bool TooDeep() const;

  // Symbols.
  // A symbol named by name, just taken, whose text went to inPool.
  std::int32_t AddSymbol(SymbolKind kind, const Token& name, std::uint32_t inPool,
                         std::int32_t parent);
  // Ends the symbols' ranges at the last token read from their files.
  void Close(std::int32_t symbol);
  void Close(std::int32_t first, std::int32_t last);
  void SetHeading(std::int32_t first, std::int32_t last, TextRef heading);
  void SetType(std::int32_t first, std::int32_t last, TextRef type);
  // Moves the start of the symbol's range back to token, a word before its name ("procedure",
  // "class"), when they lie in one file.
  void StartAt(std::int32_t symbol, const Token& token);
  void MarkIncomplete(std::int32_t symbol);

  // ScanSections.cpp
  void ModuleHeader();
  void UnitLevel();
  void UsesClause(UsesKind kind);
  // Ends the open part of the unit, if any, and opens one at its keyword.
  void BeginPart(PartKind kind, const Token& keyword);
  // Ends the open part of the unit, if any, at the last token read in its file.
  void EndPart();
  std::int32_t DottedName(SymbolKind kind, std::int32_t parent);
  void TypeSection(std::int32_t parent);
  void ConstSection(std::int32_t parent, SymbolKind kind);
  void ConstDeclaration(std::int32_t parent, SymbolKind kind);
  void VarSection(std::int32_t parent, SymbolKind kind, bool classMember);
  void VarGroup(std::int32_t parent, SymbolKind kind, bool classMember);
  bool StartsVarGroup();
  bool StartsBareDeclaration();
  void BareDeclaration(std::int32_t parent);
  void SkipExpression();
  void SkipToSemicolon();
  void SkipBrackets();
  void SkipHints();
  void FinalEnd();

  // ScanTypes.cpp
  void TypeDeclaration(std::int32_t parent);
  void GenericParameters(std::int32_t owner);
  // The type of symbols owner..last (the type declared, with kDefining), whose members become
  // children of owner; from is where the text of a type around it began.
  void TypeExpression(std::int32_t owner, std::int32_t last, std::uint8_t stops,
                      std::uint32_t from = SymbolWriter::kNotInHeading);
  // Any other type, up to what ends it; from is where its text began if it began before.
  void OtherType(std::int32_t owner, std::int32_t last, std::uint8_t stops,
                 std::uint32_t from = SymbolWriter::kNotInHeading);
  void TypeName(std::int32_t owner, std::int32_t last);
  void SkipBody();
  void Ancestors(std::int32_t owner);
  void ClassBody(std::int32_t owner);
  void ClassMember(std::int32_t owner);
  void Property(std::int32_t owner, bool classMember);
  void EnumMembers(std::int32_t owner);
  void VariantPart(std::int32_t owner);
  void VariantFields(std::int32_t owner);
  bool LooksLikeEnum();
  bool StartsTypeExpression(const Token& token);

  // ScanRoutines.cpp
  bool StartsRoutine();
  bool IsEqualsOperatorHeading();
  bool StartsSiblingRoutine();
  bool NestedHeadingHasBody();
  std::int32_t Routine(std::int32_t parent, RoutinePlace place);
  void RoutineName(std::int32_t routine);
  void Parameters(std::int32_t owner, std::uint8_t close);
  void ProceduralType(std::int32_t owner, std::int32_t last, bool defining);
  // Reads the modifiers after a heading's ";"; true when they say the body is elsewhere.
  bool Modifiers(bool allowPublic);
  void RoutineBody(std::int32_t routine);
  void Statements();
  bool StartsDeclaration(const Token& token);

  TokenStream stream_;
  SymbolWriter writer_;
  FileSymbols& out_;
  std::uint32_t inPool_ = SymbolWriter::kNotInHeading;  // of the last token taken
  Section section_ = Section::kNone;
  Visibility visibility_ = Visibility::kNone;
  std::int32_t module_ = -1;
  bool partOpen_ = false;  // the last of out_.parts is still read
  bool finished_ = false;  // "end." of the unit was read outside any conditional branch
};

}  // namespace veltrane::symbols
