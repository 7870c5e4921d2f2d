/*
 * Cuts a text into lines and joins lines back into a text. One template, Split, serves both owned
 * strings and views, so LineList and TextLines break lines alike. TextLines shares ownership of
 * the text its views point into.
 */
#include "platform/LineList.h"

#include <algorithm>
#include <cstring>

namespace veltrane {

namespace {

template <typename Lines>
void Split(std::string_view text, Lines& lines) {
  if (const auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
  lines.clear();
  // Counted first: for a large text, growing by doubling would hold up to three times the lines.
  lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  const char* p = text.data();
  const char* const end = p + text.size();
  // Lone CRs are rare: find the next LF quickly, then look for a CR before it.
  const char* lf = static_cast<const char*>(std::memchr(p, '\n', text.size()));
  while (p < end) {
    // The LF found stays valid over several lone CRs before it and is searched again only once p
    // has passed it; null means that none is left.
    if (lf && lf < p) lf = static_cast<const char*>(std::memchr(p, '\n', end - p));
    const char* stop = lf ? lf : end;
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', stop - p));
    if (cr) {
      lines.emplace_back(p, cr - p);
      // In "a\r\nb" the CR at 1 is followed by the LF at 2, so p moves to 3; in "a\rb" it moves to
      // 2.
      p = (cr + 1 == lf) ? lf + 1 : cr + 1;
    } else {
      lines.emplace_back(p, stop - p);
      p = stop + 1;
    }
  }
}

}  // namespace

LineList SplitLines(std::string_view text) {
  LineList lines;
  Split(text, lines);
  return lines;
}

void SplitLines(std::string_view text, std::vector<std::string_view>& lines) {
  Split(text, lines);
}

std::string JoinLines(const LineList& lines) {
  std::size_t size = 0;
  for (const auto& line : lines) size += line.size() + 2;
  std::string text;
  text.reserve(size);
  for (const auto& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

TextLines::TextLines(std::string text)
    : TextLines(std::make_shared<const std::string>(std::move(text))) {}

TextLines::TextLines(std::shared_ptr<const std::string> text) : text_(std::move(text)) {
  // A null text gives an empty list.
  if (text_) Split(*text_, lines_);
}

void TextLines::clear() {
  lines_.clear();
  text_.reset();
}

bool TextLines::operator==(const TextLines& other) const {
  // The lines are compared, not the texts: "a\r\nb" equals "a\nb\n".
  return std::ranges::equal(lines_, other.lines_);
}

}  // namespace veltrane
