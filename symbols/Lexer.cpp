/*
 * Splits Pascal source into tokens and reads the meaning of compiler directives. Each call of Next
 * skips blanks, chooses a token kind by the first one or two characters, moves the position past
 * the token and returns it; at the end of the text it keeps returning the end token. Broken input
 * gives no error: an unclosed string or comment becomes a flagged token, and a character that
 * starts nothing else becomes a symbol of its own. Directives come out as tokens like comments do,
 * and ReadDirective then interprets their text.
 */
#include "symbols/Lexer.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <initializer_list>
#include <limits>

#include "platform/AsciiText.h"

namespace veltrane::symbols {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
  // Setting bit 0x20 folds "A" to "F" onto "a" to "f", so one range covers both cases.
  return IsDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}
bool IsLineBreak(char c) {
  return c == '\n' || c == '\r';
}

#if defined(__SSE2__)
// Names are most of a source: sixteen bytes are classified at a time where the processor can.
// A byte continues a name when it is a letter, a digit, "_" or from 0x80 on.
std::size_t NameLength(const char* p, std::size_t n) {
  std::size_t k = 0;
  const __m128i z = _mm_set1_epi8('z' - 'a');
  const __m128i nine = _mm_set1_epi8('9' - '0');
  // Only whole blocks inside the text are loaded, so nothing past its end is read; the last bytes,
  // fewer than sixteen, are left to the plain loop below.
  while (k + 16 <= n) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
    // Folds capitals onto small letters. The neighbours stay outside the range: "@" becomes "`"
    // and "[" becomes "{".
    const __m128i lower = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
    // Unsigned "x - low <= span" as "min(x - low, span) == x - low".
    const __m128i letter = _mm_sub_epi8(lower, _mm_set1_epi8('a'));
    // A byte below "a" wraps round to a large unsigned value in the subtraction, so this one
    // comparison checks both ends of the range.
    const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(letter, z), letter);
    const __m128i digit = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digit, nine), digit);
    const __m128i isUnderscore = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('_'));
    const __m128i isHigh = _mm_cmplt_epi8(bytes, _mm_setzero_si128());  // from 0x80 on
    const __m128i name =
        _mm_or_si128(_mm_or_si128(isLetter, isDigit), _mm_or_si128(isUnderscore, isHigh));
    // After the inversion a set bit marks a byte that ends the name, and the lowest one is the
    // first such byte: for "Count := 0;" that is bit 5, the length of "Count".
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(name)) ^ 0xFFFFu;
    if (mask) return k + static_cast<std::size_t>(__builtin_ctz(mask));
    k += 16;
  }
  while (k < n && IsNameChar(p[k])) ++k;
  return k;
}
#else
std::size_t NameLength(const char* p, std::size_t n) {
  std::size_t k = 0;
  while (k < n && IsNameChar(p[k])) ++k;
  return k;
}
#endif

}  // namespace

void Lexer::SkipIdentifier() {
  pos_ += NameLength(text_.data() + pos_, text_.size() - pos_);
}

// Text beyond 4294967295 bytes is ignored, so that every position fits in 32 bits.
Lexer::Lexer(std::string_view text)
    : text_(text.substr(
          0, std::min<std::size_t>(text.size(), std::numeric_limits<std::uint32_t>::max()))) {}

Token Lexer::Next() {
  const char* const data = text_.data();
  const std::size_t n = text_.size();
  std::size_t k = pos_;
  while (k < n && static_cast<unsigned char>(data[k]) <= ' ') ++k;
  pos_ = k;
  const std::size_t start = pos_;
  // The position stays at the end, so further calls give the end token again.
  if (pos_ >= n) return Make(TokenKind::kEnd, start);

  const char c = data[pos_];
  if (IsNameStart(c)) {
    ++pos_;
    SkipIdentifier();
    // The word travels with the token, so that a parser can compare a number instead of the
    // spelling.
    const Word word = WordOf(text_.substr(start, pos_ - start));
    return Make(TokenKind::kIdentifier, start, static_cast<std::uint8_t>(word));
  }
  if (IsDigit(c)) return Number(start);
  // Past the end this is a NUL, which matches none of the second characters tested below.
  const char next = pos_ + 1 < n ? data[pos_ + 1] : '\0';
  switch (c) {
    case '\'':
      return String(start);
    case '#':
      // A character code is "#" and digits, or "#$" and hex digits; a lone "#" is a symbol.
      if (IsDigit(next) || (next == '$' && pos_ + 2 < n && IsHexDigit(data[pos_ + 2])))
        return String(start);
      break;
    case '{':
      return BraceComment(start);
    case '(':
      if (next == '*') return ParenComment(start);
      if (next == '.') {
        pos_ += 2;
        // "(." is another way to write "[", and ".)" to write "]". The token carries the bracket's
        // code while its text keeps both characters.
        return Make(TokenKind::kSymbol, start, '[');
      }
      break;
    case '/':
      if (next == '/') {
        // Stops in front of the line break, which the next call skips as a blank.
        pos_ += 2;
        while (pos_ < n && !IsLineBreak(data[pos_])) ++pos_;
        return Make(TokenKind::kComment, start);
      }
      break;
    case '&':
      if (IsNameStart(next)) {
        ++pos_;
        SkipIdentifier();
        // The word is 0 even if the name is spelled like a keyword: "&begin" is an ordinary name.
        // The token's text includes the "&", which NameText takes off.
        return Make(TokenKind::kIdentifier, start, 0, kEscaped);
      }
      // "&" before an octal digit starts a number: "&17" is one token, while "&8" gives the symbol
      // "&" and then the number 8.
      if (next >= '0' && next <= '7') {
        ++pos_;
        while (pos_ < n && data[pos_] >= '0' && data[pos_] <= '7') ++pos_;
        return Make(TokenKind::kNumber, start);
      }
      break;
    case '$':
      // Without a hex digit after it, "$" is left to become a symbol. Underscores are accepted
      // only after that first digit.
      if (IsHexDigit(next)) {
        ++pos_;
        while (pos_ < n && (IsHexDigit(data[pos_]) || data[pos_] == '_')) ++pos_;
        return Make(TokenKind::kNumber, start);
      }
      break;
    case '%':
      if (next == '0' || next == '1') {
        ++pos_;
        while (pos_ < n && (data[pos_] == '0' || data[pos_] == '1' || data[pos_] == '_')) ++pos_;
        return Make(TokenKind::kNumber, start);
      }
      break;
    case ':':
      if (next == '=') {
        pos_ += 2;
        return Make(TokenKind::kSymbol, start, kAssign);
      }
      break;
    case '.':
      // The range is tested before the bracket, so "..)" gives a range and then ")".
      if (next == '.') {
        pos_ += 2;
        return Make(TokenKind::kSymbol, start, kRange);
      }
      if (next == ')') {
        pos_ += 2;
        return Make(TokenKind::kSymbol, start, ']');
      }
      break;
    case '<':
      if (next == '=' || next == '>') {
        pos_ += 2;
        return Make(TokenKind::kSymbol, start, next == '=' ? kLessEqual : kNotEqual);
      }
      break;
    case '>':
      if (next == '=') {
        pos_ += 2;
        return Make(TokenKind::kSymbol, start, kGreaterEqual);
      }
      break;
    default:
      break;
  }
  // Reached by every character that no case above has claimed; its own code tells which symbol it
  // is.
  ++pos_;
  return Make(TokenKind::kSymbol, start, static_cast<std::uint8_t>(c));
}

Token Lexer::Number(std::size_t start) {
  const char* const data = text_.data();
  const std::size_t n = text_.size();
  while (pos_ < n && (IsDigit(data[pos_]) || data[pos_] == '_')) ++pos_;
  // "1..9" is a range, not a fraction.
  if (pos_ + 1 < n && data[pos_] == '.' && IsDigit(data[pos_ + 1])) {
    pos_ += 2;
    while (pos_ < n && (IsDigit(data[pos_]) || data[pos_] == '_')) ++pos_;
  }
  // The exponent is taken only if a digit follows "e" and its optional sign. In "2else" the
  // position stays on the "e", so the number is 2 and "else" is read as the next word.
  if (pos_ < n && (data[pos_] | 0x20) == 'e') {
    std::size_t k = pos_ + 1;
    if (k < n && (data[k] == '+' || data[k] == '-')) ++k;
    if (k < n && IsDigit(data[k])) {
      pos_ = k;
      while (pos_ < n && IsDigit(data[pos_])) ++pos_;
    }
  }
  return Make(TokenKind::kNumber, start);
}

// Quoted parts and character codes written without a gap are one string: 'a'#13#10'b'.
Token Lexer::String(std::size_t start) {
  const char* const data = text_.data();
  const std::size_t n = text_.size();
  std::uint8_t flags = 0;
  while (pos_ < n) {
    if (data[pos_] == '\'') {
      ++pos_;
      for (;;) {
        // A string may not run over a line break, so a missing quote spoils one line and not the
        // rest of the source. The token ends before the break.
        if (pos_ >= n || IsLineBreak(data[pos_])) {
          flags = kUnterminated;
          return Make(TokenKind::kString, start, 0, flags);
        }
        if (data[pos_] == '\'') {
          ++pos_;
          // Two quotes in a row stand for one inside the string: 'it''s' is a single token. A lone
          // quote closes this part, and the outer loop looks for another one joined to it.
          if (pos_ < n && data[pos_] == '\'') {
            ++pos_;
            continue;
          }
          break;
        }
        ++pos_;
      }
    } else if (data[pos_] == '#' && pos_ + 1 < n &&
               (IsDigit(data[pos_ + 1]) ||
                (data[pos_ + 1] == '$' && pos_ + 2 < n && IsHexDigit(data[pos_ + 2])))) {
      pos_ += 2;
      while (pos_ < n && IsHexDigit(data[pos_])) ++pos_;
    } else {
      break;
    }
  }
  return Make(TokenKind::kString, start, 0, flags);
}

// Comments do not nest, in any mode: "{ a { b }" ends at the first "}".
Token Lexer::BraceComment(std::size_t start) {
  const bool directive = pos_ + 1 < text_.size() && text_[pos_ + 1] == '$';
  // The search starts after the "{". Line breaks do not stop it, so an unclosed comment takes the
  // rest of the text.
  const void* close = std::memchr(text_.data() + pos_ + 1, '}', text_.size() - pos_ - 1);
  std::uint8_t flags = 0;
  if (close) {
    pos_ = static_cast<std::size_t>(static_cast<const char*>(close) - text_.data()) + 1;
  } else {
    pos_ = text_.size();
    flags = kUnterminated;
  }
  return Make(directive ? TokenKind::kDirective : TokenKind::kComment, start, 0, flags);
}

Token Lexer::ParenComment(std::size_t start) {
  const char* const data = text_.data();
  const std::size_t n = text_.size();
  const bool directive = pos_ + 2 < n && data[pos_ + 2] == '$';
  // Starts behind "(*", so that the opening star cannot also close the comment: "(*)" is still
  // open.
  std::size_t k = pos_ + 2;
  std::uint8_t flags = kUnterminated;
  while (k < n) {
    const void* star = std::memchr(data + k, '*', n - k);
    if (!star) break;
    // Moves just one past the star, so that in "**)" the second star is still tried with the ")".
    k = static_cast<std::size_t>(static_cast<const char*>(star) - data) + 1;
    if (k < n && data[k] == ')') {
      ++k;
      flags = 0;
      break;
    }
  }
  // With no close found, the comment takes everything up to the end of the text.
  pos_ = flags ? n : k;
  return Make(directive ? TokenKind::kDirective : TokenKind::kComment, start, 0, flags);
}

std::string_view NameText(std::string_view tokenText, const Token& token) {
  // Only the "&" of an escaped name is removed; other token texts come back unchanged.
  if ((token.flags & kEscaped) && !tokenText.empty()) tokenText.remove_prefix(1);
  return tokenText;
}

Directive ReadDirective(std::string_view text) {
  // The body between "{$" and "}", or "(*$" and "*)".
  if (text.starts_with("{$")) {
    text.remove_prefix(2);
    // The closing mark may be missing when the token was unterminated, hence the test before it is
    // removed.
    if (text.ends_with('}')) text.remove_suffix(1);
  } else {
    text.remove_prefix(std::min<std::size_t>(3, text.size()));
    if (text.ends_with("*)")) text.remove_suffix(2);
  }
  // The name ends at the first character that cannot continue one: "$I+" gives "I", and "$ifdef
  // DEBUG" gives "ifdef" with the rest "DEBUG".
  std::size_t k = 0;
  while (k < text.size() && IsNameChar(text[k])) ++k;
  const std::string_view name = text.substr(0, k);
  const std::string_view rest = TrimBlanks(text.substr(k));
  const auto is = [name](std::initializer_list<std::string_view> spellings) {
    for (std::string_view spelling : spellings)
      if (SameText(name, spelling)) return true;
    return false;
  };

  Directive directive;
  // The Mac forms {$IFC}, {$ELSEC} and {$ENDC} stand in Free Pascal's Mac interfaces.
  if (is({"ifdef", "ifndef", "if", "ifopt", "ifc"})) {
    // The condition itself is not evaluated or returned; the kind is enough to follow the nesting.
    directive.kind = DirectiveKind::kIf;
  } else if (is({"else", "elseif", "elsif", "elsec", "elifc"})) {
    directive.kind = DirectiveKind::kElse;
  } else if (is({"endif", "ifend", "endc"})) {
    directive.kind = DirectiveKind::kEndIf;
  } else if (is({"i", "include"}) && !rest.empty()) {
    // {$I+}, {$I-} and {$I+,R-} switch I/O checking; {$I %DATE%} inserts compile-time text.
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) return directive;
    if (rest.front() == '%') return directive;
    std::string_view file = rest;
    // A quoted file name runs to the next quote, so it may contain blanks and whatever follows the
    // quote is ignored. Unquoted, the whole trimmed rest is the name.
    if (file.size() >= 2 && file.front() == '\'') {
      file.remove_prefix(1);
      const auto quote = file.find('\'');
      if (quote != std::string_view::npos) file = file.substr(0, quote);
    }
    directive.kind = DirectiveKind::kInclude;
    directive.argument = TrimBlanks(file);
  } else if (is({"mode"}) && !rest.empty()) {
    // Only the first word after "mode" counts: "{$mode objfpc extra}" gives "objfpc".
    std::size_t end = 0;
    while (end < rest.size() && IsNameChar(rest[end])) ++end;
    directive.kind = DirectiveKind::kMode;
    directive.argument = rest.substr(0, end);
  }
  return directive;
}

}  // namespace veltrane::symbols
