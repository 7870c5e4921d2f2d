#include "host/ShortCutKeys.h"

#include <gtest/gtest.h>

#include "platform/ShortCut.h"

namespace veltrane::hosteditor {
namespace {

TEST(ShortCutKeysTest, shortcutValuesBecomeTheKeysTheyName) {
  struct Case {
    int shortCut;
    const char* keys;  // Qt's portable text
  };
  const Case cases[] = {
      {scCtrl | 'W', "Ctrl+W"},
      {scShift | scCtrl | scAlt | '7', "Ctrl+Alt+Shift+7"},
      {112, "F1"},
      {scShift | 123, "Shift+F12"},
      {13, "Return"},
      {27, "Esc"},
      {scCtrl | 33, "Ctrl+PgUp"},
      {46, "Del"},
      {scAlt | 40, "Alt+Down"},
      {96 + 5, "Num+5"},
      {scCtrl | 107, "Ctrl+Num++"},
      {188, ","},
      {0, ""},
      {scCtrl, ""},  // a modifier alone names no key
      {255, ""},     // a key without a name
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeySequenceOf(c.shortCut).toString(QKeySequence::PortableText).toStdString(), c.keys)
        << c.shortCut;
    // Back again: a value whose keys have a name is the one those keys give.
    EXPECT_EQ(ShortCutOf(KeySequenceOf(c.shortCut)), *c.keys ? c.shortCut : 0) << c.shortCut;
  }
}

}  // namespace
}  // namespace veltrane::hosteditor
