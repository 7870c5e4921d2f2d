#pragma once
// One open file: a QScintilla editor with the Pascal lexer, holding the file's text as UTF-8
// bytes (the characters of the host's readers and writers), its encoding and its stamp on disk.

#include <Qsci/qsciscintilla.h>

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/DiskFile.h"
#include "host/TextEncoding.h"
#include "platform/ToolsAPI.h"

namespace veltrane::hosteditor {

class SourceEditor final : public QsciScintilla {
  Q_OBJECT

 public:
  explicit SourceEditor(QWidget* parent = nullptr);

  // Reads the file into the editor, without undo history; fails as ReadFileInto does, with
  // "PATH: why". fileName should be canonical.
  Status Load(const std::string& fileName);
  // A buffer of that name holding text that is not saved, whatever the disk holds.
  void Adopt(const std::string& fileName, std::string_view text);
  // The file read again, as one undoable change that leaves the buffer unmodified.
  Status Reload();

  const std::string& FileName() const { return fileName_; }
  QString DisplayName() const;  // the file-name part
  SourceEncoding Encoding() const { return encoding_; }
  void SetEncoding(SourceEncoding encoding) { encoding_ = encoding; }
  const FileStamp& DiskStamp() const { return diskStamp_; }
  // Modified, or its file is gone from the disk: closing it would lose its text.
  bool NeedsSaving() const { return isModified() || !diskStamp_.exists; }
  void SetDiskStamp(const FileStamp& stamp) { diskStamp_ = stamp; }
  // Read or saved once, and deleted since by someone else: until it is saved again, the buffer
  // is all that is left of it.
  bool DeletedOnDisk() const { return deletedOnDisk_; }
  void SetDeletedOnDisk(bool deleted) { deletedOnDisk_ = deleted; }
  // Why the user may not write the file ("PATH: why"), as of the last check; empty when they may.
  const std::string& ReadOnlyReason() const { return readOnlyReason_; }
  void CheckWritable();

  // The buffer now stands for that file, which it was just saved to.
  void Rename(const std::string& fileName) { fileName_ = fileName; }

  // The text byte for byte, and its length in bytes.
  std::string Bytes() const;
  long Length() const;
  // Copies at most count bytes from position; how many.
  long CopyBytes(long position, char* buffer, long count) const;
  // Replaces the bytes from..to (not including to) with text.
  void ReplaceBytes(long from, long to, std::string_view text);
  // Grows with every change of the text, whoever makes it.
  std::uint64_t ChangeCount() const { return changeCount_; }
  // Marks the text as the saved one.
  void SetSavePoint();

  // The edit view's positions, column and line from 1; columns count tabs as the view shows them.
  TEditPos Cursor() const;
  void SetCursor(TEditPos position);
  TEditPos TopLeft() const;
  void SetTopLeft(TEditPos position);
  TEditSize VisibleSize() const;
  // The size the view reports, whatever the widget's; none: the widget's.
  void SetReportedSize(std::optional<TEditSize> size) { reportedSize_ = size; }

  // Takes a key away from the editor's own commands, so that a menu shortcut on it fires.
  void ReleaseKey(const QKeySequence& key);

  // A closed editor waits for its deletion; the interfaces handed out for it fail from now on.
  void MarkClosed() { closed_ = true; }
  bool IsClosed() const { return closed_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SetBytes(std::string_view bytes);
  double CharWidth() const;
  void UpdateMarginWidth();

  std::string fileName_;
  SourceEncoding encoding_ = SourceEncoding::Utf8;
  FileStamp diskStamp_;
  bool deletedOnDisk_ = false;
  std::string readOnlyReason_;
  std::uint64_t changeCount_ = 0;
  bool closed_ = false;
  std::optional<TEditSize> reportedSize_;
};

}  // namespace veltrane::hosteditor
