#include "lsp/Hover.h"

#include <nlohmann/json.hpp>

namespace veltrane::lsp {

namespace {

// More overloads than this are rather read in the unit itself.
constexpr std::size_t kHoverOverloads = 8;

// A fence longer than any run of backquotes in the text, so that none of them ends it.
std::string FenceFor(std::string_view text) {
  std::size_t longest = 0;
  std::size_t run = 0;
  for (const char c : text) {
    run = c == '`' ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return std::string(std::max<std::size_t>(3, longest + 1), '`');
}

}  // namespace

std::string PascalBlock(std::string_view heading) {
  const std::string fence = FenceFor(heading);
  return fence + "pascal\n" + std::string(heading) + "\n" + fence;
}

std::string HoverMarkdown(const symbols::HoverInfo& info) {
  std::string text = PascalBlock(info.heading) + "\n\n*" + info.kind + "*";
  if (!info.container.empty()) text += " in `" + info.container + "`";
  if (!info.unit.empty()) text += ", unit `" + info.unit + "`";
  if (!info.comment.empty()) text += "\n\n---\n\n" + info.comment;
  return text;
}

void AppendHover(symbols::ScopeResolver& resolver, const std::string& path, std::uint32_t offset,
                 std::string& out) {
  std::vector<symbols::DeclarationRef> refs = resolver.Resolve(path, offset);
  if (refs.empty()) {
    if (auto own = resolver.NamedAt(path, offset)) refs.push_back(*own);
  }
  // Overloads each give their heading; the first one's kind line stands for all.
  std::string markdown;
  if (refs.size() > kHoverOverloads) refs.resize(kHoverOverloads);
  for (const symbols::DeclarationRef& ref : refs) {
    const std::optional<symbols::HoverInfo> info = resolver.Hover(ref);
    if (!info) continue;
    if (!markdown.empty()) markdown += "\n\n---\n\n";
    markdown += HoverMarkdown(*info);
  }
  if (markdown.empty()) {
    out.append("null");
    return;
  }
  const nlohmann::json hover = {{"contents", {{"kind", "markdown"}, {"value", markdown}}}};
  out.append(hover.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace veltrane::lsp
