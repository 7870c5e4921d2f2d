#pragma once
// A memory stream that carries one editor buffer between the host and a line list.

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/LineList.h"
#include "platform/MemoryStream.h"
#include "platform/Result.h"

namespace veltrane {

// What TIDEStream's constructor raises when it is given no list; every other failure is a
// Result.
class EIDEBufferError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Lives for one read or one write. The destructor frees the bytes and leaves the list alone.
// Reading and writing fail with the host's refusal: NotFound without tool services (or, for a
// write, without a buffer), Unreadable when the host gives no editor or reader or a request
// fails, NotWritable when it gives no writer or refuses a change.
class TIDEStream final : public TMemoryStream {
 public:
  // Reads the buffer of FileName into Lines, or writes Lines back; Lines stays the caller's.
  // Raises EIDEBufferError "TIDEStream.Create  : needs a list" when Lines is none.
  TIDEStream(std::string FileName, LineList* Lines);

  // Empties the list and the bytes.
  void Clear();
  // The content up to its first NUL, with a NUL kept in memory right behind the content;
  // the view lasts until the stream changes.
  std::string_view GetMemoryText();
  // The buffer's length in characters, 0 when the file is not open.
  Result<int> GetBufferSize();
  // The buffer's text, empty when the file is not open; a view of the stream's bytes. What a
  // failed read took is dropped.
  Result<std::string_view> LoadFromIDE();
  // Replaces the active unit's buffer (whatever the file name) with Text.
  Status SaveToIDE(const std::string& Text);
  // The list as it is when it holds lines, else filled from the buffer.
  Result<LineList*> GetLines();
  // The list becomes a copy of Lines (unless it is that list); returns it as text.
  std::string SetLines(const LineList& Lines);

  const std::string& FileName() const { return FFileName; }

 private:
  template <typename Sink>
  Status ReadBuffer(Sink&& sink);

  std::string FFileName;
  LineList* FLines;
};

}  // namespace veltrane
