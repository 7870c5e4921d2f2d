/*
 * Finds and replaces text through two routes: the editor's own findFirst, which moves the
 * selection, and Scintilla's search target, which leaves it alone. Replacing one occurrence first
 * checks the selection by a target search, then moves on with FindInEditor. Replacing all loops
 * over the target from the start of the text to its end.
 */
#include "host/TextSearch.h"

#include "host/SourceEditor.h"

namespace veltrane::hosteditor {

namespace {

int SearchFlags(SearchOptions options) {
  return (options.matchCase ? QsciScintillaBase::SCFIND_MATCHCASE : 0) |
         (options.wholeWords ? QsciScintillaBase::SCFIND_WHOLEWORD : 0);
}

// The selection is an occurrence when a search confined to it matches all of it.
bool SelectionIsOccurrence(SourceEditor& editor, const QByteArray& text, SearchOptions options) {
  const long from = editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
  const long to = editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
  // Both sides are byte counts, since the text is passed as UTF-8: "é" counts as 2.
  if (to - from != text.size()) return false;
  editor.SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS,
                       static_cast<unsigned long>(SearchFlags(options)));
  editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(from), to);
  return editor.SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET,
                              static_cast<unsigned long>(text.size()), text.constData()) == from;
}

}  // namespace

bool FindInEditor(SourceEditor& editor, const QString& text, SearchOptions options, bool forward) {
  if (text.isEmpty()) return false;
  // The fixed arguments turn regular expressions off and wrapping on.
  return editor.findFirst(text, false, options.matchCase, options.wholeWords, true, forward);
}

bool ReplaceInEditor(SourceEditor& editor, const QString& text, const QString& replacement,
                     SearchOptions options) {
  if (text.isEmpty()) return false;
  const bool replaced = SelectionIsOccurrence(editor, text.toUtf8(), options);
  if (replaced) editor.replaceSelectedText(replacement);
  FindInEditor(editor, text, options, true);
  return replaced;
}

int ReplaceAllInEditor(SourceEditor& editor, const QString& text, const QString& replacement,
                       SearchOptions options) {
  const QByteArray find = text.toUtf8();
  const QByteArray with = replacement.toUtf8();
  // An empty text must stop here, as the loop below ends only when a search fails.
  if (find.isEmpty()) return 0;
  editor.SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS,
                       static_cast<unsigned long>(SearchFlags(options)));
  int count = 0;
  long from = 0;
  editor.beginUndoAction();
  for (;;) {
    // The end is read anew on each pass, because a replacement may change the length.
    editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(from),
                         editor.Length());
    if (editor.SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET,
                             static_cast<unsigned long>(find.size()), find.constData()) < 0)
      break;
    editor.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET,
                         static_cast<unsigned long>(with.size()), with.constData());
    // Going on behind the inserted text keeps the loop finite: replacing "a" with "aa" in "aba"
    // resumes at 2, finds the last "a" at 3 and stops with a count of 2.
    from = editor.SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
    ++count;
  }
  editor.endUndoAction();
  return count;
}

}  // namespace veltrane::hosteditor
