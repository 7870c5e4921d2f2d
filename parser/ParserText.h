#pragma once
// Small text helpers shared by the outline parser and the uses clause reader. Everything works
// on views into the source lines, so classifying a line allocates nothing.

#include <cstddef>
#include <string>
#include <string_view>

namespace veltrane {

// Blanks in the sense of trimming: every character with a code from 0 to 32.
inline bool IsBlankOrControl(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

inline std::string_view TrimBlanks(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsBlankOrControl(text[first])) ++first;
  while (last > first && IsBlankOrControl(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// The rest of the text from a 0-based index; empty when the index lies beyond the end.
inline std::string_view TextFrom(std::string_view text, std::size_t index) {
  return index < text.size() ? text.substr(index) : std::string_view();
}

// Only A to Z are mapped, so that UTF-8 bytes pass unchanged.
inline char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// Writes the lower-case copy of text into buffer (reused between calls) and returns a view of it.
inline std::string_view LowerInto(std::string_view text, std::string& buffer) {
  buffer.resize(text.size());
  for (std::size_t k = 0; k < text.size(); ++k) buffer[k] = LowerAscii(text[k]);
  return buffer;
}

inline bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (LowerAscii(text[k]) != lower[k]) return false;
  }
  return true;
}

}  // namespace veltrane
