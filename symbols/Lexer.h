#pragma once
// The lexer of Object Pascal as Free Pascal and Delphi write it, in any of their modes: a pass
// over a text that allocates nothing and hands out one token at a time.

#include <cstdint>
#include <string_view>

#include "symbols/Token.h"

namespace veltrane::symbols {

// Names are letters, digits and "_", and any byte from 0x80 (Delphi allows Unicode names).
namespace lexer_detail {
// Bit 1: may start a name; bit 2: may continue one.
struct NameTable {
  std::uint8_t bits[256];
  constexpr NameTable() : bits() {
    for (int c = 0; c < 256; ++c) {
      const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
      const bool digit = c >= '0' && c <= '9';
      bits[c] = static_cast<std::uint8_t>((letter ? 1 : 0) | (letter || digit ? 2 : 0));
    }
  }
};
inline constexpr NameTable kNameTable;
}  // namespace lexer_detail

inline bool IsNameStart(char c) {
  return lexer_detail::kNameTable.bits[static_cast<unsigned char>(c)] & 1;
}
inline bool IsNameChar(char c) {
  return lexer_detail::kNameTable.bits[static_cast<unsigned char>(c)] & 2;
}

class Lexer {
 public:
  // The text must outlive the lexer; offsets beyond 4 GiB are not supported, and a longer text
  // is read up to that size.
  explicit Lexer(std::string_view text);

  // The next token, comments and directives included; at the end, kEnd tokens for ever.
  Token Next();

  std::string_view Text() const { return text_; }
  // Where the next token is looked for, and going back there: a reader that took a token it
  // must leave for another one gives it back.
  std::size_t Position() const { return pos_; }
  void Rewind(std::size_t position) { pos_ = position; }
  std::string_view TextOf(const Token& token) const {
    return text_.substr(token.offset, token.length);
  }

 private:
  Token Make(TokenKind kind, std::size_t start, std::uint8_t code = 0, std::uint8_t flags = 0) {
    Token token;
    token.offset = static_cast<std::uint32_t>(start);
    token.length = static_cast<std::uint32_t>(pos_ - start);
    token.kind = kind;
    token.code = code;
    token.flags = flags;
    return token;
  }
  void SkipIdentifier();
  Token Number(std::size_t start);
  Token String(std::size_t start);
  Token BraceComment(std::size_t start);
  Token ParenComment(std::size_t start);

  std::string_view text_;
  std::size_t pos_ = 0;
};

// The name a name token stands for: without the "&" of an escaped one.
std::string_view NameText(std::string_view tokenText, const Token& token);

// What a directive says, for the few the scanner acts on.
enum class DirectiveKind : std::uint8_t {
  kOther,
  kInclude,  // {$I name} or {$INCLUDE name}; {$I+} and {$I-} are switches (kOther)
  kIf,       // {$IFDEF}, {$IFNDEF}, {$IF}, {$IFOPT}
  kElse,     // {$ELSE}, {$ELSEIF}
  kEndIf,    // {$ENDIF}, {$IFEND}
  kMode,     // {$MODE name}: which language the compiler reads, and which units it loads
};

struct Directive {
  DirectiveKind kind = DirectiveKind::kOther;
  std::string_view argument;  // an include's file name, quotes removed; a mode's name; else empty
};

// Reads the text of a kDirective token, "{$" or "(*$" included.
Directive ReadDirective(std::string_view tokenText);

}  // namespace veltrane::symbols
