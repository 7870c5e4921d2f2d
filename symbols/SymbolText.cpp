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

std::string KindText(const Symbol& symbol) {
  std::string text = symbol.Has(kClassMember) && IsRoutine(symbol.kind) ? "class " : "";
  text += KindName(symbol.kind);
  return text;
}

void AppendSymbolLines(const FileSymbols& file, std::string& out) {
  for (std::size_t k = 0; k < file.symbols.size(); ++k) {
    const Symbol& symbol = file.symbols[k];
    const SourceFile& source = file.files[symbol.file];
    const TextPosition at = source.lines.Position(symbol.nameOffset);
    AppendEscapedText(source.path, out);
    out += ':';
    out += std::to_string(at.line + 1);
    out += ':';
    out += std::to_string(at.column + 1);
    out += '\t';
    out += KindText(symbol);
    out += '\t';
    AppendEscapedText(ContainerOf(file, k), out);
    out += '\t';
    AppendEscapedText(file.Name(symbol), out);
    out += '\t';
    AppendEscapedText(file.Text(symbol.heading), out);
    out += '\n';
  }
}

}  // namespace veltrane::symbols
