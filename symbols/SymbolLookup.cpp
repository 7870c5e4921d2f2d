/*
 * Builds index arrays over one const FileSymbols and answers name, scope and position queries from
 * them with indices into its symbols. The constructor does all the sorting, and the queries
 * afterwards only read. A name is found by its hash and then confirmed by its text, a scope's
 * members by a range taken from prefix sums, a position by a 64-bit key of file and offset. The
 * constructor relies on valid parents, file numbers and pool ranges, so declarations have to pass
 * WellFormed before a lookup is built over them.
 */
#include "symbols/SymbolLookup.h"

#include <algorithm>

#include "platform/AsciiText.h"

namespace veltrane::symbols {

namespace {

// The file takes the high half, so keys sort by file first and by offset within it: file 1, offset
// 5 gives 4294967301, above every offset of file 0.
std::uint64_t Key(std::uint16_t file, std::uint32_t offset) {
  return (static_cast<std::uint64_t>(file) << 32) | offset;
}

// Enumerators belong to the scope around their enumeration (or around the variable or type an
// anonymous one is written in); every other name to its parent.
std::int32_t ScopeFor(const FileSymbols& file, std::size_t index) {
  const Symbol& symbol = file.symbols[index];
  std::int32_t p = symbol.parent;
  // For TColor = (red) in a unit, red climbs past TColor and gets the unit's index. With no
  // module, routine or class-like type above it, the result is -1.
  if (symbol.kind != SymbolKind::kEnumMember) return p;
  while (p >= 0) {
    const SymbolKind kind = file.symbols[p].kind;
    if (IsModule(kind) || IsRoutine(kind) || (IsClassLike(kind))) break;
    p = file.symbols[p].parent;
  }
  return p;
}

}  // namespace

std::string FoldName(std::string_view name) {
  return LowerAsciiText(name);
}

namespace {

std::uint32_t HashFolded(std::string_view folded) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (const char c : folded) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

// Has to equal HashFolded of the folded name, since byHash_ is filled with this one and searched
// with the other. Change both together.
std::uint32_t HashName(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (const char c : name) h = (h ^ static_cast<unsigned char>(LowerAscii(c))) * 16777619u;
  return h;
}

}  // namespace

SymbolLookup::SymbolLookup(std::shared_ptr<const FileSymbols> file) : file_(std::move(file)) {
  const auto& symbols = file_->symbols;
  const std::size_t n = symbols.size();
  scopeOf_.resize(n);
  scopeStart_.assign(n + 3, 0);
  byHash_.reserve(n);
  names_.resize(n);
  starts_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Symbol& s = symbols[i];
    const auto index = static_cast<std::uint32_t>(i);
    if (module_ < 0 && IsModule(s.kind)) module_ = static_cast<std::int32_t>(i);
    byHash_.emplace_back(HashName(file_->Name(s)), index);
    scopeOf_[i] = ScopeFor(*file_, i);
    // Scope s is counted two slots up, so that after the prefix sums its members begin at
    // scopeStart_[s+1], and -1 fits in at slot 0. Scopes -1, 0, 0 give counts 0 1 2 0 0 0 and sums
    // 0 1 3 3 3 3: one member for -1, two for 0.
    ++scopeStart_[static_cast<std::size_t>(scopeOf_[i] + 2)];
    names_[i] = index;
    starts_[i] = index;
  }
  for (std::size_t k = 1; k < scopeStart_.size(); ++k) scopeStart_[k] += scopeStart_[k - 1];
  scopeMembers_.resize(n);
  // The write cursors are a copy because InScope needs scopeStart_ intact. Filling in index order
  // keeps a scope's members in symbol order.
  std::vector<std::uint32_t> fill(scopeStart_.begin(), scopeStart_.end());
  for (std::size_t i = 0; i < n; ++i) {
    scopeMembers_[fill[static_cast<std::size_t>(scopeOf_[i] + 1)]++] =
        static_cast<std::uint32_t>(i);
  }
  std::sort(byHash_.begin(), byHash_.end());
  std::sort(names_.begin(), names_.end(), [&](std::uint32_t a, std::uint32_t b) {
    return std::make_pair(Key(symbols[a].file, symbols[a].nameOffset), a) <
           std::make_pair(Key(symbols[b].file, symbols[b].nameOffset), b);
  });
  // For equal starts the higher index sorts last. A child comes after its parent in symbols, so
  // LastStartingAt lands on the inner of the two and Innermost can climb from there.
  std::sort(starts_.begin(), starts_.end(), [&](std::uint32_t a, std::uint32_t b) {
    return std::make_pair(Key(symbols[a].file, symbols[a].start), a) <
           std::make_pair(Key(symbols[b].file, symbols[b].start), b);
  });
  for (const SourceFile& f : file_->files) {
    if (!f.mode.empty()) {
      mode_ = LowerAsciiText(f.mode);
      break;
    }
  }
}

bool SymbolLookup::WellFormed(const FileSymbols& file) {
  const auto inPool = [&](TextRef ref) {
    // Widened before adding: in 32 bits, offset 4294967295 plus length 1 would wrap to 0 and pass.
    return static_cast<std::size_t>(ref.offset) + ref.length <= file.pool.size();
  };
  if (file.files.empty()) return false;
  for (std::size_t i = 0; i < file.symbols.size(); ++i) {
    const Symbol& s = file.symbols[i];
    // A parent below the child's own index also rules out cycles, so the climbs in ScopeFor and
    // Innermost end.
    if (s.parent < -1 || s.parent >= static_cast<std::int32_t>(i)) return false;
    if (s.file >= file.files.size() || s.start > s.end) return false;
    if (!inPool(s.name) || !inPool(s.heading) || !inPool(s.type) || !inPool(s.qualifier))
      return false;
    if (static_cast<std::size_t>(s.firstAncestor) + s.ancestorCount > file.ancestors.size())
      return false;
  }
  for (const TextRef& ancestor : file.ancestors)
    if (!inPool(ancestor)) return false;
  for (const UsedUnit& used : file.uses)
    if (!inPool(used.name) || !inPool(used.inFile) || used.file >= file.files.size()) return false;
  return true;
}

// folded must be a FoldName result; with a capital A-Z left in it, nothing matches. Pairing the
// hash with index 0 finds the first entry of its run, and the text comparison drops other names
// that share the hash.
std::vector<std::uint32_t> SymbolLookup::Named(std::string_view folded) const {
  std::vector<std::uint32_t> found;
  const std::uint32_t hash = HashFolded(folded);
  auto it =
      std::lower_bound(byHash_.begin(), byHash_.end(), std::make_pair(hash, std::uint32_t{0}));
  for (; it != byHash_.end() && it->first == hash; ++it) {
    if (SameFolded(file_->Name(At(it->second)), folded)) found.push_back(it->second);
  }
  return found;
}

std::span<const std::uint32_t> SymbolLookup::InScope(std::int32_t scope) const {
  // scope may be -1, the lowest value allowed, which gives k = 0. A scope without members yields
  // an empty span. The span points into this lookup and must not outlive it.
  const auto k = static_cast<std::size_t>(scope + 1);
  if (k + 1 >= scopeStart_.size()) return {};
  return std::span<const std::uint32_t>(scopeMembers_)
      .subspan(scopeStart_[k], scopeStart_[k + 1] - scopeStart_[k]);
}

std::int32_t SymbolLookup::NameAt(std::uint16_t fileIndex, std::uint32_t offset) const {
  const auto key = Key(fileIndex, offset);
  const auto it = std::lower_bound(
      names_.begin(), names_.end(), key,
      [&](std::uint32_t i, std::uint64_t k) { return Key(At(i).file, At(i).nameOffset) < k; });
  if (it == names_.end() || Key(At(*it).file, At(*it).nameOffset) != key) return -1;
  return static_cast<std::int32_t>(*it);
}

// The last declaration whose range starts at or before offset in file fileIndex; -1 for none.
static std::int32_t LastStartingAt(const std::vector<std::uint32_t>& starts,
                                   const FileSymbols& file, std::uint16_t fileIndex,
                                   std::uint32_t offset) {
  const auto key = Key(fileIndex, offset);
  // The search finds the first start beyond offset, and the step back gives the last one at or
  // before it: with starts 10, 40 and 90, offset 50 gives 40. That entry may belong to a
  // lower-numbered file, hence the file check at the end.
  auto it =
      std::upper_bound(starts.begin(), starts.end(), key, [&](std::uint64_t k, std::uint32_t i) {
        return k < Key(file.symbols[i].file, file.symbols[i].start);
      });
  if (it == starts.begin()) return -1;
  --it;
  return file.symbols[*it].file == fileIndex ? static_cast<std::int32_t>(*it) : -1;
}

std::int32_t SymbolLookup::Innermost(std::uint16_t fileIndex, std::uint32_t offset) const {
  // Ranges nest, so the innermost one holding offset encloses the last one to start before it.
  for (std::int32_t p = LastStartingAt(starts_, *file_, fileIndex, offset); p >= 0;
       p = At(p).parent) {
    // With a class at 10..100 and its field at 20..30, offset 50 begins at the field, misses its
    // range and finds the class. A parent standing in another file is passed over, as its offsets
    // cannot be compared.
    const Symbol& s = At(p);
    if (s.file == fileIndex && s.start <= offset && offset < s.end) return p;
  }
  return -1;
}

Section SymbolLookup::SectionAt(std::uint16_t fileIndex, std::uint32_t offset) const {
  Section section = Section::kNone;
  std::int32_t p = Innermost(fileIndex, offset);
  if (p < 0 || IsModule(At(p).kind)) {
    // Between declarations: the section of the last one before offset.
    p = LastStartingAt(starts_, *file_, fileIndex, offset);
  }
  if (p >= 0) section = At(p).section;
  // Right after the implementation's uses clause the last declaration can still be one of the
  // interface. A uses entry at 250 therefore puts offset 300 in the implementation, whatever that
  // declaration says.
  for (const UsedUnit& used : file_->uses) {
    if (used.section == Section::kImplementation && used.file == fileIndex && used.offset < offset)
      section = Section::kImplementation;
  }
  if (section == Section::kNone && module_ >= 0 && At(module_).kind == SymbolKind::kUnit)
    section = Section::kInterface;
  return section;
}

}  // namespace veltrane::symbols
