#include "symbols/Words.h"

#include <array>
#include <cstddef>

#include "platform/AsciiText.h"

namespace veltrane::symbols {

namespace {

struct Entry {
  std::string_view text;
  std::uint8_t properties;
};

constexpr Entry kWords[] = {{"", 0},
#define VELTRANE_WORD_ENTRY(name, text, props) {text, props},
                            VELTRANE_PASCAL_WORDS(VELTRANE_WORD_ENTRY)
#undef VELTRANE_WORD_ENTRY
};
static_assert(std::size(kWords) == static_cast<std::size_t>(Word::kCount));

constexpr std::size_t kLongest = 16;
constexpr std::size_t kSlots = 1024;  // a power of two, several times the words' count

constexpr char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// A few letters and the length are enough to spread the words; every identifier pays for it.
constexpr std::size_t Hash(const char* p, std::size_t n) {
  const auto a = static_cast<unsigned char>(Lower(p[0]));
  const auto b = static_cast<unsigned char>(Lower(p[1]));
  const auto z = static_cast<unsigned char>(Lower(p[n - 1]));
  return (a * 131u + b * 31u + z * 7u + n * 17u) & (kSlots - 1);
}

using Table = std::array<std::uint8_t, kSlots>;

constexpr Table BuildTable() {
  Table table{};
  for (std::size_t w = 1; w < std::size(kWords); ++w) {
    std::size_t slot = Hash(kWords[w].text.data(), kWords[w].text.size());
    while (table[slot] != 0) slot = (slot + 1) & (kSlots - 1);
    table[slot] = static_cast<std::uint8_t>(w);
  }
  return table;
}

constexpr Table kTable = BuildTable();

}  // namespace

Word WordOf(std::string_view text) {
  const std::size_t n = text.size();
  if (n < 2 || n > kLongest) return Word::kNone;
  for (std::size_t slot = Hash(text.data(), n);; slot = (slot + 1) & (kSlots - 1)) {
    const std::uint8_t w = kTable[slot];
    if (w == 0) return Word::kNone;
    const std::string_view word = kWords[w].text;
    if (word.size() != n) continue;
    std::size_t k = 0;
    while (k < n && LowerAscii(text[k]) == word[k]) ++k;
    if (k == n) return static_cast<Word>(w);
  }
}

std::string_view WordText(Word word) {
  return kWords[static_cast<std::size_t>(word)].text;
}

std::uint8_t WordProperties(Word word) {
  return kWords[static_cast<std::size_t>(word)].properties;
}

}  // namespace veltrane::symbols
