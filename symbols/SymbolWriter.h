#pragma once
// Writes a file's symbols and their texts into its FileSymbols: names, and headings built from
// the tokens as the scanner reads them, one blank where the text had blanks or comments.
//
// One heading is built at a time, at the end of the pool; the texts of declarations inside it
// (a routine's parameters, an enum's members) and types are spans of it, so that they cost
// nothing more. A heading stops growing at kMaxHeading bytes and then ends in "...".
//
// Most headings are written on one line with single blanks: while tokens follow each other so,
// the source text they span is copied once, when something else comes, rather than token by
// token. The pool holds a heading's text when the heading ends or something else is written.

#include <cstdint>
#include <string_view>

#include "symbols/Symbols.h"
#include "symbols/Token.h"

namespace veltrane::symbols {

inline constexpr std::uint32_t kMaxHeading = 512;

class SymbolWriter {
 public:
  static constexpr std::uint32_t kNotInHeading = UINT32_MAX;

  explicit SymbolWriter(FileSymbols& out) : out_(out) {}

  void BeginHeading();
  bool HeadingOpen() const { return open_; }
  // Counts the headings begun, so that a reader can tell whether its heading is still the one.
  std::uint32_t Serial() const { return serial_; }
  // Appends a token read while a heading is open; returns where its text went in the pool, or
  // kNotInHeading.
  std::uint32_t Append(const Token& token, std::string_view text) {
    return open_ && !full_ ? AppendToHeading(token, text) : kNotInHeading;
  }
  // Where the open heading ends now; after EndHeading, where it ended.
  std::uint32_t HeadingEnd() const { return end_; }
  // The heading from its start; it stays open.
  TextRef Heading() const { return {start_, end_ - start_}; }
  TextRef EndHeading();
  // Writes what is left to write: the scan is over.
  void Finish() { Flush(); }

  // The pool's text from offset from (as Append returned it) to offset to, empty when from is
  // kNotInHeading.
  static TextRef Span(std::uint32_t from, std::uint32_t to);
  TextRef Copy(std::string_view text);

  // A new symbol named by token, whose text Append placed at inPool (or not); its other fields
  // are the caller's to fill.
  std::int32_t Add(SymbolKind kind, const Token& token, std::string_view text,
                   std::uint32_t inPool);
  Symbol& operator[](std::int32_t index) { return out_.symbols[static_cast<std::size_t>(index)]; }
  std::size_t Count() const { return out_.symbols.size(); }

  void AddAncestor(std::int32_t symbol, TextRef name);
  void AddUse(const UsedUnit& use) { out_.uses.push_back(use); }

 private:
  std::uint32_t AppendToHeading(const Token& token, std::string_view text);
  // Copies the source text the heading spans since it was last written.
  void Flush() {
    if (spanLength_ == 0) return;
    out_.pool.append(span_, spanLength_);
    spanLength_ = 0;
  }

  FileSymbols& out_;
  bool open_ = false;
  std::uint32_t serial_ = 0;
  bool full_ = false;
  std::uint32_t start_ = 0;
  std::uint32_t end_ = 0;
  std::uint32_t lastFile_ = 0;
  std::uint32_t lastEnd_ = 0;
  const char* span_ = nullptr;  // source text not copied yet, ending at the last token
  std::size_t spanLength_ = 0;
};

}  // namespace veltrane::symbols
