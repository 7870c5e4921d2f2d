#pragma once
// A file's declarations as text, one line each, for tests to compare whole:
//   KIND FULLNAME[ : TYPE][ <- ANCESTORS][ [VISIBILITY]][ (section)][ declaration][ incomplete]
// with "class " before the kind of class members, and the section only for what the unit itself
// declares in its implementation.

#include <string>
#include <string_view>

#include "symbols/ScanDeclarations.h"
#include "symbols/SymbolText.h"

namespace veltrane::symbols::testing {

inline std::string Describe(const FileSymbols& file) {
  std::string text;
  for (std::size_t k = 0; k < file.symbols.size(); ++k) {
    const Symbol& s = file.symbols[k];
    if (s.Has(kClassMember)) text += "class ";
    text += KindName(s.kind);
    text += ' ';
    text += FullNameOf(file, k);
    if (!s.type.empty()) text += " : " + std::string(file.Text(s.type));
    for (std::uint16_t a = 0; a < s.ancestorCount; ++a)
      text +=
          (a == 0 ? " <- " : ", ") + std::string(file.Text(file.ancestors[s.firstAncestor + a]));
    if (s.visibility != Visibility::kNone)
      text += " [" + std::string(VisibilityName(s.visibility)) + "]";
    const bool unitLevel = s.parent < 0 || IsModule(file.symbols[s.parent].kind);
    if (unitLevel && s.section == Section::kImplementation) text += " (implementation)";
    if (s.Has(kDeclarationOnly)) text += " declaration";
    if (s.Has(kIncomplete)) text += " incomplete";
    text += '\n';
  }
  return text;
}

inline std::string Describe(std::string_view source) {
  return Describe(ScanDeclarations(source, "test.pas"));
}

}  // namespace veltrane::symbols::testing
