/*
 * Keeps one file's text in a Scintilla buffer and translates between its byte offsets and the
 * column and line positions, counted from 1, that callers use. Load and Reload read the file,
 * decode it to UTF-8, take its stamp and mark the result as saved; Adopt puts in text that stays
 * unsaved. A change of the text comes back through textChanged, which raises the change count and
 * refits the line-number margin. The scrolling and size methods share CharWidth to turn pixels
 * into columns.
 */
#include "host/SourceEditor.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexerpascal.h>

#include <QFontDatabase>
#include <QKeyEvent>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/SourceText.h"

namespace veltrane::hosteditor {

namespace {

QFont EditorFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::Monospace);
  font.setPointSize(10);
  return font;
}

// Line ends typed into a file stay those it already has.
int EolModeOf(std::string_view text) {
  // The first line end decides for the whole text: "a\r\nb\n" gives CRLF, because '\r' at 1 is
  // followed by '\n' at 2. Text without a line end gets LF.
  const std::size_t end = text.find_first_of("\r\n");
  if (end == std::string_view::npos || text[end] == '\n') return QsciScintillaBase::SC_EOL_LF;
  // The size check comes first, so that a '\r' in last place is not followed by a read past the
  // end; it counts as CR.
  return end + 1 < text.size() && text[end + 1] == '\n' ? QsciScintillaBase::SC_EOL_CRLF
                                                        : QsciScintillaBase::SC_EOL_CR;
}

}  // namespace

SourceEditor::SourceEditor(QWidget* parent) : QsciScintilla(parent) {
  setUtf8(true);
  const QFont font = EditorFont();
  auto* lexer = new QsciLexerPascal(this);
  lexer->setDefaultFont(font);
  // The lexer's own fonts differ per style; only their weight and slant are kept.
  for (int style = 0; style < 128; ++style) {
    // Numbers without a description are not styles of this lexer.
    if (lexer->description(style).isEmpty()) continue;
    QFont styled = font;
    styled.setBold(lexer->font(style).bold());
    styled.setItalic(lexer->font(style).italic());
    lexer->setFont(styled, style);
  }
  setLexer(lexer);
  setFont(font);

  setMarginType(0, NumberMargin);
  setMarginsFont(font);
  setMarginLineNumbers(0, true);
  // Margin 1 has a width by default; zero hides it.
  setMarginWidth(1, 0);
  setCaretLineVisible(true);
  setCaretLineBackgroundColor(QColor(0xFF, 0xF5, 0xD0));
  setBraceMatching(SloppyBraceMatch);
  setAutoIndent(true);
  setIndentationsUseTabs(false);
  setTabWidth(2);
  // The add-in places a declaration near the top of the view even at the end of a file.
  SendScintilla(SCI_SETENDATLASTLINE, 0UL);
  // The horizontal scroll bar follows the longest line shown rather than a fixed width.
  SendScintilla(SCI_SETSCROLLWIDTH, 1UL);
  // Tracking widens the scroll range from the 1 pixel set above as longer lines are displayed.
  SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1UL);

  connect(this, &QsciScintilla::textChanged, this, [this] {
    ++changeCount_;
    UpdateMarginWidth();
  });
  // Nothing has changed the text yet, so the first width is set by hand.
  UpdateMarginWidth();
}

Status SourceEditor::Load(const std::string& fileName) {
  std::string bytes;
  // A failed read returns before a member is touched: the editor keeps its old name, stamp and
  // text.
  if (Status read = ReadFileInto(fileName, &bytes); !read) return read;
  DecodedSource decoded = DecodeSource(bytes);
  fileName_ = fileName;
  encoding_ = decoded.encoding;
  diskStamp_ = StampOf(fileName);
  // Checks fileName_, so the name must be set before this.
  CheckWritable();
  SetBytes(decoded.text);
  // Filling the buffer was itself recorded for undo; without this, the first undo would empty the
  // editor.
  SendScintilla(SCI_EMPTYUNDOBUFFER);
  SetSavePoint();
  // The mode applies to line ends typed from now on; those in the text are not converted.
  SendScintilla(SCI_SETEOLMODE, static_cast<unsigned long>(EolModeOf(decoded.text)));
  SendScintilla(SCI_GOTOPOS, 0UL);
  return {};
}

// Sets no save point and leaves encoding_ as it was, so the text put in counts as an unsaved edit.
void SourceEditor::Adopt(const std::string& fileName, std::string_view text) {
  fileName_ = fileName;
  diskStamp_ = StampOf(fileName);
  CheckWritable();
  ReplaceBytes(0, Length(), text);
  SendScintilla(SCI_SETEOLMODE, static_cast<unsigned long>(EolModeOf(text)));
}

Status SourceEditor::Reload() {
  std::string bytes;
  if (Status read = ReadFileInto(fileName_, &bytes); !read) return read;
  DecodedSource decoded = DecodeSource(bytes);
  // Taken before the replacement, which moves both. They are kept as lines and columns, since byte
  // offsets would mean other places in the new text.
  const TEditPos cursor = Cursor();
  const TEditPos top = TopLeft();
  encoding_ = decoded.encoding;
  diskStamp_ = StampOf(fileName_);
  deletedOnDisk_ = false;
  CheckWritable();
  // Replacing is a deletion and an insertion; the group makes them one undo step.
  beginUndoAction();
  ReplaceBytes(0, Length(), decoded.text);
  endUndoAction();
  // Set after the replacement, so undoing the reload makes the buffer modified again.
  SetSavePoint();
  SetCursor(cursor);
  SetTopLeft(top);
  return {};
}

void SourceEditor::CheckWritable() {
  const Status writable = MayWriteFile(fileName_);
  readOnlyReason_ = writable ? std::string() : writable.error().message;
}

QString SourceEditor::DisplayName() const {
  const std::size_t slash = fileName_.rfind('/');
  return QString::fromStdString(slash == std::string::npos ? fileName_
                                                           : fileName_.substr(slash + 1));
}

// Copies at once, because Scintilla's pointer holds only until the next change. The length is
// given explicitly, so a NUL in the text does not cut it short.
std::string SourceEditor::Bytes() const {
  const auto* text = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
  return text ? std::string(text, static_cast<std::size_t>(Length())) : std::string();
}

long SourceEditor::Length() const {
  return SendScintilla(SCI_GETLENGTH);
}

// Clamps the range to the text: with 100 bytes, position 90 and count 20 copy 10. The buffer must
// have room for count bytes and gets no closing NUL. The result is 0 when nothing is in range and
// -1 when Scintilla gives no pointer.
long SourceEditor::CopyBytes(long position, char* buffer, long count) const {
  const long length = Length();
  position = std::clamp(position, 0L, length);
  count = std::clamp(count, 0L, length - position);
  if (count == 0) return 0;
  const long address =
      SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(position), count);
  const auto* text = reinterpret_cast<const char*>(address);
  if (!text) return -1;
  std::memcpy(buffer, text, static_cast<std::size_t>(count));
  return count;
}

// Works on Scintilla's target, not the selection. Both ends are byte offsets; equal ends insert,
// and empty text deletes. The size is passed along, so NULs are kept.
void SourceEditor::ReplaceBytes(long from, long to, std::string_view text) {
  SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(from), to);
  SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(text.size()), text.data());
}

void SourceEditor::SetSavePoint() {
  SendScintilla(SCI_SETSAVEPOINT);
}

void SourceEditor::SetBytes(std::string_view bytes) {
  SendScintilla(SCI_CLEARALL);
  SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.data());
}

TEditPos SourceEditor::Cursor() const {
  const long position = SendScintilla(SCI_GETCURRENTPOS);
  const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
  // Tabs are expanded here: behind one leading tab of width 2 the column is 2, reported as 3.
  const long column = SendScintilla(SCI_GETCOLUMN, static_cast<unsigned long>(position));
  // Col has 16 bits, so a column beyond 32767 is reported as 32767 instead of wrapping to a
  // negative one.
  return {static_cast<std::int16_t>(std::min<long>(column + 1, INT16_MAX)),
          static_cast<std::int32_t>(line + 1)};
}

void SourceEditor::SetCursor(TEditPos position) {
  const long lines = SendScintilla(SCI_GETLINECOUNT);
  const long line = std::clamp<long>(position.Line - 1, 0, lines - 1);
  const long column = std::max<long>(position.Col - 1, 0);
  // A column past the end of the line gives the line's end, so the cursor never spills into the
  // next line.
  const long at = SendScintilla(SCI_FINDCOLUMN, static_cast<unsigned long>(line), column);
  SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(at));
}

TEditPos SourceEditor::TopLeft() const {
  const long visible = SendScintilla(SCI_GETFIRSTVISIBLELINE);
  // The first visible line counts displayed lines, which differ from the text's lines once some
  // are folded or wrapped.
  const long line = SendScintilla(SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(visible));
  // The scroll offset is in pixels: 80 at 8 pixels a character is column 10, reported as 11.
  // SetTopLeft reverses this, turning 11 back into 80.
  const long column = std::lround(static_cast<double>(SendScintilla(SCI_GETXOFFSET)) / CharWidth());
  return {static_cast<std::int16_t>(std::min<long>(column + 1, INT16_MAX)),
          static_cast<std::int32_t>(line + 1)};
}

void SourceEditor::SetTopLeft(TEditPos position) {
  const long lines = SendScintilla(SCI_GETLINECOUNT);
  const long line = std::clamp<long>(position.Line - 1, 0, lines - 1);
  const long visible = SendScintilla(SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(line));
  SendScintilla(SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(visible));
  const long offset = std::lround(std::max(position.Col - 1, 0) * CharWidth());
  SendScintilla(SCI_SETXOFFSET, static_cast<unsigned long>(offset));
}

TEditSize SourceEditor::VisibleSize() const {
  if (reportedSize_) return *reportedSize_;
  int marginsWidth = 0;
  for (int margin = 0; margin < margins(); ++margin) marginsWidth += marginWidth(margin);
  // The viewport includes the margins, so they come off first: 850 pixels less 50, at 8 a
  // character, show 100 columns. A partly visible column is not counted.
  const int width = std::max(viewport()->width() - marginsWidth, 0);
  return {static_cast<int>(width / CharWidth()),
          static_cast<int>(SendScintilla(SCI_LINESONSCREEN))};
}

void SourceEditor::ReleaseKey(const QKeySequence& key) {
  if (key.isEmpty()) return;
  // Only the first key of a sequence is compared. A command can have two bindings, and both are
  // checked below.
  const int combined = key[0].toCombined();
  for (QsciCommand* command : standardCommands()->commands()) {
    if (command->key() == combined) command->setKey(0);
    if (command->alternateKey() == combined) command->setAlternateKey(0);
  }
}

// A key held with Ctrl or Alt is a command or nothing. X gives such a key its character all the
// same ("1" for Ctrl+1, "!" for Ctrl+Shift+1, "q" for Alt+Q), which QScintilla would type when
// no command of its own is bound to the key; without the character it runs its command, if any,
// and passes the key on otherwise. AltGr is neither, so what it types still comes.
void SourceEditor::keyPressEvent(QKeyEvent* event) {
  constexpr Qt::KeyboardModifiers commandModifiers =
      Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  // Shift is not among these modifiers, so capitals are typed as usual.
  if (!(event->modifiers() & commandModifiers) || event->text().isEmpty()) {
    QsciScintilla::keyPressEvent(event);
    return;
  }
  // The copy keeps the key, modifiers and native codes, by which commands are found, and drops
  // only the text.
  QKeyEvent bare(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                 event->nativeVirtualKey(), event->nativeModifiers(), QString(),
                 event->isAutoRepeat(), static_cast<quint16>(event->count()), event->device());
  QsciScintilla::keyPressEvent(&bare);
  // Qt looks at the original event to decide whether the parent gets it, so the copy's answer must
  // be carried back.
  event->setAccepted(bare.isAccepted());
}

double SourceEditor::CharWidth() const {
  // Style 0 is the lexer's plain text, and every style has the same monospaced font; a long
  // run measures the fractional width that a single character's whole pixels would hide.
  const std::string run(100, 'M');
  const long width = SendScintilla(SCI_TEXTWIDTH, 0UL, run.c_str());
  // A run 783 pixels wide gives 7.83 a character. The lower bound of 1 keeps the callers'
  // divisions from dividing by zero.
  return std::max(static_cast<double>(width) / 100.0, 1.0);
}

void SourceEditor::UpdateMarginWidth() {
  const long lines = SendScintilla(SCI_GETLINECOUNT);
  // The margin is as wide as a string of nines, one more than the line count has digits: 1000
  // lines give "99999".
  setMarginWidth(0, QString(QString::number(lines).size() + 1, QLatin1Char('9')));
}

}  // namespace veltrane::hosteditor
