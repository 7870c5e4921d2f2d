#pragma once
// A file's declarations arranged for finding names: by folded name, by the scope each name is
// declared in, and by where a name stands in the text. Built once a file and kept by the
// resolver while the file's declarations stay the same.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AsciiText.h"
#include "symbols/Symbols.h"

namespace veltrane::symbols {

// A name as Pascal compares names: ASCII letters folded to lower case.
std::string FoldName(std::string_view name);

// Whether name is the same name as folded, a FoldName result, without folding a copy of it.
inline bool SameFolded(std::string_view name, std::string_view folded) {
  if (name.size() != folded.size()) return false;
  for (std::size_t k = 0; k < name.size(); ++k)
    if (LowerAscii(name[k]) != folded[k]) return false;
  return true;
}

class SymbolLookup {
 public:
  explicit SymbolLookup(std::shared_ptr<const FileSymbols> file);

  // Whether the declarations hold together: parents before children, texts inside the pool,
  // files that exist. A lookup over declarations that do not is never used.
  static bool WellFormed(const FileSymbols& file);

  const FileSymbols& File() const { return *file_; }
  const std::shared_ptr<const FileSymbols>& Shared() const { return file_; }
  const Symbol& At(std::size_t index) const { return file_->symbols[index]; }

  // The declarations of that folded name, in the order of the file's symbols.
  std::vector<std::uint32_t> Named(std::string_view folded) const;
  // The declarations whose name is declared in scope (a routine, a class-like type or the
  // module): its children, and the enumerators of enumerations declared there.
  std::span<const std::uint32_t> InScope(std::int32_t scope) const;
  // The scope a declaration's name belongs to (see InScope); -1 for the module itself.
  std::int32_t ScopeOf(std::size_t index) const { return scopeOf_[index]; }
  // The declaration whose name starts at offset in file fileIndex; -1 for none.
  std::int32_t NameAt(std::uint16_t fileIndex, std::uint32_t offset) const;
  // The innermost declaration whose range holds offset in file fileIndex; -1 for none.
  std::int32_t Innermost(std::uint16_t fileIndex, std::uint32_t offset) const;
  // The section of the module that offset lies in (kNone in a program).
  Section SectionAt(std::uint16_t fileIndex, std::uint32_t offset) const;
  // The module symbol (unit, program, library, package); -1 for a file without one.
  std::int32_t Module() const { return module_; }
  // The mode the compiler reads the file in, folded: its own directive, else its includes'.
  const std::string& Mode() const { return mode_; }

 private:
  std::shared_ptr<const FileSymbols> file_;
  // Kept small, as hundreds of files' lookups are kept: names by (hash of the folded name,
  // index), and indices sorted by where names and ranges start.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> byHash_;
  std::vector<std::int32_t> scopeOf_;
  std::vector<std::uint32_t> scopeStart_;  // members of scope s at scopeStart_[s+1]..[s+2]
  std::vector<std::uint32_t> scopeMembers_;
  std::vector<std::uint32_t> names_;
  std::vector<std::uint32_t> starts_;
  std::int32_t module_ = -1;
  std::string mode_;
};

}  // namespace veltrane::symbols
