/*
 * Carries text between a host editor buffer and a line list through the slots of ideBufferUnit().
 * Reading passes the buffer in chunks to a sink that either counts or stores them, and what is
 * stored is cut at its first NUL. Saving measures first, then replaces the text through an
 * undoable writer. Each transfer sets up a ReleaseOnExit before it fills a slot, so the slots are
 * empty again after a return or a throw, and two transfers must not overlap.
 */
#include "idebuffer/TIDEStream.h"

#include <memory>

#include "idebuffer/IDEBufferUnit.h"

namespace veltrane {

namespace {

// One request leaves room for a NUL in the transfer buffer.
constexpr int kTransferSize = 16384;
constexpr int kRequestSize = kTransferSize - 1;

TIToolServices& Services() {
  TIToolServices* services = ideBufferUnit().toolServices;
  if (!services) throw EIDEBufferError("ToolServices Unavailable !");
  return *services;
}

std::string Quoted(const std::string& fileName) {
  return "\"" + fileName + "\"";
}

// Releases the reader or writer slot, then the editor and the module, on every path.
template <auto Slot>
struct ReleaseOnExit {
  ReleaseOnExit() = default;
  // A copy's destructor would empty the slots while the transfer still uses them.
  ReleaseOnExit(const ReleaseOnExit&) = delete;
  ReleaseOnExit& operator=(const ReleaseOnExit&) = delete;
  ~ReleaseOnExit() {
    IDEBufferUnitState& unit = ideBufferUnit();
    (unit.*Slot).reset();
    unit.editor.reset();
    unit.module.reset();
  }
};

// Fills the module and editor slots for fileName; false when the file has no module.
bool OpenEditor(TIToolServices& services, const std::string& fileName) {
  // A throw or a false return may leave the module slot filled or reset; the caller's
  // ReleaseOnExit does the cleanup, so it must exist before this call.
  IDEBufferUnitState& unit = ideBufferUnit();
  unit.module = services.GetModuleInterface(fileName);
  if (!unit.module) return false;
  unit.editor = unit.module->GetEditorInterface();
  if (!unit.editor) throw EIDEBufferError("No editor for " + Quoted(fileName));
  return true;
}

}  // namespace

TIDEStream::TIDEStream(std::string FileName, LineList* Lines)
    : FFileName(std::move(FileName)), FLines(Lines) {
  if (!FLines) throw EIDEBufferError("TIDEStream.Create  : needs a list");
}

void TIDEStream::Clear() {
  FLines->clear();
  TMemoryStream::Clear();
}

std::string_view TIDEStream::GetMemoryText() {
  // Appends at the end wherever the position was. With "abc" the size goes to 4 and back to 3, and
  // the NUL stays behind the content.
  Seek(0, TSeekOrigin::soEnd);
  const char nul = '\0';
  Write(&nul, 1);
  SetSize(Size() - 1);
  const std::string_view content(Memory(), Size());
  return content.substr(0, content.find('\0'));
}

template <typename Sink>
void TIDEStream::ReadBuffer(Sink&& sink) {
  TIToolServices& services = Services();
  const auto transfer = std::make_unique_for_overwrite<char[]>(kTransferSize);
  const ReleaseOnExit<&IDEBufferUnitState::reader> release;
  if (!OpenEditor(services, FFileName)) return;
  IDEBufferUnitState& unit = ideBufferUnit();
  unit.reader = unit.editor->CreateReader();
  if (!unit.reader) throw EIDEBufferError("No reader for " + Quoted(FFileName));
  int position = 0;
  int count;
  do {
    count = unit.reader->GetText(position, transfer.get(), kRequestSize);
    // Checked before the sink runs, so a bad count never makes it read beyond the transfer buffer.
    if (count < 0 || count > kRequestSize) {
      throw EIDEBufferError("Reading " + Quoted(FFileName) + " failed");
    }
    sink(transfer.get(), count);
    position += count;
  } while (count == kRequestSize);
}

int TIDEStream::GetBufferSize() {
  int size = 0;
  ReadBuffer([&size](const char*, int count) { size += count; });
  return size;
}

std::string_view TIDEStream::LoadFromIDE() {
  Clear();
  ReadBuffer([this](const char* data, int count) { Write(data, count); });
  return GetMemoryText();
}

void TIDEStream::SaveToIDE(const std::string& Text) {
  // Measured before the writer is opened, because GetBufferSize fills the module and editor slots
  // itself and empties them on its way out.
  const int count = GetBufferSize();
  TIToolServices& services = Services();
  const ReleaseOnExit<&IDEBufferUnitState::writer> release;
  const std::string fileName = services.GetCurrentFile();
  if (!OpenEditor(services, fileName)) {
    throw EIDEBufferError("No editor buffer for " + Quoted(fileName));
  }
  IDEBufferUnitState& unit = ideBufferUnit();
  unit.writer = unit.editor->CreateUndoableWriter();
  if (!unit.writer) throw EIDEBufferError("No writer for " + Quoted(fileName));
  TIEditWriter& writer = *unit.writer;
  if (!writer.CopyTo(0) || !writer.DeleteTo(count - 1) || !writer.Insert(Text)) {
    throw EIDEBufferError("Writing " + Quoted(fileName) + " failed");
  }
}

LineList& TIDEStream::GetLines() {
  // An empty list counts as not yet loaded, so a buffer that gives no lines is read again on the
  // next call.
  if (FLines->empty()) *FLines = SplitLines(LoadFromIDE());
  return *FLines;
}

std::string TIDEStream::SetLines(const LineList& Lines) {
  if (&Lines != FLines) *FLines = Lines;
  return JoinLines(*FLines);
}

}  // namespace veltrane
