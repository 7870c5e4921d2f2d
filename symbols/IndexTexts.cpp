/*
 * Supplies source texts together with the stamps that a later refresh compares, and judges whether
 * an include can be ignored by its units. An editor buffer takes precedence over the disk, both
 * for the text and for the stamp. Includes go through a cache under a mutex, while units are read
 * anew on each call.
 */
#include "symbols/IndexTexts.h"

#include "platform/SourceText.h"
#include "symbols/Lexer.h"

namespace veltrane::symbols {

bool IsInertInclude(std::string_view text) {
  Lexer lexer(text);
  int open = 0;
  for (Token token = lexer.Next(); token.kind != TokenKind::kEnd; token = lexer.Next()) {
    if (token.flags & kUnterminated) return false;
    if (token.kind == TokenKind::kComment) continue;
    if (token.kind != TokenKind::kDirective) return false;
    switch (ReadDirective(lexer.TextOf(token)).kind) {
      case DirectiveKind::kInclude:
        // What a nested include would bring in cannot be told from this text.
        return false;
      case DirectiveKind::kIf:
        ++open;
        break;
      case DirectiveKind::kElse:
        // With nothing open, this branch would belong to a conditional of the including file. So
        // would a surplus end: "{$endif}{$ifdef A}" fails at once, though its count would come
        // back to 0.
        if (open == 0) return false;
        break;
      case DirectiveKind::kEndIf:
        if (--open < 0) return false;
        break;
      case DirectiveKind::kMode:
      case DirectiveKind::kOther:
        break;
    }
  }
  return open == 0;
}

FileStamp CurrentStamp(const std::string& path, const Buffers& buffers) {
  // The same stamp that Read gives a buffer's text, so an unchanged buffer compares equal and a
  // new generation does not.
  if (const auto it = buffers.find(path); it != buffers.end())
    return {-1, 0, it->second.generation};
  return StampOf(path);
}

IndexTexts::IndexTexts(std::shared_ptr<const Buffers> buffers) : buffers_(std::move(buffers)) {}

Result<StampedText> IndexTexts::Read(const std::string& path) const {
  if (const auto it = buffers_->find(path); it != buffers_->end())
    return StampedText{it->second.text, {-1, 0, it->second.generation}};
  // Stamped before it is read: a change while it is read shows at the next refresh.
  const FileStamp stamp = StampOf(path);
  Result<std::string> text = ReadSourceFile(path);
  if (!text) return text.error();
  return StampedText{std::make_shared<const std::string>(std::move(*text)), stamp};
}

std::optional<StampedText> IndexTexts::Include(const std::string& path) {
  {
    std::lock_guard lock(mutex_);
    if (const auto it = includes_.find(path); it != includes_.end()) return it->second;
  }
  // Read outside the lock; two threads that read the same file at once keep the first text.
  Result<StampedText> read = Read(path);
  // Stays empty when the read fails, and is cached like that: a missing include is tried once, not
  // once for each unit.
  std::optional<StampedText> text;
  if (read) {
    text = std::move(*read);
    text->inert = IsInertInclude(*text->text);
  }
  std::lock_guard lock(mutex_);
  // emplace leaves an existing entry alone, so a thread that comes second returns the first one's
  // text.
  return includes_.emplace(path, std::move(text)).first->second;
}

}  // namespace veltrane::symbols
