/*
 * Turns key names and typed text into strokes to deliver to a window. For a name, KeyByName takes
 * the modifiers off the front, PlainKey finds the key as if none were held, and KeyByName then
 * adjusts the characters to the modifiers. KeysOfText works from the characters instead and cannot
 * fail: what has no key here becomes a stroke with key 0.
 */
#include "script/KeyNames.h"

#include "platform/AsciiText.h"

namespace veltrane::script {

namespace {

struct NamedKey {
  std::string_view name;
  int key;
  char character;  // 0: none
};

constexpr NamedKey kNamedKeys[] = {
    {"enter", VK_RETURN, '\r'}, {"escape", VK_ESCAPE, '\x1b'},
    {"space", VK_SPACE, ' '},   {"backspace", VK_BACK, '\b'},
    {"up", VK_UP, 0},           {"down", VK_DOWN, 0},
    {"left", VK_LEFT, 0},       {"right", VK_RIGHT, 0},
    {"home", VK_HOME, 0},       {"end", VK_END, 0},
    {"pageup", VK_PRIOR, 0},    {"pagedown", VK_NEXT, 0},
    {"delete", VK_DELETE, 0},
};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The character of a plain key, before the modifiers change it.
std::optional<KeyStroke> PlainKey(std::string_view name) {
  std::string buffer;
  const std::string lower(LowerInto(name, buffer));
  for (const NamedKey& named : kNamedKeys) {
    if (lower == named.name) {
      return KeyStroke{named.key, 0, named.character ? std::string(1, named.character) : ""};
    }
  }
  if (lower.size() == 1 && IsLetter(lower[0])) {
    return KeyStroke{VK_A + (lower[0] - 'a'), 0, lower};
  }
  if (lower.size() == 1 && IsDigit(lower[0])) return KeyStroke{VK_0 + (lower[0] - '0'), 0, lower};
  // The numeric pad has its own codes but types the same digits: "num2" gives VK_NUMPAD0 + 2 and
  // "2".
  if (lower.size() == 4 && lower.starts_with("num") && IsDigit(lower[3])) {
    return KeyStroke{VK_NUMPAD0 + (lower[3] - '0'), 0, lower.substr(3)};
  }
  // A lone "f" was already taken as a letter, so at least one character follows it here.
  if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f') {
    int n = 0;
    for (std::size_t k = 1; k < lower.size(); ++k) {
      if (!IsDigit(lower[k])) return std::nullopt;
      n = n * 10 + (lower[k] - '0');
    }
    // The range refuses "f0" and "f13", the test for a leading zero refuses "f01".
    if (n >= 1 && n <= 12 && lower[1] != '0') return KeyStroke{VK_F1 + n - 1, 0, ""};
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeyStroke> KeyByName(std::string_view name) {
  TShiftState shift = 0;
  for (;;) {
    const std::size_t plus = name.find('+');
    // A plus at the very end is not a separator, so "Ctrl+" goes whole to PlainKey, which does not
    // know it.
    if (plus == std::string_view::npos || plus + 1 == name.size()) break;
    const std::string_view modifier = name.substr(0, plus);
    if (SameText(modifier, "shift")) {
      shift |= ssShift;
    } else if (SameText(modifier, "ctrl")) {
      shift |= ssCtrl;
    } else if (SameText(modifier, "alt")) {
      shift |= ssAlt;
    } else {
      return std::nullopt;
    }
    name.remove_prefix(plus + 1);
  }
  std::optional<KeyStroke> stroke = PlainKey(name);
  if (!stroke) return std::nullopt;
  stroke->shift = shift;
  const bool letter = stroke->key >= VK_A && stroke->key < VK_A + 26;
  const bool digit = (stroke->key >= VK_0 && stroke->key <= VK_0 + 9) ||
                     (stroke->key >= VK_NUMPAD0 && stroke->key <= VK_NUMPAD0 + 9);
  // The order gives Alt precedence over Ctrl, and Ctrl over Shift: Ctrl+Alt+C types nothing. Keys
  // matched by no branch, such as Ctrl+Enter, keep their plain character.
  if (shift & ssAlt) {
    stroke->chars.clear();
  } else if ((shift & ssCtrl) && letter) {
    // Gives the control character: C is 67, so Ctrl+C types 3.
    stroke->chars = std::string(1, static_cast<char>(stroke->key - 64));
  } else if ((shift & ssCtrl) && digit) {
    stroke->chars.clear();
  } else if ((shift & ssShift) && letter) {
    // A letter's key code is also the ASCII code of its capital.
    stroke->chars = std::string(1, static_cast<char>(stroke->key));
  }
  return stroke;
}

std::vector<KeyStroke> KeysOfText(std::string_view text) {
  std::vector<KeyStroke> keys;
  for (std::size_t k = 0; k < text.size();) {
    const char c = text[k];
    if (IsLetter(c)) {
      const bool capital = c >= 'A' && c <= 'Z';
      // A capital carries Shift, so the state agrees with the character: "B" gives VK_A + 1,
      // ssShift and "B".
      keys.push_back({VK_A + (LowerAscii(c) - 'a'), capital ? ssShift : 0u, std::string(1, c)});
      ++k;
    } else if (IsDigit(c)) {
      keys.push_back({VK_0 + (c - '0'), 0, std::string(1, c)});
      ++k;
    } else if (c == ' ') {
      keys.push_back({VK_SPACE, 0, " "});
      ++k;
    } else {
      // A UTF-8 character is one key whose presses give its bytes.
      const auto lead = static_cast<unsigned char>(c);
      const std::size_t wanted = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      std::size_t length = 1;
      // Stops early at a cut-off or broken sequence, so the byte that does not belong starts a
      // stroke of its own. The length is at least 1, which keeps the outer loop moving.
      while (length < wanted && k + length < text.size() &&
             (static_cast<unsigned char>(text[k + length]) & 0xC0) == 0x80) {
        ++length;
      }
      keys.push_back({0, 0, std::string(text.substr(k, length))});
      k += length;
    }
  }
  return keys;
}

}  // namespace veltrane::script
