#pragma once
// The tokens the declaration scanner reads: the lexer's, without comments, with the files that
// include directives name spliced in, and with every branch of conditional directives read.
//
// Reading all branches must not break the nesting: a branch that opened more than the branch
// before it closed ("{$IFDEF A} procedure X; {$ELSE} procedure X; inline; {$ENDIF}") would leave
// the scanner inside the first one. So the scanner tells the stream how deep it is (Enter and
// Leave around everything it nests), the stream remembers the depth at each {$IF...}, and at its
// {$ELSE} the stream ends what the first branch left open: it hands out kEnd tokens until the
// scanner has left back to that depth, and then goes on with the other branch. The end of an
// included file ends what the file left open in the same way.
//
// The depth at a directive is that of the nestings that enclose the first token after it when
// that token is read, less those entered after the scanner looked past the directive: looking
// ahead at the end of one declaration must not put the branch inside it, and a declaration that
// the branch starts is the branch's. So the scanner enters a nesting right after the token that
// opens it (a class body at its keyword) or at its first token (a routine), never later.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "symbols/IncludeResolver.h"
#include "symbols/Lexer.h"
#include "symbols/Symbols.h"

namespace veltrane::symbols {

inline constexpr std::size_t kMaxIncludeDepth = 16;

class TokenStream {
 public:
  // Appends the file itself and each include directive met to files.
  TokenStream(std::string_view text, std::string_view path, IncludeResolver* resolver,
              std::vector<SourceFile>& files);

  // The next token; kEnd at the end of the text and while ending a branch's leftovers.
  Token Peek() {
    if (frontReady_) return front_;
    if (head_ == tail_) Pull();
    const Item& item = At(head_);
    if (item.marker == Marker::kNone && unwindTo_ < 0) {
      front_ = item.token;
      frontReady_ = true;
      return front_;
    }
    return PeekSlowly();
  }
  // The token k places after Peek()'s (k >= 1), regardless of directives between them.
  Token PeekAt(std::size_t k);
  // Returns Peek()'s token and moves past it (a kEnd stays).
  Token Next() {
    const Token token = Peek();
    if (token.kind != TokenKind::kEnd) {
      frontReady_ = false;
      ++head_;
      lastEnd_[token.file] = token.End();
      if (pending_ > 0) SettleAll();
    }
    return token;
  }
  // Moves past tokens up to the first that is a word with one of the properties, the end, or
  // a token after a directive that matters; returns it, not read. Faster than Next() for
  // stretches the scanner only passes over, as statements.
  Token SkipUntil(std::uint8_t wordProperties);

  // Turns a ">=" at the front into ">", which it returns as read, and "=", left to read: in
  // "TList<T>=class" the lexer cannot know which one is meant.
  Token SplitGreaterEqual();

  void Enter() { entered_.push_back(++serial_); }
  void Leave();
  int Depth() const { return static_cast<int>(entered_.size()); }
  bool Unwinding() const { return unwindTo_ >= 0 && Depth() > unwindTo_; }
  bool InConditional() const { return !conditions_.empty(); }

  // Tokens lie inside their texts: no bounds to check.
  std::string_view TextOf(const Token& token) const {
    return {texts_[token.file].data() + token.offset, token.length};
  }
  // The end of the last token (or include directive) read from the file.
  std::uint32_t LastEnd(std::uint32_t file) const { return lastEnd_[file]; }
  // The token is the first thing on its line, in its first column.
  bool AtLineStart(const Token& token) const;

 private:
  // A place among the tokens where the nesting may have to be ended.
  enum class Marker : std::uint8_t { kNone, kIf, kElse, kEndIf, kIncludeStart, kIncludeEnd };
  struct Item {
    Token token;  // the directive's, for a marker
    Marker marker = Marker::kNone;
  };
  struct Open {
    Lexer lexer;
    std::uint32_t file;
  };
  // An {$IF...} or an included file: where its depth is taken, and the depth.
  struct Frame {
    int depth = 0;
    bool pending = true;   // no token after it read yet
    std::uint32_t serial;  // the last nesting entered before it was looked past
  };

  Token PeekSlowly();
  // Reads the next item into the lookahead.
  void Pull();
  Item& At(std::size_t index) { return ring_[index & mask_]; }
  void Push(const Item& item) {
    if (tail_ - head_ > mask_) Grow();
    At(tail_++) = item;
  }
  void Grow();
  bool Include(std::string_view name, const Token& directive);
  const Item& Front();
  void Settle(Frame& frame);
  void SettleAll();
  void EndAt(Frame& frame);

  std::vector<SourceFile>& files_;
  IncludeResolver* resolver_;
  std::vector<Open> open_;               // the include stack, the scanned file at the bottom
  std::vector<std::string_view> texts_;  // by file index
  std::vector<std::shared_ptr<const std::string>> holders_;
  std::vector<std::uint32_t> lastEnd_;

  // The lookahead: items head_ to tail_ (counted from the start, never wrapped) in a ring whose
  // size is a power of two.
  std::vector<Item> ring_;
  std::size_t mask_ = 0;  // the ring's size less one
  // The front token as Peek() last gave it, while nothing has moved: the scanner asks for it
  // several times before it reads it.
  Token front_;
  bool frontReady_ = false;
  std::size_t head_ = 0;
  std::size_t tail_ = 0;
  bool ended_ = false;  // the kEnd of the scanned file is among the items
  // Where the last PeekAt ended, so that looking further goes on from there.
  std::size_t lookHead_ = SIZE_MAX;
  std::size_t lookIndex_ = 0;
  std::size_t lookReached_ = 0;

  std::vector<std::uint32_t> entered_;  // the serial of each nesting the scanner is in
  std::uint32_t serial_ = 0;
  int unwindTo_ = -1;
  std::vector<Frame> conditions_;  // each open {$IF...}
  std::vector<Frame> includes_;    // each included file being read
  int pending_ = 0;
};

}  // namespace veltrane::symbols
