#pragma once
// Tokens of Object Pascal: a kind, where the token lies in its text and, for words and symbols,
// which one it is. Plain data that points nowhere, so that a file's tokens can be kept cheaply.

#include <cstdint>

#include "symbols/Words.h"

namespace veltrane::symbols {

enum class TokenKind : std::uint8_t {
  kEnd,         // the end of the text (length 0)
  kIdentifier,  // a name or a word; "&" escaped names are never words
  kNumber,      // 12, 1.5e3, $FF, &17, %101
  kString,      // 'it''s', #13#10, and runs of both written without a gap
  kComment,     // { }, (* *) and //, directives excepted
  kDirective,   // {$...} and (*$...*)
  kSymbol,      // punctuation, one or two characters
};

// Symbols of two characters; a symbol of one character is that character.
enum SymbolCode : std::uint8_t {
  kAssign = 1,        // :=
  kRange = 2,         // ..
  kLessEqual = 3,     // <=
  kGreaterEqual = 4,  // >=
  kNotEqual = 5,      // <>
};

enum TokenFlag : std::uint8_t {
  kEscaped = 1,       // an identifier written with "&" before it
  kUnterminated = 2,  // a string, comment or directive that runs to the end of its line or text
};

struct Token {
  std::uint32_t offset = 0;  // of its first byte in its text
  std::uint32_t length = 0;
  TokenKind kind = TokenKind::kEnd;
  // The word of an identifier (kNone for other names), or the SymbolCode or character of a
  // symbol; 0 otherwise.
  std::uint8_t code = 0;
  std::uint8_t flags = 0;
  std::uint8_t reserved = 0;
  std::uint32_t file = 0;  // which text, when tokens of several are mixed

  std::uint32_t End() const { return offset + length; }
  Word word() const {
    return kind == TokenKind::kIdentifier ? static_cast<Word>(code) : Word::kNone;
  }
  bool Is(Word w) const {
    return kind == TokenKind::kIdentifier && code == static_cast<std::uint8_t>(w);
  }
  bool IsSymbol(std::uint8_t symbol) const { return kind == TokenKind::kSymbol && code == symbol; }
};

}  // namespace veltrane::symbols
