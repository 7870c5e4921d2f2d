// Scans every Pascal source of the Free Pascal and Lazarus trees, following their includes, and
// checks what must hold for any input, and that every routine the outline parser finds is a
// declaration at its line.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "parser/OutlineImages.h"
#include "parser/ParserSettings.h"
#include "parser/UVeltraneParser.h"
#include "platform/SourceText.h"
#include "symbols/DiskIncludes.h"
#include "symbols/Lexer.h"
#include "symbols/ScanDeclarations.h"
#include "testing/FpcCorpus.h"

namespace veltrane::symbols {
namespace {

class AllOn final : public ParserSettings {
 public:
  bool IsOn(ParserOption) const override { return true; }
};

struct Scanned {
  std::string text;
  FileSymbols symbols;
  std::vector<std::string_view> texts;  // by file index; empty for an include not read
};

Scanned Scan(const std::string& path, DiskIncludes& includes) {
  Scanned scanned;
  Result<std::string> text = ReadSourceFile(path);
  if (!text) ADD_FAILURE() << text.error().message;
  scanned.text = std::move(text).value_or({});
  scanned.symbols = ScanDeclarations(scanned.text, path, &includes);
  for (const SourceFile& file : scanned.symbols.files) {
    if (scanned.texts.empty()) {
      scanned.texts.push_back(scanned.text);
    } else if (const auto text = includes.TextOf(file.path);
               text && file.status == IncludeStatus::kScanned) {
      scanned.texts.push_back(*text);
    } else {
      scanned.texts.emplace_back();
    }
  }
  return scanned;
}

// Where in parent's file the text of child's file begins: the include directive it came from.
std::int64_t SiteIn(const FileSymbols& file, std::uint32_t childFile, std::uint32_t parentFile,
                    std::uint32_t offset) {
  while (childFile != parentFile) {
    const SourceFile& source = file.files[childFile];
    if (source.includedFrom < 0) return -1;
    offset = source.includeOffset;
    childFile = static_cast<std::uint32_t>(source.includedFrom);
  }
  return offset;
}

// The first property that the scan breaks, or the empty text.
std::string CheckInvariants(const Scanned& scanned) {
  const FileSymbols& file = scanned.symbols;
  for (std::size_t k = 1; k < file.files.size(); ++k) {
    if (file.files[k].includedFrom < 0 || file.files[k].includedFrom >= static_cast<int>(k))
      return "include " + std::to_string(k) + " not included by an earlier file";
  }
  for (std::size_t k = 0; k < file.parts.size(); ++k) {
    const UnitPart& part = file.parts[k];
    const std::string where = "part " + std::string(PartName(part.kind)) + ": ";
    if (part.start >= part.end || part.end > scanned.texts[part.file].size())
      return where + "range outside its text";
    if (k > 0 && file.parts[k - 1].file == part.file && file.parts[k - 1].end > part.start)
      return where + "overlaps the part before it";
  }
  for (const UsesClause& clause : file.clauses) {
    for (std::uint32_t u = clause.firstUse; u < clause.firstUse + clause.useCount; ++u) {
      const UsedUnit& use = file.uses[u];
      if (use.file == clause.file && (use.offset < clause.start || use.offset >= clause.end))
        return "used unit " + std::string(file.Text(use.name)) + " outside its clause";
    }
  }
  for (std::size_t k = 0; k < file.symbols.size(); ++k) {
    const Symbol& s = file.symbols[k];
    const std::string_view name = file.Name(s);
    const std::string where = "symbol " + std::to_string(k) + " " + std::string(name) + ": ";
    if (name.empty()) return where + "empty name";
    if (s.file >= file.files.size()) return where + "no such file";
    const std::string_view text = scanned.texts[s.file];
    const LineTable& lines = file.files[s.file].lines;
    if (s.nameOffset + name.size() > text.size() || text.substr(s.nameOffset, name.size()) != name)
      return where + "name not at its offset";
    if (lines.Position(s.nameOffset).line != lines.Position(s.nameOffset + name.size() - 1).line)
      return where + "name spans lines";
    if (s.start > s.nameOffset || s.end < s.nameOffset + name.size() || s.end > text.size())
      return where + "range does not hold its name";
    if (file.Text(s.heading).find_first_of("\r\n") != std::string_view::npos)
      return where + "heading of more than one line";
    if (s.parent >= static_cast<std::int32_t>(k)) return where + "parent after it";
    if (s.parent < 0) continue;
    const Symbol& p = file.symbols[static_cast<std::size_t>(s.parent)];
    if (p.file == s.file) {
      if (s.start < p.start || s.end > p.end)
        return where + "range outside its parent " + std::string(file.Name(p));
    } else {
      const std::int64_t site = SiteIn(file, s.file, p.file, s.start);
      if (site < p.start || site > p.end)
        return where + "included outside its parent " + std::string(file.Name(p));
    }
  }
  return {};
}

// Offsets of comments, which a line-based outline cannot tell from code.
std::vector<std::pair<std::uint32_t, std::uint32_t>> CommentSpans(std::string_view text) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;
  Lexer lexer(text);
  for (Token t = lexer.Next(); t.kind != TokenKind::kEnd; t = lexer.Next()) {
    if (t.kind == TokenKind::kComment || t.kind == TokenKind::kDirective)
      spans.emplace_back(t.offset, t.End());
  }
  return spans;
}

bool InSpans(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& spans,
             std::uint32_t offset) {
  auto it = std::upper_bound(spans.begin(), spans.end(), std::make_pair(offset, UINT32_MAX));
  return it != spans.begin() && offset < std::prev(it)->second;
}

// The first routine line of the outline that is no routine declaration's line, unless it is one
// of these, which only a line-based reading takes for a routine:
// - a line in a comment ({ ... procedure Old; ... });
// - a line after the unit's final "end.";
// - a heading without a name: a procedural type or an anonymous method written on a line of its
//   own ("TCallback =" and then "procedure(Sender: TObject);").
std::string CheckOutlineRoutines(const Scanned& scanned, const ParserSettings& settings) {
  const LineList lines = SplitLines(scanned.text);
  OutlineTree tree;
  ParseLines(lines, nullptr, tree, settings);
  std::vector<std::int32_t> routineLines;
  auto walk = [&](auto&& self, const OutlineNode* node) -> void {
    switch (node->ImageIndex()) {
      case kImageProcedure:
      case kImageFunction:
      case kImageClassProcedure:
      case kImageClassFunction:
      case kImageConstructor:
      case kImageDestructor:
        routineLines.push_back(node->Data());
        break;
      default:
        break;
    }
    for (int k = 0; k < node->Count(); ++k) self(self, node->Item(k));
  };
  // Below the five entries: "4. Procedures" itself has a routine's image.
  for (int k = 0; k < tree.RootCount(); ++k) {
    for (int c = 0; c < tree.Root(k)->Count(); ++c) walk(walk, tree.Root(k)->Item(c));
  }

  const FileSymbols& file = scanned.symbols;
  const LineTable& table = file.files[0].lines;
  std::vector<bool> declared(table.LineCount() + 1);
  std::uint32_t moduleEnd = UINT32_MAX;
  for (const Symbol& s : file.symbols) {
    if (s.file != 0) continue;
    if (IsRoutine(s.kind)) declared[table.Position(s.start).line] = true;
    if (IsModule(s.kind)) moduleEnd = s.end;
  }
  const auto comments = CommentSpans(scanned.text);
  for (const std::int32_t line : routineLines) {
    if (line < 0 || static_cast<std::size_t>(line) >= table.LineCount() || declared[line]) continue;
    const std::uint32_t start = table.LineStart(static_cast<std::uint32_t>(line));
    std::uint32_t first = start;
    while (first < scanned.text.size() &&
           (scanned.text[first] == ' ' || scanned.text[first] == '\t'))
      ++first;
    if (InSpans(comments, first) || first >= moduleEnd) continue;
    // The word after the kind word (and "class"), when the line has one.
    Lexer lexer(std::string_view(scanned.text).substr(first));
    Token word = lexer.Next();
    if (word.Is(Word::kClass)) word = lexer.Next();
    const Token next = lexer.Next();
    if (!(next.kind == TokenKind::kIdentifier && !HasProperty(next.word(), kNeverName))) continue;
    return "line " + std::to_string(line + 1) + ": " +
           std::string(LineText(scanned.text, table, static_cast<std::uint32_t>(line)));
  }
  return {};
}

void CheckTree(const char* root, std::size_t atLeast) {
  const std::vector<std::string> files = corpus::PascalFiles(root);
  ASSERT_GT(files.size(), atLeast) << "Pascal sources missing under " << root;
  const AllOn allOn;
  std::size_t failures = 0;
  std::size_t symbols = 0;
  for (const std::string& path : files) {
    DiskIncludes includes;
    const Scanned scanned = Scan(path, includes);
    symbols += scanned.symbols.symbols.size();
    for (const std::string& fault :
         {CheckInvariants(scanned), CheckOutlineRoutines(scanned, allOn)}) {
      if (!fault.empty() && ++failures <= 30) ADD_FAILURE() << path << ": " << fault;
    }
  }
  EXPECT_EQ(failures, 0u);
  EXPECT_GT(symbols, files.size() * 10);
}

TEST(SymbolsCorpus, everyFreePascalSource_scansWithItsInvariants) {
  CheckTree(corpus::kRoot, 5000);
}

TEST(SymbolsCorpus, everyLazarusSource_scansWithItsInvariants) {
  CheckTree(corpus::kLazarusRoot, 3000);
}

}  // namespace
}  // namespace veltrane::symbols
