#include "lsp/WorkspaceSymbols.h"

#include <unordered_map>

#include "lsp/FileUri.h"
#include "lsp/JsonText.h"
#include "lsp/TextPositions.h"
#include "platform/Parallel.h"

namespace veltrane::lsp {

namespace {

// The protocol's SymbolKind values.
enum : int {
  kModule = 2,
  kClass = 5,
  kMethod = 6,
  kProperty = 7,
  kField = 8,
  kConstructor = 9,
  kEnum = 10,
  kInterface = 11,
  kFunction = 12,
  kVariable = 13,
  kConstant = 14,
  kEnumMember = 22,
  kStruct = 23,
  kOperator = 25,
  kTypeParameter = 26,
};

struct FileText {
  std::shared_ptr<const std::string> text;
  symbols::LineTable lines;
};

}  // namespace

int ProtocolKindOf(symbols::SymbolKind kind, bool member) {
  using symbols::SymbolKind;
  switch (kind) {
    case SymbolKind::kUnit:
    case SymbolKind::kProgram:
    case SymbolKind::kLibrary:
    case SymbolKind::kPackage:
      return kModule;
    case SymbolKind::kClass:
    case SymbolKind::kObject:
    case SymbolKind::kHelper:
      return kClass;
    case SymbolKind::kRecord:
      return kStruct;
    case SymbolKind::kInterface:
      return kInterface;
    case SymbolKind::kEnum:
      return kEnum;
    case SymbolKind::kEnumMember:
      return kEnumMember;
    case SymbolKind::kConst:
    case SymbolKind::kResourceString:
      return kConstant;
    case SymbolKind::kVar:
    case SymbolKind::kThreadVar:
    case SymbolKind::kParameter:
      return kVariable;
    case SymbolKind::kField:
      return kField;
    case SymbolKind::kProperty:
      return kProperty;
    case SymbolKind::kConstructor:
      return kConstructor;
    case SymbolKind::kDestructor:
      return kMethod;
    case SymbolKind::kOperator:
      return kOperator;
    case SymbolKind::kProcedure:
    case SymbolKind::kFunction:
      return member ? kMethod : kFunction;
    // The protocol has no kind for an alias, a pointer, a set or a procedural type; like other
    // servers, they show as type parameters.
    case SymbolKind::kSet:
    case SymbolKind::kPointer:
    case SymbolKind::kProcedural:
    case SymbolKind::kType:
    case SymbolKind::kGenericParameter:
    case SymbolKind::kCount:
      break;
  }
  return kTypeParameter;
}

NameRange RangeOfName(std::string_view text, const symbols::LineTable& lines, std::uint32_t line,
                      std::uint32_t column, std::string_view name) {
  if (line >= lines.LineCount()) {
    const auto length = static_cast<std::uint32_t>(Utf16Length(name));
    return {line, column, column + length};
  }
  const std::string_view lineText = symbols::LineText(text, lines, line);
  const std::string_view before =
      lineText.substr(0, std::min<std::size_t>(column, lineText.size()));
  const auto start = static_cast<std::uint32_t>(Utf16Length(before));
  return {line, start, start + static_cast<std::uint32_t>(Utf16Length(name))};
}

void AppendNameRange(const NameRange& range, std::string& out) {
  const std::string line = std::to_string(range.line);
  out.append(R"({"start":{"line":)").append(line);
  out.append(R"(,"character":)").append(std::to_string(range.start));
  out.append(R"(},"end":{"line":)").append(line);
  out.append(R"(,"character":)").append(std::to_string(range.end)).append("}}");
}

void AppendSymbolInformation(const std::vector<symbols::DeclarationHit>& hits, const TextOf& textOf,
                             const Cancellation& cancel, std::string& out) {
  // Reading the files is most of the work: each is read once, on all cores.
  std::unordered_map<std::string_view, std::size_t> fileIndex;
  std::vector<const std::string*> paths;
  for (const symbols::DeclarationHit& hit : hits) {
    if (fileIndex.try_emplace(hit.file, paths.size()).second) paths.push_back(&hit.file);
  }
  std::vector<FileText> texts(paths.size());
  ParallelFor(paths.size(), CoreCount(), [&](std::size_t k) {
    if (cancel.Cancelled()) return;
    texts[k].text = textOf(*paths[k]);
    if (texts[k].text) texts[k].lines = symbols::LineTable(*texts[k].text);
  });
  out += '[';
  bool first = true;
  for (const symbols::DeclarationHit& hit : hits) {
    if (cancel.Cancelled()) break;
    const FileText& file = texts[fileIndex.at(hit.file)];
    const NameRange range = RangeOfName(
        file.text ? std::string_view(*file.text) : std::string_view(), file.lines,
        static_cast<std::uint32_t>(hit.line), static_cast<std::uint32_t>(hit.column), hit.name);
    if (!first) out += ',';
    first = false;
    out.append(R"({"name":)");
    AppendJsonString(hit.name, out);
    out.append(R"(,"kind":)");
    out.append(std::to_string(ProtocolKindOf(hit.kind, !hit.container.empty())));
    if (!hit.container.empty()) {
      out.append(R"(,"containerName":)");
      AppendJsonString(hit.container, out);
    }
    out.append(R"(,"location":{"uri":)");
    AppendJsonString(PathToFileUri(hit.file), out);
    out.append(R"(,"range":)");
    AppendNameRange(range, out);
    out.append("}}");
  }
  out += ']';
}

}  // namespace veltrane::lsp
