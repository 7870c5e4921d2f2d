/*
 * Turns declarations into dotted container paths and tab-separated lines. A path comes from
 * climbing the parents up to the module, with the outermost declaration's qualifier put in front.
 * ContainerOf does this afresh for one symbol; in Containers, Of and FullName call each other up
 * the parents and keep each result, which AppendSymbolLines uses to print a whole file.
 */
#include "symbols/SymbolText.h"

#include <vector>

#include "platform/AsciiText.h"

namespace veltrane::symbols {

namespace {

// "TList<T>.TEnum" as "TList.TEnum": the names without the type arguments written after them.
std::string WithoutTypeArguments(std::string_view text) {
  std::string name;
  int depth = 0;
  for (const char c : text) {
    // Opening brackets count before the append and closing ones after it, so both vanish with what
    // they enclose: "TMap<K, TList<V>>.Add" gives "TMap.Add". A ">" without its "<" is kept and
    // leaves the depth at 0.
    if (c == '<') ++depth;
    if (depth == 0 && c != ' ') name += c;
    if (c == '>' && depth > 0) --depth;
  }
  return name;
}

}  // namespace

std::string ContainerOf(const FileSymbols& file, std::size_t index) {
  std::vector<std::size_t> chain;
  const Symbol* symbol = &file.symbols[index];
  std::string_view qualifier = file.Text(symbol->qualifier);
  for (std::int32_t p = symbol->parent; p >= 0 && !IsModule(file.symbols[p].kind);
       p = file.symbols[p].parent) {
    chain.push_back(static_cast<std::size_t>(p));
    // Overwritten at each level, so the outermost container's qualifier remains. For a parameter
    // of the body TFoo.Bar, chain holds Bar and the qualifier is "TFoo".
    qualifier = file.Text(file.symbols[p].qualifier);
  }
  std::string path = WithoutTypeArguments(qualifier);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '.';
    path += file.Name(file.symbols[*it]);
  }
  return path;
}

std::string FullNameOf(const FileSymbols& file, std::size_t index) {
  std::string name = ContainerOf(file, index);
  if (!name.empty()) name += '.';
  name += file.Name(file.symbols[index]);
  return name;
}

Containers::Containers(const FileSymbols& file)
    : file_(file),
      containers_(file.symbols.size()),
      fullNames_(file.symbols.size()),
      known_(file.symbols.size()) {}

// The reference stays valid as long as this object: the vectors get their full size in the
// constructor and never grow.
const std::string& Containers::Of(std::size_t index) {
  if (known_[index] & 1) return containers_[index];
  known_[index] |= 1;
  const Symbol& s = file_.symbols[index];
  // A parent comes before its children, so the walk up ends.
  if (s.parent < 0 || IsModule(file_.symbols[s.parent].kind) ||
      static_cast<std::size_t>(s.parent) >= index) {
    containers_[index] = WithoutTypeArguments(file_.Text(s.qualifier));
  } else {
    containers_[index] = FullName(static_cast<std::size_t>(s.parent));
  }
  return containers_[index];
}

const std::string& Containers::FullName(std::size_t index) {
  if (known_[index] & 2) return fullNames_[index];
  // Copied, because appending to the reference itself would alter the stored container.
  std::string name = Of(index);
  if (!name.empty()) name += '.';
  name += file_.Name(file_.symbols[index]);
  fullNames_[index] = std::move(name);
  known_[index] |= 2;
  return fullNames_[index];
}

std::string KindText(const Symbol& symbol) {
  // Only routines get the prefix; other class members show their kind alone.
  std::string text = symbol.Has(kClassMember) && IsRoutine(symbol.kind) ? "class " : "";
  text += KindName(symbol.kind);
  return text;
}

void AppendSymbolLines(const FileSymbols& file, std::string& out) {
  Containers containers(file);
  for (std::size_t k = 0; k < file.symbols.size(); ++k) {
    const Symbol& symbol = file.symbols[k];
    const SourceFile& source = file.files[symbol.file];
    // nameOffset counts within the symbol's own file, so that file's line table has to be used.
    // Position counts from 0, the output from 1.
    const TextPosition at = source.lines.Position(symbol.nameOffset);
    AppendEscapedText(source.path, out);
    out += ':';
    out += std::to_string(at.line + 1);
    out += ':';
    out += std::to_string(at.column + 1);
    out += '\t';
    out += KindText(symbol);
    out += '\t';
    AppendEscapedText(containers.Of(k), out);
    out += '\t';
    AppendEscapedText(file.Name(symbol), out);
    out += '\t';
    AppendEscapedText(file.Text(symbol.heading), out);
    out += '\n';
  }
}

}  // namespace veltrane::symbols
