#pragma once
// The add-in's shortcut values (platform/ShortCut.h) as Qt key sequences.

#include <QKeySequence>

namespace veltrane::hosteditor {

// The empty sequence for 0 and for a key Qt has no name for.
QKeySequence KeySequenceOf(int shortCut);
// The shortcut value whose key sequence is the first key of keys; 0 for none.
int ShortCutOf(const QKeySequence& keys);

}  // namespace veltrane::hosteditor
