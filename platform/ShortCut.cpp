/*
 * Converts between shortcut values and their text. Reading strips modifier prefixes until none is
 * left and looks up the remainder as a key; writing names the key first and then puts the
 * modifiers before it. Both directions share kModifiers and kKeyNames, so a name added there is
 * written and understood alike, while kKeyAliases serves reading only.
 */
#include "platform/ShortCut.h"

#include <array>
#include <optional>

#include "platform/AsciiText.h"

namespace veltrane {

namespace {

struct KeyName {
  std::uint8_t key;
  const char* name;
};

// The names ShortCutToText writes.
constexpr std::array<KeyName, 15> kKeyNames = {{{8, "BkSp"},
                                                {9, "Tab"},
                                                {13, "Enter"},
                                                {27, "Esc"},
                                                {32, "Space"},
                                                {33, "PgUp"},
                                                {34, "PgDn"},
                                                {35, "End"},
                                                {36, "Home"},
                                                {37, "Left"},
                                                {38, "Up"},
                                                {39, "Right"},
                                                {40, "Down"},
                                                {45, "Ins"},
                                                {46, "Del"}}};

// Longer names that users type for the same keys.
constexpr std::array<KeyName, 7> kKeyAliases = {{{8, "Backspace"},
                                                 {13, "Return"},
                                                 {27, "Escape"},
                                                 {33, "PageUp"},
                                                 {34, "PageDown"},
                                                 {45, "Insert"},
                                                 {46, "Delete"}}};

struct Modifier {
  TShortCut flag;
  std::string_view name;
};

// ShortCutToText writes modifiers in this table's order; reading accepts them in any order.
constexpr std::array<Modifier, 3> kModifiers = {
    {{scShift, "Shift+"}, {scCtrl, "Ctrl+"}, {scAlt, "Alt+"}}};

std::string KeyText(std::uint8_t key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, char(key));
  // Codes 112 to 123 are F1 to F12, so 116 gives 116 - 111 = 5, "F5".
  if (key >= 112 && key <= 123) {
    std::string text(1, 'F');
    text += std::to_string(key - 111);
    return text;
  }
  for (const KeyName& k : kKeyNames) {
    if (k.key == key) return k.name;
  }
  return {};
}

// 1 to 12 for "F1" to "F12" (either case), else 0.
int FunctionKeyNumber(std::string_view name) {
  if (name.size() < 2 || name.size() > 3 || LowerAscii(name[0]) != 'f') return 0;
  int n = 0;
  for (const char c : name.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  // A leading zero is refused, so "F0" and "F05" give 0, as does "F13". The length limit above
  // keeps n at 99 or less.
  return name[1] != '0' && n <= 12 ? n : 0;
}

std::optional<std::uint8_t> KeyOfName(std::string_view name) {
  if (name.size() == 1) {
    char c = name[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<std::uint8_t>(c);
  }
  if (const int f = FunctionKeyNumber(name)) return static_cast<std::uint8_t>(111 + f);
  for (const KeyName& k : kKeyNames) {
    if (SameText(name, k.name)) return k.key;
  }
  for (const KeyName& k : kKeyAliases) {
    if (SameText(name, k.name)) return k.key;
  }
  return std::nullopt;
}

}  // namespace

TShortCut TextToShortCut(std::string_view text) {
  text = TrimBlanks(text);
  TShortCut modifiers = 0;
  // Passes repeat until one strips nothing, which is what allows any order. "Alt+Shift+F5" loses
  // "Alt+" in the first pass and "Shift+" in the second, giving 0x8000 | 0x2000 | 116 = 0xA074. A
  // repeated modifier just sets the same bit again.
  for (bool found = true; found;) {
    found = false;
    for (const Modifier& m : kModifiers) {
      // The strict comparison leaves at least one character for the key: "Ctrl+" alone is not
      // stripped, matches no key name and gives 0.
      if (text.size() > m.name.size() && SameText(text.substr(0, m.name.size()), m.name)) {
        modifiers |= m.flag;
        text.remove_prefix(m.name.size());
        found = true;
      }
    }
  }
  const auto key = KeyOfName(text);
  // Modifiers without a known key are dropped, so the result never holds modifier bits alone.
  return key ? static_cast<TShortCut>(modifiers | *key) : 0;
}

std::string ShortCutToText(TShortCut shortCut) {
  // Only the low byte picks the name: 0x4057 has key 0x57, "W", and becomes "Ctrl+W". Bits that
  // are neither key nor modifier are ignored.
  std::string name = KeyText(static_cast<std::uint8_t>(shortCut & 0xFF));
  if (name.empty()) return {};
  std::string text;
  for (const Modifier& m : kModifiers) {
    if (shortCut & m.flag) text += m.name;
  }
  return text + name;
}

}  // namespace veltrane
