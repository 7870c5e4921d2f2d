/*
 * Appends symbols, names, headings and ancestors to one output whose texts share a pool.
 * BeginHeading opens a heading, AppendToHeading adds tokens and EndHeading closes it; the pool
 * positions returned on the way let Add and Span refer to parts of it without a second copy.
 * Contiguous source text is held back as one pending span, so end_ may run ahead of the pool until
 * Flush.
 */
#include "symbols/SymbolWriter.h"

#include <algorithm>
#include <limits>

#include "platform/SoftAssert.h"

namespace veltrane::symbols {

namespace {

constexpr std::string_view kEllipsis = "...";

}  // namespace

void SymbolWriter::BeginHeading() {
  Flush();
  ++serial_;
  open_ = true;
  full_ = false;
  start_ = end_ = static_cast<std::uint32_t>(out_.pool.size());
}

std::uint32_t SymbolWriter::AppendToHeading(const Token& token, std::string_view text) {
  const bool empty = end_ == start_;
  const bool sameFile = !empty && token.file == lastFile_;
  const bool adjacent = sameFile && token.offset == lastEnd_;
  // One blank in the source is the one blank the heading writes there.
  const bool blank = sameFile && token.offset == lastEnd_ + 1 && spanLength_ > 0 &&
                     span_[spanLength_] == ' ' && span_ + spanLength_ + 1 == text.data();
  // Line breaks, runs of blanks or a change of file between two tokens all shrink to one blank.
  const std::uint32_t gap = empty || adjacent ? 0 : 1;
  lastFile_ = token.file;
  lastEnd_ = token.End();
  // The limit leaves out the ellipsis, so a cut heading can exceed kMaxHeading by three bytes.
  if (end_ - start_ + gap + text.size() > kMaxHeading) {
    Flush();
    full_ = true;
    out_.pool += kEllipsis;
    end_ = static_cast<std::uint32_t>(out_.pool.size());
    return kNotInHeading;
  }
  const std::uint32_t at = end_ + gap;
  // For "procedure Foo(" the span grows from 9 to 13 to 14 bytes, and the pool is not touched.
  if ((adjacent && spanLength_ > 0 && span_ + spanLength_ == text.data()) || blank) {
    spanLength_ += gap + text.size();
  } else {
    Flush();
    if (gap) out_.pool += ' ';
    span_ = text.data();
    spanLength_ = text.size();
  }
  end_ = at + static_cast<std::uint32_t>(text.size());
  return at;
}

TextRef SymbolWriter::EndHeading() {
  Flush();
  open_ = false;
  return Heading();
}

TextRef SymbolWriter::Span(std::uint32_t from, std::uint32_t to) {
  if (from == kNotInHeading || to <= from) return {};
  return {from, to - from};
}

TextRef SymbolWriter::Copy(std::string_view text) {
  // Pending heading text goes in first, since positions already returned for it count on that
  // place.
  Flush();
  const auto at = static_cast<std::uint32_t>(out_.pool.size());
  out_.pool += text;
  return {at, static_cast<std::uint32_t>(text.size())};
}

std::int32_t SymbolWriter::Add(SymbolKind kind, const Token& token, std::string_view text,
                               std::uint32_t inPool) {
  // An escaped token loses its first byte in the name only: at offset 40, start stays 40 and
  // nameOffset is 41.
  const std::uint32_t escape = (token.flags & kEscaped) ? 1 : 0;
  const std::string_view name = text.substr(std::min<std::size_t>(escape, text.size()));
  const TextRef nameRef = inPool == kNotInHeading
                              ? Copy(name)
                              : TextRef{inPool + escape, static_cast<std::uint32_t>(name.size())};
  Symbol& symbol = out_.symbols.emplace_back();
  symbol.kind = kind;
  symbol.name = nameRef;
  symbol.nameOffset = token.offset + escape;
  symbol.start = token.offset;
  symbol.end = token.End();
  symbol.file = static_cast<std::uint16_t>(token.file);
  // An index, as references into symbols break when the vector grows.
  return static_cast<std::int32_t>(out_.symbols.size() - 1);
}

void SymbolWriter::AddAncestor(std::int32_t index, TextRef name) {
  Symbol& symbol = (*this)[index];
  // A symbol's ancestors form one unbroken run, so another symbol's must not come in between. With
  // firstAncestor 4 and two ancestors, the list has to hold exactly 6 entries.
  VELTRANE_ASSERT(symbol.ancestorCount == 0 ||
                      symbol.firstAncestor + symbol.ancestorCount == out_.ancestors.size(),
                  return );
  // Ancestors past 65535 are dropped before the list grows, so the count cannot wrap.
  if (symbol.ancestorCount == std::numeric_limits<std::uint16_t>::max()) return;
  if (symbol.ancestorCount == 0)
    symbol.firstAncestor = static_cast<std::uint32_t>(out_.ancestors.size());
  out_.ancestors.push_back(name);
  ++symbol.ancestorCount;
}

}  // namespace veltrane::symbols
