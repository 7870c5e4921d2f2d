#include "symbols/Words.h"

#include <array>
#include <cstddef>

namespace veltrane::symbols {

namespace {

struct Entry {
  std::string_view text;
};

constexpr Entry kWords[] = {{""},
#define VELTRANE_WORD_ENTRY(name, text, props) {text},
                            VELTRANE_PASCAL_WORDS(VELTRANE_WORD_ENTRY)
#undef VELTRANE_WORD_ENTRY
};
static_assert(std::size(kWords) == static_cast<std::size_t>(Word::kCount));

constexpr std::size_t kLongest = 16;
constexpr std::size_t kSlots = 1024;  // a power of two, several times the words' count

// Two letters from each end and the length send every word to a slot of its own (the
// multipliers were searched for that), so that a lookup is one slot and one comparison. Letters
// are folded by setting their bit 0x20, which leaves digits alone and makes "_" 0x7F: names hold
// nothing that this would confuse.
constexpr unsigned Folded(char c) {
  return static_cast<unsigned char>(c) | 0x20u;
}

constexpr std::size_t Hash(const char* p, std::size_t n) {
  return (Folded(p[0]) * 22u + Folded(p[1]) * 38u + Folded(p[n - 2]) * 31u + Folded(p[n - 1]) * 7u +
          n * 17u) &
         (kSlots - 1);
}

// A slot holds its word and the word's length, so that most names, which are no words, are
// told apart without looking further.
struct Slot {
  std::uint8_t word = 0;
  std::uint8_t length = 0;
};
using Table = std::array<Slot, kSlots>;

struct Built {
  Table table{};
  bool perfect = true;
};

constexpr Built BuildTable() {
  Built built;
  for (std::size_t w = 1; w < std::size(kWords); ++w) {
    const std::size_t slot = Hash(kWords[w].text.data(), kWords[w].text.size());
    if (built.table[slot].word != 0) built.perfect = false;
    built.table[slot] = {static_cast<std::uint8_t>(w),
                         static_cast<std::uint8_t>(kWords[w].text.size())};
  }
  return built;
}

constexpr Built kBuilt = BuildTable();
static_assert(kBuilt.perfect, "a new word shares a slot: search the hash's multipliers again");
constexpr const Table& kTable = kBuilt.table;

}  // namespace

Word WordOf(std::string_view text) {
  const std::size_t n = text.size();
  if (n < 2 || n > kLongest) return Word::kNone;
  const Slot slot = kTable[Hash(text.data(), n)];
  if (slot.length != n) return Word::kNone;  // an empty slot has length 0
  const std::string_view word = kWords[slot.word].text;
  for (std::size_t k = 0; k < n; ++k)
    if (Folded(text[k]) != Folded(word[k])) return Word::kNone;
  return static_cast<Word>(slot.word);
}

std::string_view WordText(Word word) {
  return kWords[static_cast<std::size_t>(word)].text;
}

}  // namespace veltrane::symbols
