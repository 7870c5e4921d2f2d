#pragma once
// Finding and replacing text in one editor, as the find bar asks for it.

#include <QString>

namespace veltrane::hosteditor {

class SourceEditor;

struct SearchOptions {
  bool matchCase = false;
  bool wholeWords = false;
};

// Selects the next (or previous) occurrence after the cursor, around the ends; false when there
// is none.
bool FindInEditor(SourceEditor& editor, const QString& text, SearchOptions options, bool forward);

// Replaces the selection when it is an occurrence of text, then selects the next one. True when
// it replaced one.
bool ReplaceInEditor(SourceEditor& editor, const QString& text, const QString& replacement,
                     SearchOptions options);

// Replaces every occurrence, as one change that one undo takes back; how many. What a
// replacement brings in is not searched again.
int ReplaceAllInEditor(SourceEditor& editor, const QString& text, const QString& replacement,
                       SearchOptions options);

}  // namespace veltrane::hosteditor
