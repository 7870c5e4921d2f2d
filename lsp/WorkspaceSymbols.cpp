/*
 * Turns declaration hits into the JSON array that answers a symbol search. The distinct files
 * among the hits are loaded in parallel first; then the hits are written in their given order on
 * the calling thread, with byte columns converted to UTF-16 ranges from the loaded text.
 */
#include "lsp/WorkspaceSymbols.h"

#include <unordered_map>

#include "lsp/FileUri.h"
#include "lsp/JsonText.h"
#include "lsp/SymbolKinds.h"
#include "lsp/TextPositions.h"
#include "platform/Parallel.h"

namespace veltrane::lsp {

namespace {

// text stays null when the file could not be read or a cancel came before its turn.
struct FileText {
  std::shared_ptr<const std::string> text;
  symbols::LineTable lines;
};

}  // namespace

// In the line "é := Foo" the name Foo stands at byte column 6, but é takes two bytes and one
// UTF-16 unit, so the range is 5 to 8. A column past the end of the line is clipped to its end.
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
  AppendRange(range.line, range.start, range.line, range.end, out);
}

void AppendSymbolInformation(const std::vector<symbols::DeclarationHit>& hits, const TextOf& textOf,
                             const Cancellation& cancel, std::string& out) {
  // Reading the files is most of the work: each is read once, on all cores.
  std::unordered_map<std::string_view, std::size_t> fileIndex;
  // Points into hits, as the map's keys do, so hits must not change during the call. Hits in files
  // A, B, A give the paths A, B with indices 0 and 1.
  std::vector<const std::string*> paths;
  for (const symbols::DeclarationHit& hit : hits) {
    if (fileIndex.try_emplace(hit.file, paths.size()).second) paths.push_back(&hit.file);
  }
  std::vector<FileText> texts(paths.size());
  // The vector has its full size beforehand and each task writes just its own slot, so no lock is
  // needed.
  ParallelFor(paths.size(), CoreCount(), [&](std::size_t k) {
    if (cancel.Cancelled()) return;
    texts[k].text = textOf(*paths[k]);
    if (texts[k].text) texts[k].lines = symbols::LineTable(*texts[k].text);
  });
  out += '[';
  bool first = true;
  for (const symbols::DeclarationHit& hit : hits) {
    // Leaving the loop here still reaches the closing bracket, so a cancelled answer is a shorter
    // but complete array.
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
