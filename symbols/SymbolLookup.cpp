#include "symbols/SymbolLookup.h"

#include <algorithm>

#include "platform/AsciiText.h"

namespace veltrane::symbols {

namespace {

std::uint64_t Key(std::uint16_t file, std::uint32_t offset) {
  return (static_cast<std::uint64_t>(file) << 32) | offset;
}

// Enumerators belong to the scope around their enumeration (or around the variable or type an
// anonymous one is written in); every other name to its parent.
std::int32_t ScopeFor(const FileSymbols& file, std::size_t index) {
  const Symbol& symbol = file.symbols[index];
  std::int32_t p = symbol.parent;
  if (symbol.kind != SymbolKind::kEnumMember) return p;
  while (p >= 0) {
    const SymbolKind kind = file.symbols[p].kind;
    if (IsModule(kind) || IsRoutine(kind) || (IsClassLike(kind))) break;
    p = file.symbols[p].parent;
  }
  return p;
}

const std::vector<std::uint32_t> kNone;

}  // namespace

std::string FoldName(std::string_view name) { return LowerAsciiText(name); }

SymbolLookup::SymbolLookup(std::shared_ptr<const FileSymbols> file) : file_(std::move(file)) {
  const auto& symbols = file_->symbols;
  const std::size_t n = symbols.size();
  scopeOf_.resize(n);
  scopeStart_.assign(n + 3, 0);
  names_.reserve(n);
  starts_.reserve(n);
  std::string folded;
  for (std::size_t i = 0; i < n; ++i) {
    const Symbol& s = symbols[i];
    if (module_ < 0 && IsModule(s.kind)) module_ = static_cast<std::int32_t>(i);
    byName_[std::string(LowerInto(file_->Name(s), folded))].push_back(
        static_cast<std::uint32_t>(i));
    scopeOf_[i] = ScopeFor(*file_, i);
    ++scopeStart_[static_cast<std::size_t>(scopeOf_[i] + 2)];
    names_.emplace_back(Key(s.file, s.nameOffset), static_cast<std::uint32_t>(i));
    starts_.emplace_back(Key(s.file, s.start), static_cast<std::uint32_t>(i));
  }
  for (std::size_t k = 1; k < scopeStart_.size(); ++k) scopeStart_[k] += scopeStart_[k - 1];
  scopeMembers_.resize(n);
  std::vector<std::uint32_t> fill(scopeStart_.begin(), scopeStart_.end());
  for (std::size_t i = 0; i < n; ++i) {
    scopeMembers_[fill[static_cast<std::size_t>(scopeOf_[i] + 1)]++] = static_cast<std::uint32_t>(i);
  }
  std::sort(names_.begin(), names_.end());
  std::stable_sort(starts_.begin(), starts_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const SourceFile& f : file_->files) {
    if (!f.mode.empty()) {
      mode_ = LowerAsciiText(f.mode);
      break;
    }
  }
}

const std::vector<std::uint32_t>& SymbolLookup::Named(std::string_view folded) const {
  const auto it = byName_.find(std::string(folded));
  return it == byName_.end() ? kNone : it->second;
}

std::span<const std::uint32_t> SymbolLookup::InScope(std::int32_t scope) const {
  const auto k = static_cast<std::size_t>(scope + 1);
  if (k + 1 >= scopeStart_.size()) return {};
  return std::span<const std::uint32_t>(scopeMembers_).subspan(scopeStart_[k],
                                                                 scopeStart_[k + 1] - scopeStart_[k]);
}

std::int32_t SymbolLookup::NameAt(std::uint16_t fileIndex, std::uint32_t offset) const {
  const auto key = Key(fileIndex, offset);
  const auto it = std::lower_bound(names_.begin(), names_.end(),
                                   std::make_pair(key, std::uint32_t{0}));
  if (it == names_.end() || it->first != key) return -1;
  return static_cast<std::int32_t>(it->second);
}

std::int32_t SymbolLookup::Innermost(std::uint16_t fileIndex, std::uint32_t offset) const {
  // Ranges nest, so the innermost one holding offset encloses the last one to start before it.
  const auto key = Key(fileIndex, offset);
  auto it = std::upper_bound(starts_.begin(), starts_.end(), key,
                             [](std::uint64_t k, const auto& e) { return k < e.first; });
  if (it == starts_.begin()) return -1;
  --it;
  if ((it->first >> 32) != fileIndex) return -1;
  for (std::int32_t p = static_cast<std::int32_t>(it->second); p >= 0; p = At(p).parent) {
    const Symbol& s = At(p);
    if (s.file == fileIndex && s.start <= offset && offset < s.end) return p;
  }
  return -1;
}

Section SymbolLookup::SectionAt(std::uint16_t fileIndex, std::uint32_t offset) const {
  Section section = Section::kNone;
  std::int32_t p = Innermost(fileIndex, offset);
  if (p < 0 || IsModule(At(p).kind)) {
    p = -1;
    // Between declarations: the section of the last one before offset.
    const auto key = Key(fileIndex, offset);
    auto it = std::upper_bound(starts_.begin(), starts_.end(), key,
                               [](std::uint64_t k, const auto& e) { return k < e.first; });
    if (it != starts_.begin()) p = static_cast<std::int32_t>((--it)->second);
  }
  if (p >= 0) section = At(p).section;
  for (const UsedUnit& used : file_->uses) {
    if (used.section == Section::kImplementation && used.file == fileIndex &&
        used.offset < offset)
      section = Section::kImplementation;
  }
  if (section == Section::kNone && module_ >= 0 && At(module_).kind == SymbolKind::kUnit)
    section = Section::kInterface;
  return section;
}

}  // namespace veltrane::symbols
