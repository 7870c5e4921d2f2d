/*
 * Folds Pascal code by the declarations found in the text instead of by the lexer.
 * EnableCodeFolding sets up the margin and a timer that each edit restarts, so RefreshFolding runs
 * once typing pauses. That scans the text, turns the folding ranges into one level per line with
 * FoldLevels, and sends Scintilla only the levels that changed.
 */
#include "host/CodeFolding.h"

#include <QTimer>
#include <algorithm>

#include "host/SourceEditor.h"
#include "symbols/ScanDeclarations.h"

namespace veltrane::hosteditor {

namespace {

constexpr int kFoldMargin = 2;
// Long enough that typing does not scan the unit at every key.
constexpr int kRefreshDelayMs = 300;

}  // namespace

std::vector<int> FoldLevels(const std::vector<lsp::FoldingRange>& ranges, int lineCount) {
  const auto count = static_cast<std::size_t>(std::max(lineCount, 0));
  // The extra slot takes the fall of a range that reaches the last line or beyond.
  std::vector<int> depthChange(count + 1, 0);
  std::vector<bool> header(count, false);
  for (const lsp::FoldingRange& range : ranges) {
    // A range within one line has nothing to hide, and one starting past the text has no header
    // line.
    if (range.endLine <= range.startLine || range.startLine >= count) continue;
    header[range.startLine] = true;
    ++depthChange[range.startLine + 1];
    --depthChange[std::min<std::size_t>(range.endLine + 1, count)];
  }
  std::vector<int> levels(count);
  int depth = 0;
  for (std::size_t line = 0; line < count; ++line) {
    depth += depthChange[line];
    levels[line] = (QsciScintillaBase::SC_FOLDLEVELBASE + depth) |
                   (header[line] ? QsciScintillaBase::SC_FOLDLEVELHEADERFLAG : 0);
  }
  return levels;
}

void RefreshFolding(SourceEditor* editor) {
  const std::string text = editor->Bytes();
  const symbols::FileSymbols symbols = symbols::ScanDeclarations(text, editor->FileName());
  const int lines = static_cast<int>(editor->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
  const std::vector<int> levels = FoldLevels(lsp::FoldingRanges(symbols, text), lines);
  for (int line = 0; line < lines; ++line) {
    const auto at = static_cast<unsigned long>(line);
    const long level = levels[static_cast<std::size_t>(line)];
    // A line that stops being a folded header shows what it hid, or nothing could unfold it.
    const long old = editor->SendScintilla(QsciScintillaBase::SCI_GETFOLDLEVEL, at);
    // Leaves unchanged lines alone, so an edit that moves no declaration sends no new levels.
    if (old == level) continue;
    if ((old & QsciScintillaBase::SC_FOLDLEVELHEADERFLAG) &&
        !(level & QsciScintillaBase::SC_FOLDLEVELHEADERFLAG) &&
        !editor->SendScintilla(QsciScintillaBase::SCI_GETFOLDEXPANDED, at))
      editor->SendScintilla(QsciScintillaBase::SCI_FOLDLINE, at,
                            static_cast<long>(QsciScintillaBase::SC_FOLDACTION_EXPAND));
    // Set only after the expansion above, which needs the line to be a header still.
    editor->SendScintilla(QsciScintillaBase::SCI_SETFOLDLEVEL, at, level);
  }
}

void EnableCodeFolding(SourceEditor* editor) {
  editor->setFolding(QsciScintilla::BoxedTreeFoldStyle, kFoldMargin);
  // The levels are ours: the Pascal lexer's own folding would set them again at each styling.
  editor->SendScintilla(QsciScintillaBase::SCI_SETPROPERTY, "fold", "0");
  // The editor owns the timer as its parent, so the pointer captured below cannot outlive it.
  auto* timer = new QTimer(editor);
  timer->setSingleShot(true);
  timer->setInterval(kRefreshDelayMs);
  QObject::connect(timer, &QTimer::timeout, editor, [editor] { RefreshFolding(editor); });
  QObject::connect(editor, &QsciScintilla::textChanged, timer, qOverload<>(&QTimer::start));
  // The timer starts only at a text change, so the text already loaded gets its levels here.
  RefreshFolding(editor);
}

}  // namespace veltrane::hosteditor
