#include "lsp/DeclarationSymbols.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

#include "lsp/JsonText.h"
#include "lsp/SymbolKinds.h"
#include "symbols/Lexer.h"

namespace veltrane::lsp {

using symbols::FileSymbols;
using symbols::Symbol;
using Kind = symbols::SymbolKind;

namespace {

// A stretch of the document's text.
struct Span {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
};

enum class What : std::uint8_t { kSymbol, kPart, kClause, kUsedUnit };

struct Node {
  Span range;
  Span name;
  std::int32_t parent = -1;
  std::uint32_t level = 0;
  std::uint32_t item = 0;  // into the file's symbols, parts, clauses or uses
  What what = What::kSymbol;
};

std::string_view UsesKeyword(symbols::UsesKind kind) {
  switch (kind) {
    case symbols::UsesKind::kRequires:
      return "requires";
    case symbols::UsesKind::kContains:
      return "contains";
    case symbols::UsesKind::kUses:
      break;
  }
  return "uses";
}

// The symbols of the tree and how they nest, parents before their children.
class Tree final {
 public:
  Tree(const FileSymbols& file, std::string_view text) : file_(file), text_(text) {
    includeSites_.resize(file.files.size());
    AddModule();
    AddParts();
    AddClauses();
    AddSymbols();
    CoverChildren();
    LinkChildren();
  }

  const std::vector<Node>& Nodes() const { return nodes_; }
  // The children of a node in the order of the text; of -1, the roots.
  std::pair<const std::int32_t*, const std::int32_t*> Children(std::int32_t node) const {
    const std::size_t k = static_cast<std::size_t>(node + 1);
    return {links_.data() + firstLink_[k], links_.data() + firstLink_[k + 1]};
  }

 private:
  std::int32_t Add(Node node) {
    node.level = node.parent < 0 ? 0 : nodes_[static_cast<std::size_t>(node.parent)].level + 1;
    nodes_.push_back(node);
    return static_cast<std::int32_t>(nodes_.size() - 1);
  }

  // Where a stretch of a file shows in the document: an include file's at the directive of the
  // document that brought it in.
  Span Place(std::uint16_t fileIndex, std::uint32_t start, std::uint32_t end) {
    const auto size = static_cast<std::uint32_t>(text_.size());
    if (fileIndex == 0) return {std::min(start, size), std::min(std::max(start, end), size)};
    if (fileIndex >= includeSites_.size()) return {};
    std::optional<Span>& site = includeSites_[fileIndex];
    if (!site) site = IncludeSite(fileIndex);
    return *site;
  }

  Span IncludeSite(std::uint16_t fileIndex) const {
    std::size_t k = fileIndex;
    // Files include only files after them, so the walk ends.
    while (k > 0 && file_.files[k].includedFrom > 0 &&
           static_cast<std::size_t>(file_.files[k].includedFrom) < k)
      k = static_cast<std::size_t>(file_.files[k].includedFrom);
    if (k == 0 || file_.files[k].includedFrom != 0) return {};
    const std::uint32_t at = file_.files[k].includeOffset;
    if (at >= text_.size()) return {};
    symbols::Lexer lexer(text_);
    lexer.Rewind(at);
    const symbols::Token directive = lexer.Next();
    if (directive.kind != symbols::TokenKind::kDirective || directive.offset != at) return {at, at};
    return {at, directive.End()};
  }

  // A span of text that starts at a keyword or a name of length bytes.
  Span Word(std::uint16_t fileIndex, std::uint32_t start, std::size_t length) {
    return Place(fileIndex, start, start + static_cast<std::uint32_t>(length));
  }

  void AddModule() {
    for (std::size_t k = 0; k < file_.symbols.size(); ++k) {
      const Symbol& s = file_.symbols[k];
      if (s.parent >= 0 || !symbols::IsModule(s.kind)) continue;
      moduleSymbol_ = static_cast<std::int32_t>(k);
      Node node;
      node.range = Place(s.file, s.start, s.end);
      node.name = Word(s.file, s.nameOffset, s.name.length);
      node.item = static_cast<std::uint32_t>(k);
      module_ = Add(node);
      return;
    }
  }

  void AddParts() {
    for (std::size_t k = 0; k < file_.parts.size(); ++k) {
      const symbols::UnitPart& part = file_.parts[k];
      Node node;
      node.what = What::kPart;
      node.item = static_cast<std::uint32_t>(k);
      node.range = Place(part.file, part.start, part.end);
      node.name = Word(part.file, part.start, symbols::PartName(part.kind).size());
      node.parent = module_;
      partStarts_.push_back({node.range.start, Add(node)});
    }
    std::stable_sort(partStarts_.begin(), partStarts_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }

  // What a declaration of the unit itself at offset belongs to: the part it lies in, else the
  // unit.
  std::int32_t ContainerAt(std::uint32_t offset) const {
    const auto after =
        std::upper_bound(partStarts_.begin(), partStarts_.end(), offset,
                         [](std::uint32_t at, const auto& part) { return at < part.first; });
    return after == partStarts_.begin() ? module_ : std::prev(after)->second;
  }

  void AddClauses() {
    for (std::size_t k = 0; k < file_.clauses.size(); ++k) {
      const symbols::UsesClause& clause = file_.clauses[k];
      Node node;
      node.what = What::kClause;
      node.item = static_cast<std::uint32_t>(k);
      node.range = Place(clause.file, clause.start, clause.end);
      node.name = Word(clause.file, clause.start, UsesKeyword(clause.kind).size());
      node.parent = ContainerAt(node.range.start);
      const std::int32_t clauseNode = Add(node);
      const std::size_t last =
          std::min<std::size_t>(file_.uses.size(), std::size_t{clause.firstUse} + clause.useCount);
      for (std::size_t u = clause.firstUse; u < last; ++u) {
        const symbols::UsedUnit& use = file_.uses[u];
        Node unit;
        unit.what = What::kUsedUnit;
        unit.item = static_cast<std::uint32_t>(u);
        unit.range = Word(use.file, use.offset, use.name.length);
        unit.name = unit.range;
        unit.parent = clauseNode;
        Add(unit);
      }
    }
  }

  bool LeftOut(const Symbol& s) const {
    if (s.kind == Kind::kParameter) return true;
    if (s.parent < 0 || s.parent == moduleSymbol_) return false;
    const auto p = static_cast<std::size_t>(s.parent);
    if (symbolNode_[p] < 0) return true;  // so is all that it holds
    // A routine's own declarations, but for its nested routines and type parameters.
    return symbols::IsRoutine(file_.symbols[p].kind) && !symbols::IsRoutine(s.kind) &&
           s.kind != Kind::kGenericParameter;
  }

  void AddSymbols() {
    symbolNode_.assign(file_.symbols.size(), -1);
    if (moduleSymbol_ >= 0) symbolNode_[static_cast<std::size_t>(moduleSymbol_)] = module_;
    for (std::size_t k = 0; k < file_.symbols.size(); ++k) {
      const Symbol& s = file_.symbols[k];
      // Parents come first; a symbol that breaks that is left out rather than misplaced.
      if (s.parent >= static_cast<std::int32_t>(k)) continue;
      if (static_cast<std::int32_t>(k) == moduleSymbol_ || LeftOut(s)) continue;
      Node node;
      node.item = static_cast<std::uint32_t>(k);
      node.range = Place(s.file, s.start, s.end);
      node.name = Word(s.file, s.nameOffset, s.name.length);
      node.parent = s.parent < 0 || s.parent == moduleSymbol_
                        ? ContainerAt(node.range.start)
                        : symbolNode_[static_cast<std::size_t>(s.parent)];
      symbolNode_[k] = Add(node);
    }
  }

  // The unit, its parts and its clauses reach as far as what they hold.
  void CoverChildren() {
    for (std::size_t k = nodes_.size(); k-- > 0;) {
      const Node& node = nodes_[k];
      if (node.parent < 0) continue;
      Node& parent = nodes_[static_cast<std::size_t>(node.parent)];
      if (parent.what == What::kSymbol && node.parent != module_) continue;
      parent.range.start = std::min(parent.range.start, node.range.start);
      parent.range.end = std::max(parent.range.end, node.range.end);
    }
  }

  void LinkChildren() {
    firstLink_.assign(nodes_.size() + 2, 0);
    for (const Node& node : nodes_) ++firstLink_[static_cast<std::size_t>(node.parent + 2)];
    for (std::size_t k = 1; k < firstLink_.size(); ++k) firstLink_[k] += firstLink_[k - 1];
    links_.resize(nodes_.size());
    std::vector<std::uint32_t> next(firstLink_.begin(), firstLink_.end() - 1);
    for (std::size_t k = 0; k < nodes_.size(); ++k)
      links_[next[static_cast<std::size_t>(nodes_[k].parent + 1)]++] = static_cast<std::int32_t>(k);
    // Uses clauses and parts were added before the declarations beside them.
    const auto byText = [this](std::int32_t a, std::int32_t b) {
      return nodes_[static_cast<std::size_t>(a)].range.start <
             nodes_[static_cast<std::size_t>(b)].range.start;
    };
    for (std::size_t k = 0; k + 1 < firstLink_.size(); ++k) {
      const auto first = links_.begin() + firstLink_[k];
      const auto last = links_.begin() + firstLink_[k + 1];
      if (!std::is_sorted(first, last, byText)) std::stable_sort(first, last, byText);
    }
  }

  const FileSymbols& file_;
  std::string_view text_;
  std::vector<Node> nodes_;
  std::vector<std::int32_t> symbolNode_;  // by symbol; -1 when left out
  std::vector<std::optional<Span>> includeSites_;
  std::vector<std::pair<std::uint32_t, std::int32_t>> partStarts_;  // sorted by offset
  std::vector<std::uint32_t> firstLink_;  // by node + 1 (0: the roots), into links_
  std::vector<std::int32_t> links_;
  std::int32_t moduleSymbol_ = -1;
  std::int32_t module_ = -1;
};

// Offsets of the document's text as the protocol's positions. Symbols come in the order of the
// text, their names mostly on the line where they start: each line is looked for from the line
// of the last start, and the columns on that line are counted on from the last offset counted.
class Positions final {
 public:
  Positions(const FileSymbols& file, std::string_view text, ColumnUnit unit)
      : text_(text), unit_(unit) {
    if (file.files.empty() || file.files.front().lines.LineCount() == 0) {
      own_ = symbols::LineTable(text);
      lines_ = &own_;
    } else {
      lines_ = &file.files.front().lines;
    }
  }

  // Writes ,"range":...,"selectionRange":... at at, which has room for kRangesBytes.
  static constexpr std::size_t kRangesBytes = 40 + 2 * kMaxRangeBytes;
  char* WriteRanges(char* at, Span range, Span name) {
    const Place start = Start(range.start);
    const Place nameStart = At(name.start);
    const Place nameEnd = At(name.end);
    const Place end = At(range.end);
    const auto put = [&at](std::string_view piece) {
      for (const char c : piece) *at++ = c;
    };
    put(",\"range\":");
    at = WriteRange(at, start.line, start.character, end.line, end.character);
    put(",\"selectionRange\":");
    return WriteRange(at, nameStart.line, nameStart.character, nameEnd.line, nameEnd.character);
  }

 private:
  struct Place {
    std::uint32_t line;
    std::uint32_t character;
  };

  std::uint32_t LineOf(std::uint32_t offset) const {
    const std::vector<std::uint32_t>& starts = lines_->Starts();
    const auto count = static_cast<std::uint32_t>(starts.size());
    // A few lines on from the last start, else a search.
    for (std::uint32_t line = line_; line < count && line < line_ + 4 && starts[line] <= offset;
         ++line) {
      if (line + 1 == count || offset < starts[line + 1]) return line;
    }
    const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
    return static_cast<std::uint32_t>(after - starts.begin() - 1);
  }

  // A symbol's start: its line is where the next offsets are looked for and counted on.
  Place Start(std::uint32_t offset) {
    offset = std::min(offset, static_cast<std::uint32_t>(text_.size()));
    const std::uint32_t line = LineOf(offset);
    if (line != line_ || offset < counted_) {
      line_ = line;
      counted_ = lines_->LineStart(line);
      units_ = 0;
    }
    return At(offset);
  }

  Place At(std::uint32_t offset) {
    offset = std::min(offset, static_cast<std::uint32_t>(text_.size()));
    const std::uint32_t line = LineOf(offset);
    const std::uint32_t lineStart = lines_->LineStart(line);
    if (unit_ == ColumnUnit::kUtf8) return {line, offset - lineStart};
    if (line != line_ || offset < counted_)
      return {line, symbols::Utf16Column(text_, lineStart, offset)};
    units_ += symbols::Utf16Column(text_, counted_, offset);
    counted_ = offset;
    return {line, units_};
  }

  std::string_view text_;
  ColumnUnit unit_;
  symbols::LineTable own_;
  const symbols::LineTable* lines_ = nullptr;
  std::uint32_t line_ = 0;     // of the last start
  std::uint32_t counted_ = 0;  // the offset on line_ up to which units_ counts
  std::uint32_t units_ = 0;
};

class Writer final {
 public:
  Writer(const FileSymbols& file, const Tree& tree, Positions& positions, std::string& out)
      : file_(file), tree_(tree), positions_(positions), out_(out) {}

  // Levels above lastLevel whole, lastLevel up to lastCount symbols, none below.
  void Write(std::size_t lastLevel, std::size_t lastCount) {
    struct Frame {
      const std::int32_t* next;
      const std::int32_t* end;
      bool any;  // a child was written
    };
    std::vector<Frame> frames;
    const auto [first, last] = tree_.Children(-1);
    frames.push_back({first, last, false});
    out_ += '[';
    while (!frames.empty()) {
      Frame& frame = frames.back();
      const Node* node = nullptr;
      while (frame.next != frame.end && !node) {
        const Node& candidate = tree_.Nodes()[static_cast<std::size_t>(*frame.next)];
        if (candidate.level > lastLevel || (candidate.level == lastLevel && lastCount == 0)) {
          frame.next = frame.end;  // the rest of the level is cut
          break;
        }
        if (candidate.level == lastLevel) --lastCount;
        node = &candidate;
      }
      if (!node) {
        // A node's children close with it; the roots close the answer.
        if (frames.size() > 1) out_.append(frame.any ? "]}" : "}");
        frames.pop_back();
        continue;
      }
      const std::int32_t index = *frame.next++;
      if (frame.any) {
        out_ += ',';
      } else if (frames.size() > 1) {
        out_.append(",\"children\":[");
      }
      frame.any = true;
      Open(*node);
      const auto [childFirst, childLast] = tree_.Children(index);
      frames.push_back({childFirst, childLast, false});
    }
    out_ += ']';
  }

 private:
  void Open(const Node& node) {
    out_.append("{\"name\":");
    const std::string_view name = Name(node);
    AppendJsonString(name.empty() ? std::string_view("?") : name, out_);
    if (const std::string_view detail = Detail(node); !detail.empty()) {
      out_.append(",\"detail\":");
      AppendJsonString(detail, out_);
    }
    // The rest in one piece: answers hold tens of thousands of symbols.
    char text[16 + Positions::kRangesBytes];
    char* at = text;
    for (const char c : std::string_view(",\"kind\":")) *at++ = c;
    at = std::to_chars(at, at + 4, Kind(node)).ptr;
    at = positions_.WriteRanges(at, node.range, node.name);
    out_.append(text, at);
  }

  int Kind(const Node& node) const {
    switch (node.what) {
      case What::kSymbol: {
        const Symbol& symbol = file_.symbols[node.item];
        return ProtocolKindOf(symbol.kind, IsMember(file_, symbol));
      }
      case What::kUsedUnit:
        return kSymbolModule;
      case What::kPart:
      case What::kClause:
        break;
    }
    return kSymbolNamespace;
  }

  std::string_view Name(const Node& node) {
    switch (node.what) {
      case What::kPart:
        return symbols::PartName(file_.parts[node.item].kind);
      case What::kClause:
        return UsesKeyword(file_.clauses[node.item].kind);
      case What::kUsedUnit:
        return file_.Text(file_.uses[node.item].name);
      case What::kSymbol:
        break;
    }
    const Symbol& s = file_.symbols[node.item];
    // A method's body names its class, as there is no class to hold it in the tree.
    if (s.qualifier.empty() || !symbols::IsRoutine(s.kind)) return file_.Name(s);
    scratch_.assign(file_.Text(s.qualifier)).append(".").append(file_.Name(s));
    return scratch_;
  }

  std::string_view Detail(const Node& node) {
    if (node.what == What::kUsedUnit) {
      const symbols::UsedUnit& use = file_.uses[node.item];
      if (use.inFile.empty()) return {};
      scratch_.assign("in '").append(file_.Text(use.inFile)).append("'");
      return scratch_;
    }
    if (node.what != What::kSymbol) return {};
    const Symbol& s = file_.symbols[node.item];
    if (symbols::IsModule(s.kind)) return symbols::KindName(s.kind);
    if (symbols::IsRoutine(s.kind)) return file_.Text(s.heading);
    if (symbols::IsClassLike(s.kind)) {
      scratch_.assign(symbols::KindName(s.kind));
      if (s.kind == Kind::kHelper && !s.type.empty())
        scratch_.append(" for ").append(file_.Text(s.type));
      for (std::uint32_t k = 0; k < s.ancestorCount; ++k) {
        const std::size_t a = std::size_t{s.firstAncestor} + k;
        if (a >= file_.ancestors.size()) break;
        scratch_.append(k == 0 ? "(" : ", ").append(file_.Text(file_.ancestors[a]));
        if (k + 1 == s.ancestorCount) scratch_ += ')';
      }
      return scratch_;
    }
    if (!s.type.empty()) return file_.Text(s.type);
    const std::string_view heading = file_.Text(s.heading);
    return heading == file_.Name(s) ? std::string_view() : heading;
  }

  const FileSymbols& file_;
  const Tree& tree_;
  Positions& positions_;
  std::string& out_;
  std::string scratch_;
};

// About what the JSON of a symbol takes besides its texts.
constexpr std::size_t kSymbolBytes = 256;

}  // namespace

std::size_t AppendDeclarationSymbols(const FileSymbols& file, std::string_view text,
                                     std::size_t limit, ColumnUnit unit, std::string& out) {
  const Tree tree(file, text);
  std::vector<std::size_t> levels;
  std::size_t textBytes = 0;  // about what names and details take
  for (const Node& node : tree.Nodes()) {
    if (levels.size() <= node.level) levels.resize(node.level + 1);
    ++levels[node.level];
    if (node.what != What::kSymbol) continue;
    const Symbol& s = file.symbols[node.item];
    textBytes += s.name.length + s.qualifier.length + s.heading.length;
  }
  const std::size_t total = tree.Nodes().size();
  std::size_t lastLevel = levels.size();
  std::size_t lastCount = 0;
  std::size_t kept = 0;
  for (std::size_t k = 0; k < levels.size(); ++k) {
    if (kept + levels[k] > limit) {
      lastLevel = k;
      lastCount = limit - kept;
      break;
    }
    kept += levels[k];
  }
  kept = std::min(total, limit);
  // Room for it all at once: a large answer grown by doubling would be held twice over.
  if (total > 0) out.reserve(out.size() + kept * kSymbolBytes + textBytes / total * kept + 2);
  Positions positions(file, text, unit);
  Writer(file, tree, positions, out).Write(lastLevel, lastCount);
  return total;
}

}  // namespace veltrane::lsp
