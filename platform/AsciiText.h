#pragma once
// ASCII-only text helpers: letter case folding, trimming and escaping. Bytes from 0x80 pass
// unchanged, so UTF-8 text stays intact.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace veltrane {

// Only A to Z are mapped. Branch-free, so that loops over it vectorise.
inline char LowerAscii(char c) {
  const bool upper = static_cast<unsigned char>(c - 'A') < 26;
  return static_cast<char>(c | (upper << 5));
}

// Only a to z are mapped.
inline char UpperAscii(char c) {
  const bool lower = static_cast<unsigned char>(c - 'a') < 26;
  return static_cast<char>(c & ~(lower << 5));
}

// Lower-cases eight bytes at once: a byte gets 0x20 added when it lies in 'A'..'Z'. Adding to
// the low seven bits cannot carry into the next byte, and bytes from 0x80 are left alone.
inline std::uint64_t LowerAscii8(std::uint64_t x) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  const std::uint64_t low7 = x & (0x7f * kOnes);
  const std::uint64_t atLeastA = low7 + (0x80 - 'A') * kOnes;    // high bit: byte >= 'A'
  const std::uint64_t aboveZ = low7 + (0x80 - 'Z' - 1) * kOnes;  // high bit: byte > 'Z'
  const std::uint64_t upper = atLeastA & ~aboveZ & ~x & (0x80 * kOnes);
  return x | (upper >> 2);
}

// Writes the lower-case copy of text into buffer (reused between calls, and only ever grown so
// that no call pays for clearing it) and returns a view of the copy.
inline std::string_view LowerInto(std::string_view text, std::string& buffer) {
  const std::size_t n = text.size();
  if (buffer.size() < n) buffer.resize(n);
  char* const out = buffer.data();
  std::size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + k, 8);
    word = LowerAscii8(word);
    std::memcpy(out + k, &word, 8);
  }
  for (; k < n; ++k) out[k] = LowerAscii(text[k]);
  return {out, n};
}

// The lower-case copy of text, A-Z folded to a-z.
inline std::string LowerAsciiText(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = LowerAscii(c);
  return lower;
}

// True when a and b differ at most in the letter case of ASCII letters.
bool SameText(std::string_view a, std::string_view b);

// Blanks in the sense of trimming: every character with a code from 0 to 32.
inline bool IsBlankOrControl(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

// Removes the blanks and control characters at both ends.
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

inline constexpr char kHexDigits[] = "0123456789abcdef";

// Appends text with "\" as "\\", TAB as "\t" and any other byte below 32 as "\x" and two hex
// digits, so that it stays one field of one line in a TAB-separated text.
void AppendEscapedText(std::string_view text, std::string& out);

}  // namespace veltrane
