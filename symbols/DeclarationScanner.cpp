/*
 * Drives one scan from module header to the writer's finish, and holds the helpers the grammar
 * uses to record what it reads. A symbol is added at its name, then its heading, type, start and
 * end are filled in through its index. Names declared together form an index range, first to last,
 * that shares these values.
 */
#include "symbols/DeclarationScanner.h"

#include <algorithm>

#include "symbols/ScanDeclarations.h"

namespace veltrane::symbols {

namespace {

// Deeper than any source nests its types and routines; beyond it bodies are skipped flat, so
// that no input can exhaust the stack.
constexpr int kMaxNesting = 200;

}  // namespace

DeclarationScanner::DeclarationScanner(std::string_view text, std::string_view path,
                                       IncludeResolver* includes, FileSymbols& out)
    : stream_(text, path, includes, out.files), writer_(out), out_(out) {}

// The last part is closed before the module around it, and the writer finishes only once no symbol
// will change.
void DeclarationScanner::Run() {
  ModuleHeader();
  UnitLevel();
  EndPart();
  if (module_ >= 0) Close(module_);
  writer_.Finish();
}

// Depth 200 is still read in full; 201 is too deep.
bool DeclarationScanner::TooDeep() const {
  return stream_.Depth() > kMaxNesting;
}

std::int32_t DeclarationScanner::AddSymbol(SymbolKind kind, const Token& name, std::uint32_t inPool,
                                           std::int32_t parent) {
  const std::int32_t index = writer_.Add(kind, name, stream_.TextOf(name), inPool);
  Symbol& symbol = writer_[index];
  symbol.parent = parent;
  symbol.section = section_;
  // Generic parameters directly under a class-like type are not its members, so they get no
  // visibility.
  const bool member = parent >= 0 && IsClassLike(writer_[parent].kind) &&
                      kind != SymbolKind::kParameter && kind != SymbolKind::kGenericParameter;
  symbol.visibility = member ? visibility_ : Visibility::kNone;
  return index;
}

void DeclarationScanner::Close(std::int32_t symbol) {
  Symbol& s = writer_[symbol];
  // The end is an offset in the symbol's own file and never moves back: closing at 40 and then at
  // 35 leaves 40.
  s.end = std::max(s.end, stream_.LastEnd(s.file));
}

void DeclarationScanner::Close(std::int32_t first, std::int32_t last) {
  for (std::int32_t k = first; k <= last; ++k) Close(k);
}

void DeclarationScanner::SetHeading(std::int32_t first, std::int32_t last, TextRef heading) {
  for (std::int32_t k = first; k <= last; ++k) writer_[k].heading = heading;
}

void DeclarationScanner::SetType(std::int32_t first, std::int32_t last, TextRef type) {
  for (std::int32_t k = first; k <= last; ++k) writer_[k].type = type;
}

void DeclarationScanner::StartAt(std::int32_t symbol, const Token& token) {
  Symbol& s = writer_[symbol];
  // Offsets of different files cannot be compared, so a word from another file leaves the start
  // alone.
  if (token.file == s.file && token.offset < s.start) s.start = token.offset;
}

void DeclarationScanner::MarkIncomplete(std::int32_t symbol) {
  // A declaration that a branch's end cut short is complete in its branch.
  if (!stream_.Unwinding()) writer_[symbol].flags |= kIncomplete;
}

FileSymbols ScanDeclarations(std::string_view text, std::string_view path,
                             IncludeResolver* includes) {
  FileSymbols out;
  // A guess of one symbol per 64 bytes: 6400 bytes reserve room for 100.
  out.symbols.reserve(text.size() / 64);
  // Capacity, not memory: pages that are never written cost nothing.
  out.pool.reserve(text.size() / 2);
  DeclarationScanner(text, path, includes, out).Run();
  return out;
}

}  // namespace veltrane::symbols
