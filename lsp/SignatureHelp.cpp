/*
 * Turns the routines that the resolver finds for a call into the protocol's JSON answer. Each
 * routine's heading text becomes a label, and a scan of that text yields its parameters as ranges
 * of the label, so no separate parameter list is needed. The scan works in bytes and converts to
 * UTF-16 units only at the end. The number of ranges also decides which overload is marked as
 * active.
 */
#include "lsp/SignatureHelp.h"

#include <nlohmann/json.hpp>

#include "lsp/TextPositions.h"
#include "platform/AsciiText.h"

namespace veltrane::lsp {

namespace {

// Overloads beyond these would fill the client's window.
constexpr std::size_t kMaxSignatures = 16;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Bytes from 0x80 up count as name characters, which keeps a name with multi-byte UTF-8 letters in
// one piece. The cast matters where char is signed, as such bytes would be negative there.
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '&' || static_cast<unsigned char>(c) >= 0x80;
}

bool IsModifier(std::string_view word) {
  for (const char* modifier : {"const", "var", "out", "constref"}) {
    if (SameText(word, modifier)) return true;
  }
  return false;
}

// The byte ranges of one parameter declaration's names, from start to end (not inclusive).
void AddGroup(std::string_view heading, std::size_t start, std::size_t end,
              std::vector<std::pair<std::size_t, std::size_t>>& out) {
  while (start < end && IsBlank(heading[start])) ++start;
  while (end > start && IsBlank(heading[end - 1])) --end;
  // Empty parentheses, as in "P()", end here and give no parameter.
  if (start == end) return;
  // The names stand before the colon; an untyped "var X" has none.
  std::size_t colon = start;
  while (colon < end && heading[colon] != ':') ++colon;
  std::vector<std::pair<std::size_t, std::size_t>> names;
  for (std::size_t k = start; k < colon;) {
    if (!IsNameChar(heading[k])) {
      ++k;
      continue;
    }
    const std::size_t from = k;
    while (k < colon && IsNameChar(heading[k])) ++k;
    if (names.empty() && IsModifier(heading.substr(from, k - from))) continue;
    names.emplace_back(from, k);
  }
  // A single name stands for the whole trimmed group, with modifier, type and default value.
  // Several names get a range each, so that the ranges can be counted as parameters.
  if (names.size() == 1) {
    out.emplace_back(start, end);
  } else {
    out.insert(out.end(), names.begin(), names.end());
  }
}

}  // namespace

// Splits the text between the first "(" and its matching ")" at the semicolons. "procedure P(const
// A: Integer; B, C: string)" gives {12,28} for the first group, then {30,31} and {33,34} for B and
// C.
std::vector<std::pair<std::uint32_t, std::uint32_t>> ParameterLabels(std::string_view heading) {
  std::vector<std::pair<std::size_t, std::size_t>> bytes;
  const std::size_t open = heading.find('(');
  if (open == std::string_view::npos) return {};
  int depth = 0;
  bool quoted = false;
  std::size_t group = open + 1;
  for (std::size_t k = open + 1; k < heading.size(); ++k) {
    const char c = heading[k];
    // A doubled quote inside a string flips the state twice and so leaves it as it was. Brackets
    // and semicolons in a quoted default value do not count.
    if (c == '\'') quoted = !quoted;
    if (quoted) continue;
    if (c == '(' || c == '[') {
      ++depth;
    } else if ((c == ')' || c == ']') && depth > 0) {
      // This closes a bracket opened within a parameter; at depth 0 a ")" falls to the next branch
      // and ends the list.
      --depth;
    } else if (c == ')' || (c == ';' && depth == 0)) {
      AddGroup(heading, group, k, bytes);
      group = k + 1;
      if (c == ')') break;
    }
  }
  std::vector<std::pair<std::uint32_t, std::uint32_t>> labels;
  for (const auto& [from, to] : bytes) {
    // Both ends are measured from the heading's start, so a two-byte letter before a parameter
    // moves its range by one unit, not two.
    labels.emplace_back(static_cast<std::uint32_t>(Utf16Length(heading.substr(0, from))),
                        static_cast<std::uint32_t>(Utf16Length(heading.substr(0, to))));
  }
  return labels;
}

void AppendSignatureHelp(symbols::ScopeResolver& resolver, symbols::UnitSource& units,
                         const std::string& path, std::uint32_t offset, std::string& out) {
  const std::optional<symbols::SignatureInfo> info = resolver.SignatureAt(path, offset);
  nlohmann::json signatures = nlohmann::json::array();
  std::size_t active = 0;
  bool activeFound = false;
  const std::vector<symbols::DeclarationRef> routines =
      info ? info->routines : std::vector<symbols::DeclarationRef>{};
  for (const symbols::DeclarationRef& ref : routines) {
    if (signatures.size() >= kMaxSignatures) break;
    const auto file = units.SymbolsOf(ref.path);
    // A routine whose symbols are not at hand is passed over and does not count towards
    // kMaxSignatures.
    if (!file || ref.index >= file->symbols.size()) continue;
    const std::string heading(file->Text(file->symbols[ref.index].heading));
    nlohmann::json parameters = nlohmann::json::array();
    const auto labels = ParameterLabels(heading);
    for (const auto& [from, to] : labels) parameters.push_back({{"label", {from, to}}});
    // The first overload with a parameter at that place is the one being written.
    if (!activeFound && info->activeParameter < labels.size()) {
      // The index is the place in the answer, not in routines, as some of those may have been
      // skipped. With activeParameter 1 and headings of one and two parameters, it is 1; if no
      // heading has enough parameters, it stays 0.
      active = signatures.size();
      activeFound = true;
    }
    signatures.push_back({{"label", heading}, {"parameters", std::move(parameters)}});
  }
  // Beyond this check info holds a value, since a signature can only come from its routines.
  if (signatures.empty()) {
    out.append("null");
    return;
  }
  const nlohmann::json help = {{"signatures", std::move(signatures)},
                               {"activeSignature", active},
                               {"activeParameter", info->activeParameter}};
  // With the replace handler, invalid UTF-8 in a heading becomes U+FFFD; the default handler would
  // throw.
  out.append(help.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace veltrane::lsp
