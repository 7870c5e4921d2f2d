/*
 * Translates between shortcut numbers, a virtual key in the low byte with modifier flags beside
 * it, and Qt key sequences. KeySequenceOf does the pairing, by runs of consecutive codes and a
 * table for the rest; ShortCutOf inverts it by trying candidates. A key added to the first is
 * therefore known to the second.
 */
#include "host/ShortCutKeys.h"

#include <array>

#include "platform/ShortCut.h"

namespace veltrane::hosteditor {

namespace {

// The keypad flag tells apart keys that share a Qt::Key: 109 and 189 are both Key_Minus, but only
// 109 is on the keypad.
struct KeyOf {
  int virtualKey;
  Qt::Key key;
  bool keypad = false;
};

// The named keys; letters, digits, keypad digits and F1 to F12 come in runs, below.
constexpr std::array<KeyOf, 32> kKeys = {{
    {8, Qt::Key_Backspace},
    {9, Qt::Key_Tab},
    {13, Qt::Key_Return},
    {27, Qt::Key_Escape},
    {32, Qt::Key_Space},
    {33, Qt::Key_PageUp},
    {34, Qt::Key_PageDown},
    {35, Qt::Key_End},
    {36, Qt::Key_Home},
    {37, Qt::Key_Left},
    {38, Qt::Key_Up},
    {39, Qt::Key_Right},
    {40, Qt::Key_Down},
    {45, Qt::Key_Insert},
    {46, Qt::Key_Delete},
    {106, Qt::Key_Asterisk, true},
    {107, Qt::Key_Plus, true},
    {109, Qt::Key_Minus, true},
    {110, Qt::Key_Period, true},
    {111, Qt::Key_Slash, true},
    {186, Qt::Key_Semicolon},
    {187, Qt::Key_Equal},
    {188, Qt::Key_Comma},
    {189, Qt::Key_Minus},
    {190, Qt::Key_Period},
    {191, Qt::Key_Slash},
    {192, Qt::Key_QuoteLeft},
    {219, Qt::Key_BracketLeft},
    {220, Qt::Key_Backslash},
    {221, Qt::Key_BracketRight},
    {222, Qt::Key_Apostrophe},
    {12, Qt::Key_Clear},
}};

}  // namespace

QKeySequence KeySequenceOf(int shortCut) {
  const int virtualKey = shortCut & 0xFF;
  Qt::KeyboardModifiers modifiers;
  if (shortCut & scShift) modifiers |= Qt::ShiftModifier;
  if (shortCut & scCtrl) modifiers |= Qt::ControlModifier;
  if (shortCut & scAlt) modifiers |= Qt::AltModifier;
  int key = 0;
  // Virtual keys of letters and digits equal their ASCII codes.
  if (virtualKey >= 'A' && virtualKey <= 'Z') {
    key = Qt::Key_A + (virtualKey - 'A');
  } else if (virtualKey >= '0' && virtualKey <= '9') {
    key = Qt::Key_0 + (virtualKey - '0');
  } else if (virtualKey >= 96 && virtualKey <= 105) {
    // 101 becomes Key_5, which the keypad modifier keeps distinct from the 5 of the main row.
    key = Qt::Key_0 + (virtualKey - 96);
    modifiers |= Qt::KeypadModifier;
  } else if (virtualKey >= 112 && virtualKey <= 123) {
    key = Qt::Key_F1 + (virtualKey - 112);
  } else {
    for (const KeyOf& k : kKeys) {
      if (k.virtualKey != virtualKey) continue;
      key = k.key;
      if (k.keypad) modifiers |= Qt::KeypadModifier;
      break;
    }
  }
  // A virtual key that is not paired gives an empty sequence, whatever its modifiers.
  if (key == 0) return {};
  return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}

// By search, so that the one table above says how the two are paired.
int ShortCutOf(const QKeySequence& keys) {
  if (keys.isEmpty()) return 0;
  // Only the first chord of a sequence counts.
  const QKeySequence first(keys[0]);
  // The three bits of shift run through all modifier combinations: 5 is Shift with Alt.
  for (int shift = 0; shift < 8; ++shift) {
    const int modifiers =
        ((shift & 1) ? scShift : 0) | ((shift & 2) ? scCtrl : 0) | ((shift & 4) ? scAlt : 0);
    for (int virtualKey = 1; virtualKey < 256; ++virtualKey) {
      if (KeySequenceOf(modifiers | virtualKey) == first) return modifiers | virtualKey;
    }
  }
  // Reached for keys without a pairing, and for Meta, which KeySequenceOf never sets.
  return 0;
}

}  // namespace veltrane::hosteditor
