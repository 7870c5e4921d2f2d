#include "lsp/DocumentSymbols.h"

#include <vector>

#include "lsp/JsonText.h"
#include "lsp/OutlineSymbols.h"

namespace veltrane::lsp {

namespace {

// What one level of the outline holds.
struct Level {
  std::size_t symbols = 0;
  std::size_t captionBytes = 0;
};

// The JSON of a symbol besides its name takes fewer bytes than this, numbers at their longest.
constexpr std::size_t kSymbolBytes = 256;

// Outlines are a few levels deep, so recursion stays shallow.
void CountLevels(const OutlineNode* first, std::size_t level, std::vector<Level>& levels) {
  for (const OutlineNode* node = first; node; node = node->GetNextSibling()) {
    if (IsPlaceholder(*node)) continue;
    if (levels.size() <= level) levels.resize(level + 1);
    ++levels[level].symbols;
    levels[level].captionBytes += node->Caption().size();
    CountLevels(node->GetFirstChild(), level + 1, levels);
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
  std::vector<Level> levels;
  CountLevels(tree.GetFirstNode(), 0, levels);
  std::size_t total = 0;
  for (const Level& level : levels) total += level.symbols;
  // The last level that fits, at least in part, and how much of it.
  std::size_t lastLevel = levels.size();
  std::size_t lastCount = 0;
  std::size_t kept = 0;
  std::size_t bytes = 2;
  for (std::size_t k = 0; k < levels.size(); ++k) {
    const Level& level = levels[k];
    if (kept + level.symbols > limit) {
      lastLevel = k;
      lastCount = limit - kept;
      bytes += lastCount * kSymbolBytes + level.captionBytes / level.symbols * lastCount;
      break;
    }
    kept += level.symbols;
    bytes += level.symbols * kSymbolBytes + level.captionBytes;
  }
  // Room for it all at once: a large answer grown by doubling would be held twice over.
  out.reserve(out.size() + bytes);
  out += '[';
  SymbolWriter(lines, lastLevel, lastCount, out).Write(tree.GetFirstNode(), 0, false);
  out += ']';
  return total;
}

}  // namespace veltrane::lsp
