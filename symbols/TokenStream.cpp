/*
 * Feeds a parser the tokens of a file and its includes as one sequence, with comments dropped and
 * directives acted on. Pull reads from the innermost open text into a ring, where conditional and
 * include directives become markers; Front takes a marker's effect only when it reaches the head,
 * so looking ahead changes no nesting. Each marker frame remembers how deep the parser was nested.
 * When a branch or include ends deeper than it began, Peek reports the end of the text until Leave
 * has brought the parser back to that depth.
 */
#include "symbols/TokenStream.h"

#include <algorithm>
#include <limits>

#include "platform/FileNames.h"

namespace veltrane::symbols {

namespace {

// Symbol::file is 16 bits wide; directives beyond that many are not followed.
constexpr std::size_t kMaxFiles = std::numeric_limits<std::uint16_t>::max();

}  // namespace

// files must come in empty, since the scanned file is taken to be index 0. files_, texts_,
// holders_ and lastEnd_ get one entry per file in step, so that a token's file number indexes them
// all.
TokenStream::TokenStream(std::string_view text, std::string_view path, IncludeResolver* resolver,
                         std::vector<SourceFile>& files)
    : files_(files), resolver_(resolver) {
  SourceFile self;
  self.path = std::string(path);
  self.lines = LineTable(text);
  files_.push_back(std::move(self));
  texts_.push_back(text);
  holders_.emplace_back();
  lastEnd_.push_back(0);
  open_.push_back({Lexer(text), 0});
  // The size must be a power of two for mask_ to work; Grow keeps it so by doubling.
  ring_.resize(64);
  mask_ = ring_.size() - 1;
}

// Reads on until exactly one item is pushed; comments, other directives and includes that cannot
// be opened push nothing.
void TokenStream::Pull() {
  for (;;) {
    Open& top = open_.back();
    Token token = top.lexer.Next();
    token.file = top.file;
    switch (token.kind) {
      case TokenKind::kEnd:
        if (open_.size() > 1) {
          open_.pop_back();
          // The end of an include is only a marker, so the parser goes on with the text that held
          // the directive.
          Push({token, Marker::kIncludeEnd});
          return;
        }
        ended_ = true;
        Push({token});
        return;
      case TokenKind::kComment:
        continue;
      case TokenKind::kDirective: {
        const Directive directive = ReadDirective(top.lexer.TextOf(token));
        switch (directive.kind) {
          case DirectiveKind::kInclude:
            if (!Include(directive.argument, token)) continue;
            Push({token, Marker::kIncludeStart});
            return;
          case DirectiveKind::kIf:
            Push({token, Marker::kIf});
            return;
          case DirectiveKind::kElse:
            Push({token, Marker::kElse});
            return;
          case DirectiveKind::kEndIf:
            Push({token, Marker::kEndIf});
            return;
          case DirectiveKind::kMode:
            // Only the first mode of each file counts.
            if (files_[top.file].mode.empty()) files_[top.file].mode = directive.argument;
            continue;
          case DirectiveKind::kOther:
            continue;
        }
        continue;
      }
      default:
        Push({token});
        return;
    }
  }
}

// Records the directive's file and opens it when it can be read; true when it was.
bool TokenStream::Include(std::string_view name, const Token& directive) {
  // The limit keeps every index within the 16 bits of Symbol::file.
  if (files_.size() >= kMaxFiles || name.empty()) return false;
  SourceFile file;
  file.includedFrom = static_cast<std::int32_t>(directive.file);
  file.includeOffset = directive.offset;
  file.path = std::string(name);
  file.status = IncludeStatus::kNotFound;
  std::optional<IncludedText> found;
  // open_ also counts the scanned file, so kMaxIncludeDepth includes can be open at once.
  if (open_.size() > kMaxIncludeDepth) {
    file.status = IncludeStatus::kTooDeep;
  } else if (resolver_) {
    found = resolver_->Resolve(name, ExtractFilePath(files_[directive.file].path));
  }
  if (found && !found->text) {
    file.path = std::move(found->path);
    file.status = IncludeStatus::kOnItsOwn;
  } else if (found) {
    file.path = std::move(found->path);
    // Only files still open make a cycle; one included twice in a row is read twice and gets two
    // entries.
    const bool cycle = std::any_of(open_.begin(), open_.end(), [&](const Open& open) {
      return files_[open.file].path == file.path;
    });
    file.status = cycle ? IncludeStatus::kCycle : IncludeStatus::kScanned;
  }
  const bool scanned = file.status == IncludeStatus::kScanned;
  std::string_view text;
  if (scanned) {
    text = *found->text;
    file.lines = LineTable(text);
    holders_.push_back(std::move(found->text));
  } else {
    // An empty holder keeps the indices in step for a file that was not read.
    holders_.emplace_back();
  }
  const auto index = static_cast<std::uint32_t>(files_.size());
  files_.push_back(std::move(file));
  texts_.push_back(text);
  lastEnd_.push_back(0);
  if (scanned) open_.push_back({Lexer(text), index});
  return scanned;
}

const TokenStream::Item& TokenStream::Front() {
  for (;;) {
    if (head_ == tail_) Pull();
    const Item& item = At(head_);
    switch (item.marker) {
      case Marker::kNone:
        return item;
      case Marker::kIf:
        // The depth is not known yet: the parser may have looked past the directive before
        // entering or leaving nestings for tokens it already took. Settle fills it in later, using
        // the serial.
        conditions_.push_back({0, true, serial_});
        ++pending_;
        break;
      case Marker::kElse:
        // The frame stays for the other branch, which thus starts at the same depth. If both
        // branches open a block, the first is unwound here and the second stays open past the end
        // of the conditional.
        if (!conditions_.empty()) EndAt(conditions_.back());
        break;
      case Marker::kEndIf:
        if (!conditions_.empty()) {
          if (conditions_.back().pending) --pending_;
          conditions_.pop_back();
        }
        break;
      case Marker::kIncludeStart:
        // What holds the directive ends after it.
        lastEnd_[item.token.file] = std::max(lastEnd_[item.token.file], item.token.End());
        includes_.push_back({0, true, serial_});
        ++pending_;
        break;
      case Marker::kIncludeEnd:
        if (!includes_.empty()) {
          EndAt(includes_.back());
          if (includes_.back().pending) --pending_;
          includes_.pop_back();
        }
        break;
    }
    ++head_;
  }
}

// With the parser at depth 3 and the frame at 1, unwindTo_ becomes 1. If several frames end before
// the parser has caught up, the shallowest depth wins; -1 means that nothing is being unwound.
void TokenStream::EndAt(Frame& frame) {
  if (frame.pending) Settle(frame);
  if (Depth() > frame.depth)
    unwindTo_ = unwindTo_ < 0 ? frame.depth : std::min(unwindTo_, frame.depth);
}

// With nestings entered at serials 3 and 7 and a frame of serial 5, the second is counted out and
// the depth is 1.
void TokenStream::Settle(Frame& frame) {
  // The nestings entered since the directive was looked past are counted out.
  std::size_t depth = entered_.size();
  while (depth > 0 && entered_[depth - 1] > frame.serial) --depth;
  frame.depth = static_cast<int>(depth);
  frame.pending = false;
  --pending_;
}

void TokenStream::SettleAll() {
  for (auto* frames : {&conditions_, &includes_}) {
    for (auto it = frames->rbegin(); it != frames->rend() && pending_ > 0; ++it) {
      if (it->pending) Settle(*it);
    }
  }
}

// While unwinding, gives an empty end token at the front token's place; the real token stays in
// the ring and shows again once Leave has ended the unwinding.
Token TokenStream::PeekSlowly() {
  const Item& front = Front();
  if (!Unwinding()) return front.token;
  Token stop = front.token;
  stop.kind = TokenKind::kEnd;
  stop.length = 0;
  stop.code = 0;
  return stop;
}

// Markers on the way are passed over without effect, so tokens of both branches of a conditional
// are seen. Looking beyond the end of the text gives its end token.
Token TokenStream::PeekAt(std::size_t k) {
  const Token first = Peek();
  if (first.kind == TokenKind::kEnd) return first;
  // Looking further and further ahead goes on from where the last look ended.
  std::size_t index = head_;
  std::size_t reached = 0;
  if (lookHead_ == head_ && lookReached_ <= k) {
    index = lookIndex_;
    reached = lookReached_;
  }
  while (reached < k) {
    ++index;
    while (index >= tail_) {
      if (ended_) return At(tail_ - 1).token;
      Pull();
    }
    if (At(index).marker == Marker::kNone) ++reached;
  }
  lookHead_ = head_;
  lookIndex_ = index;
  lookReached_ = reached;
  return At(index).token;
}

// Leaves the token it stops at unread, so that the next Peek sees it.
Token TokenStream::SkipUntil(std::uint8_t wordProperties) {
  frontReady_ = false;
  const auto stops = [wordProperties](const Token& token) {
    return token.kind == TokenKind::kEnd ||
           (token.kind == TokenKind::kIdentifier &&
            (WordProperties(static_cast<Word>(token.code)) & wordProperties));
  };
  for (;;) {
    if (head_ < tail_ || unwindTo_ >= 0) {
      const Token token = Peek();
      if (stops(token)) return token;
      Next();
      continue;
    }
    // With nothing looked ahead, plain tokens are read straight from the lexer.
    Open& top = open_.back();
    const std::size_t mark = top.lexer.Position();
    Token token = top.lexer.Next();
    if (token.kind == TokenKind::kComment) continue;
    if (token.kind == TokenKind::kEnd || token.kind == TokenKind::kDirective || stops(token)) {
      // The token is put back for Pull to read again, as only Pull opens includes, makes markers
      // and fills the ring.
      top.lexer.Rewind(mark);
      Pull();
      continue;
    }
    // This shortcut bypasses Next, so the end of the last token and the pending frames are brought
    // up to date here.
    lastEnd_[top.file] = token.End();
    if (pending_ > 0) SettleAll();
  }
}

// The front must be ">=", which is not checked. At offset 10 it returns ">" at 10 and leaves "="
// at 11 as the front, for text such as "TList<T>=class".
Token TokenStream::SplitGreaterEqual() {
  Peek();
  frontReady_ = false;
  Token& front = At(head_).token;
  Token greater = front;
  greater.length = 1;
  greater.code = '>';
  front.offset += 1;
  front.length = 1;
  front.code = '=';
  lastEnd_[greater.file] = greater.End();
  return greater;
}

void TokenStream::Grow() {
  std::vector<Item> larger(ring_.size() * 2);
  // Items keep their running index and only change slots: index 70 moves from slot 6 of 64 to slot
  // 70 of 128, so head_, tail_ and lookIndex_ stay valid.
  for (std::size_t k = head_; k < tail_; ++k) larger[k & (larger.size() - 1)] = At(k);
  ring_ = std::move(larger);
  mask_ = ring_.size() - 1;
}

void TokenStream::Leave() {
  frontReady_ = false;
  if (!entered_.empty()) entered_.pop_back();
  if (unwindTo_ >= 0 && Depth() <= unwindTo_) unwindTo_ = -1;
}

// An included text has line starts of its own, its offset 0 among them. The bound allows an end
// token, whose offset equals the size.
bool TokenStream::AtLineStart(const Token& token) const {
  const std::string_view text = texts_[token.file];
  return token.offset == 0 || (token.offset <= text.size() &&
                               (text[token.offset - 1] == '\n' || text[token.offset - 1] == '\r'));
}

}  // namespace veltrane::symbols
