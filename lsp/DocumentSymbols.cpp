#include "lsp/DocumentSymbols.h"

#include <vector>

#include "lsp/JsonText.h"
#include "lsp/OutlineSymbols.h"

namespace veltrane::lsp {

namespace {

// Outlines are a few levels deep, so recursion stays shallow.
void CountLevels(const OutlineNode* first, std::size_t level, std::vector<std::size_t>& counts) {
  for (const OutlineNode* node = first; node; node = node->GetNextSibling()) {
    if (IsPlaceholder(*node)) continue;
    if (counts.size() <= level) counts.resize(level + 1);
    ++counts[level];
    CountLevels(node->GetFirstChild(), level + 1, counts);
  }
}

class SymbolWriter final {
 public:
  // Levels above lastLevel are written whole, lastLevel up to lastCount symbols, none below.
  SymbolWriter(LineViews lines, std::size_t lastLevel, std::size_t lastCount, std::string& out)
      : lines_(lines), lastLevel_(lastLevel), lastLeft_(lastCount), out_(out) {}

  // Appends the symbols of the siblings from first as ",{...}" each; false when none was kept.
  bool Write(const OutlineNode* first, std::size_t level, bool comma) {
    if (level > lastLevel_) return false;
    bool any = false;
    for (const OutlineNode* node = first; node; node = node->GetNextSibling()) {
      if (IsPlaceholder(*node)) continue;
      if (level == lastLevel_) {
        if (lastLeft_ == 0) break;
        --lastLeft_;
      }
      if (comma || any) out_ += ',';
      any = true;
      const std::int32_t line = SymbolLine(*node);
      const std::uint32_t endCharacter = LineEndCharacter(lines_, line);
      out_.append("{\"name\":");
      AppendJsonString(node->Caption(), out_);
      out_.append(",\"kind\":").append(std::to_string(SymbolKindOf(*node)));
      out_.append(",\"range\":");
      AppendLineRange(line, endCharacter, out_);
      out_.append(",\"selectionRange\":");
      AppendLineRange(line, endCharacter, out_);
      // A used unit's only child is its placeholder, and a level may be cut: no children then.
      const std::size_t mark = out_.size();
      out_.append(",\"children\":[");
      if (Write(node->GetFirstChild(), level + 1, false)) {
        out_ += ']';
      } else {
        out_.resize(mark);
      }
      out_ += '}';
    }
    return any;
  }

 private:
  LineViews lines_;
  std::size_t lastLevel_;
  std::size_t lastLeft_;
  std::string& out_;
};

}  // namespace

std::size_t AppendDocumentSymbols(const OutlineTree& tree, LineViews lines, std::size_t limit,
                                  std::string& out) {
  std::vector<std::size_t> counts;
  CountLevels(tree.GetFirstNode(), 0, counts);
  std::size_t total = 0;
  for (const std::size_t count : counts) total += count;
  // The last level that fits, at least in part, and how much of it.
  std::size_t lastLevel = counts.size();
  std::size_t lastCount = 0;
  std::size_t kept = 0;
  for (std::size_t level = 0; level < counts.size(); ++level) {
    if (kept + counts[level] > limit) {
      lastLevel = level;
      lastCount = limit - kept;
      break;
    }
    kept += counts[level];
  }
  out += '[';
  SymbolWriter(lines, lastLevel, lastCount, out).Write(tree.GetFirstNode(), 0, false);
  out += ']';
  return total;
}

}  // namespace veltrane::lsp
