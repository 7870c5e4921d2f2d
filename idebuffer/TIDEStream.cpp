/*
 * Moves text between the host's editor buffers and a line list. Reads go through ReadBuffer, which
 * fetches the buffer piece by piece and hands each piece to a sink: one sink adds up lengths, the
 * other writes into the stream's memory. A write first measures by such a read, then opens an
 * editor again for the change. Both work in the unit's shared slots, which a guard empties on
 * return, so one must end before the next begins.
 */
#include "idebuffer/TIDEStream.h"

#include <memory>
#include <new>

#include "idebuffer/IDEBufferUnit.h"

namespace veltrane {

namespace {

// One request leaves room for a NUL in the transfer buffer.
constexpr int kTransferSize = 16384;
constexpr int kRequestSize = kTransferSize - 1;

std::string Quoted(const std::string& fileName) {
  return "\"" + fileName + "\"";
}

// Releases the reader or writer slot, then the editor and the module, on every path.
template <auto Slot>
struct ReleaseOnExit {
  ReleaseOnExit() = default;
  // A copied guard would empty the slots when the first of the two goes, while the interfaces are
  // still in use.
  ReleaseOnExit(const ReleaseOnExit&) = delete;
  ReleaseOnExit& operator=(const ReleaseOnExit&) = delete;
  ~ReleaseOnExit() {
    IDEBufferUnitState& unit = ideBufferUnit();
    (unit.*Slot).reset();
    unit.editor.reset();
    unit.module.reset();
  }
};

// Fills the module and editor slots for fileName; the module slot stays empty when the file has
// no module. A module without an editor fails with kind.
Status OpenEditor(TIToolServices& services, const std::string& fileName, ErrorKind kind) {
  IDEBufferUnitState& unit = ideBufferUnit();
  unit.module = services.GetModuleInterface(fileName);
  if (!unit.module) return {};
  unit.editor = unit.module->GetEditorInterface();
  // The module is still in its slot here; the caller's guard, set up before this call, releases
  // it.
  if (!unit.editor) return Error{kind, "No editor for " + Quoted(fileName)};
  return {};
}

}  // namespace

TIDEStream::TIDEStream(std::string FileName, LineList* Lines)
    : FFileName(std::move(FileName)), FLines(Lines) {
  // Clear, GetLines and SetLines dereference the list without a check, so null has to stop here.
  if (!FLines) throw EIDEBufferError("TIDEStream.Create  : needs a list");
}

void TIDEStream::Clear() {
  FLines->clear();
  TMemoryStream::Clear();
}

std::string_view TIDEStream::GetMemoryText() {
  Seek(0, TSeekOrigin::soEnd);
  const char nul = '\0';
  Write(&nul, 1);
  SetSize(Size() - 1);
  // The view is taken after the size has dropped by one, so the added NUL is not part of it.
  // Without an earlier NUL, find gives npos and substr keeps everything; the four characters a, b,
  // NUL, c give "ab".
  const std::string_view content(Memory(), Size());
  return content.substr(0, content.find('\0'));
}

template <typename Sink>
Status TIDEStream::ReadBuffer(Sink&& sink) {
  const Result<TIToolServices*> services = UnitToolServices();
  if (!services) return services.error();
  const auto transfer = std::make_unique_for_overwrite<char[]>(kTransferSize);
  const ReleaseOnExit<&IDEBufferUnitState::reader> release;
  if (Status opened = OpenEditor(**services, FFileName, ErrorKind::Unreadable); !opened)
    return opened;
  IDEBufferUnitState& unit = ideBufferUnit();
  // No module counts as success with the sink never called, which gives a length of 0 or an empty
  // text.
  if (!unit.module) return {};
  unit.reader = unit.editor->CreateReader();
  if (!unit.reader) return Error{ErrorKind::Unreadable, "No reader for " + Quoted(FFileName)};
  int position = 0;
  int count;
  // A full request means more may follow: 40000 characters come as 16383, 16383 and 7234. A length
  // that is an exact multiple of 16383 takes one more request, which returns 0.
  do {
    count = unit.reader->GetText(position, transfer.get(), kRequestSize);
    // The sink trusts count as the length of valid data, so a count outside the request must not
    // reach it.
    if (count < 0 || count > kRequestSize)
      return Error{ErrorKind::Unreadable, "Reading " + Quoted(FFileName) + " failed"};
    try {
      sink(transfer.get(), count);
    } catch (const std::bad_alloc&) {
      // A buffer larger than the memory left is one that cannot be read.
      return Error{ErrorKind::Unreadable,
                   "Reading " + Quoted(FFileName) + " failed: too large to hold in memory"};
    }
    position += count;
  } while (count == kRequestSize);
  return {};
}

Result<int> TIDEStream::GetBufferSize() {
  int size = 0;
  if (Status read = ReadBuffer([&size](const char*, int count) { size += count; }); !read)
    return read.error();
  return size;
}

Result<std::string_view> TIDEStream::LoadFromIDE() {
  // This empties the caller's list too, not only the bytes.
  Clear();
  if (Status read = ReadBuffer([this](const char* data, int count) { Write(data, count); });
      !read) {
    Clear();
    return read.error();
  }
  return GetMemoryText();
}

Status TIDEStream::SaveToIDE(const std::string& Text) {
  // The measuring read uses the same module and editor slots and empties them on return, so it has
  // to finish before the writer's guard is set up.
  const Result<int> count = GetBufferSize();
  if (!count) return count.error();
  const Result<TIToolServices*> services = UnitToolServices();
  if (!services) return services.error();
  const ReleaseOnExit<&IDEBufferUnitState::writer> release;
  const std::string fileName = (*services)->GetCurrentFile();
  if (Status opened = OpenEditor(**services, fileName, ErrorKind::NotWritable); !opened)
    return opened;
  IDEBufferUnitState& unit = ideBufferUnit();
  // A read takes a missing module as empty text, but a write has nowhere to put its text.
  if (!unit.module) return Error{ErrorKind::NotFound, "No editor buffer for " + Quoted(fileName)};
  unit.writer = unit.editor->CreateUndoableWriter();
  if (!unit.writer) return Error{ErrorKind::NotWritable, "No writer for " + Quoted(fileName)};
  TIEditWriter& writer = *unit.writer;
  if (!writer.CopyTo(0) || !writer.DeleteTo(*count - 1) || !writer.Insert(Text))
    return Error{ErrorKind::NotWritable, "Writing " + Quoted(fileName) + " failed"};
  return {};
}

Result<LineList*> TIDEStream::GetLines() {
  // Lines already in the list are returned without asking the host; an empty list causes a new
  // read on each call.
  if (FLines->empty()) {
    const Result<std::string_view> text = LoadFromIDE();
    if (!text) return text.error();
    *FLines = SplitLines(*text);
  }
  return FLines;
}

std::string TIDEStream::SetLines(const LineList& Lines) {
  if (&Lines != FLines) *FLines = Lines;
  return JoinLines(*FLines);
}

}  // namespace veltrane
