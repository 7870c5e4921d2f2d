/*
 * Converts between a list of strings and one line of comma text. The writer quotes whatever the
 * reader would otherwise split or drop, so a written list reads back unchanged unless an item
 * holds a NUL, which ends the reading.
 */
#include "platform/CommaText.h"

#include "platform/AsciiText.h"

namespace veltrane {

std::vector<std::string> ReadCommaText(std::string_view text) {
  if (const auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
  std::vector<std::string> items;
  std::size_t p = 0;
  const std::size_t n = text.size();
  while (p < n && IsBlankOrControl(text[p])) ++p;
  while (p < n) {
    std::string item;
    if (text[p] == '"') {
      ++p;
      // A quote that is never closed takes the rest of the text into the item.
      while (p < n) {
        if (text[p] == '"') {
          if (p + 1 < n && text[p + 1] == '"') {
            item += '"';
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item += text[p++];
      }
    } else {
      // The item may be empty: "a,,b" gives "a", "" and "b", the second comma being consumed
      // below. After a trailing comma the outer loop ends, so "a," gives only "a".
      const std::size_t start = p;
      while (p < n && !IsBlankOrControl(text[p]) && text[p] != ',') ++p;
      item.assign(text.substr(start, p - start));
    }
    items.push_back(std::move(item));
    while (p < n && IsBlankOrControl(text[p])) ++p;
    if (p < n && text[p] == ',') {
      ++p;
      while (p < n && IsBlankOrControl(text[p])) ++p;
    }
  }
  return items;
}

std::string WriteCommaText(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (k > 0) text += ',';
    const std::string& item = items[k];
    // An empty item needs its quotes, or a list of one empty item would read back as no items.
    bool quote = item.empty();
    for (const char ch : item) {
      const auto c = static_cast<unsigned char>(ch);
      if (c <= 32 || ch == ',' || ch == '"') quote = true;
    }
    if (!quote) {
      text += item;
      continue;
    }
    text += '"';
    for (const char ch : item) {
      if (ch == '"') text += '"';
      text += ch;
    }
    text += '"';
  }
  return text;
}

}  // namespace veltrane
