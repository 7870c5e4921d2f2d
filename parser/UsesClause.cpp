#include "parser/UsesClause.h"

#include <vector>

#include "parser/OutlineImages.h"
#include "platform/AsciiText.h"
#include "platform/CommaText.h"

namespace veltrane {

namespace {

constexpr std::int32_t kUsedUnitData = -7;

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The lines of the clause, each preceded by a carriage return, up to (not including) the first
// ";"; a clause that never reaches one takes the rest of the text.
std::string GatherClause(LineViews lines, std::size_t i) {
  std::string clause;
  std::size_t j = i;
  bool closed = false;
  do {
    clause += '\r';
    clause += lines[j];
    closed = lines[j].find(';') != std::string_view::npos;
    ++j;
  } while (!closed && j < lines.size());
  if (const auto semicolon = clause.find(';'); semicolon != std::string::npos) {
    clause.resize(semicolon);
  }
  return clause;
}

}  // namespace

std::string StripComments(std::string_view text) {
  std::string out;
  const std::size_t n = text.size();
  if (n == 0) return out;
  out.reserve(n);
  bool line = false;
  bool brace = false;
  bool paren = false;
  // Each character is judged together with the one after it, so the scan stops before the last
  // character, which is then copied on its own terms.
  std::size_t p = 0;
  while (p + 1 < n) {
    const char c = text[p];
    const char d = text[p + 1];
    switch (c) {
      case '\r':
        line = false;
        break;
      case '(':
        if (!line && d == '*') paren = true;
        break;
      case '*':
        if (paren && d == ')') {
          paren = false;
          ++p;  // the ")" belongs to the comment
        }
        break;
      case '/':
        if (!paren && !brace && d == '/') line = true;
        break;
      case '{':
        if (!line) brace = true;
        break;
      case '}':
        brace = false;
        break;
      default:
        if (!line && !brace && !paren) out += c;
        break;
    }
    ++p;
  }
  // When a closing "*)" consumed the last character, nothing is left to copy.
  if (p == n - 1 && !line && !brace && !paren) out += text[p];
  return out;
}

void ReadUsesClause(LineViews lines, std::size_t i, bool implementation,
                    OutlineNode* interfaceEntry, OutlineNode* implementationEntry,
                    OutlineTree& tree) {
  OutlineNode* uses = tree.AddChild(implementation ? implementationEntry : interfaceEntry, "uses",
                                    static_cast<std::int32_t>(i));
  uses->SetImageIndex(implementation ? kImageImplementation : kImageInterface);

  const std::string clause = GatherClause(lines, i);
  // The trimmed clause begins with the keyword; the keyword and the one character after it go.
  const std::string text = StripComments(TextFrom(TrimBlanks(clause), 5));
  const std::vector<std::string> items = ReadCommaText(text);

  for (std::size_t k = 0; k < items.size(); ++k) {
    const std::string& item = items[k];
    if (item.empty() || !IsAsciiLetter(item[0])) continue;
    OutlineNode* unit = tree.AddChild(uses, item, kUsedUnitData);
    unit->SetImageIndex(kImageUnit);
    tree.AddChild(unit, "token");  // filled with the unit's outline on expansion
    // A program's "Unit1 in 'Unit1.pas'" names the unit once; its file name is not a unit.
    if (k + 1 < items.size() && SameText(items[k + 1], "in")) k += 2;
  }
}

}  // namespace veltrane
