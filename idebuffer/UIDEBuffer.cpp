/*
 * Offers editor buffers and edit views as plain functions over the unit's shared state.
 * InitializeUIDEBuffer must run first: without its copy of the services pointer, queries give
 * empty, false or null results and SetIDEBuffer fails. Buffer reads and writes go through a
 * TIDEStream that lives for one call, while a view stays in the shared slots until it is freed.
 */
#include "idebuffer/UIDEBuffer.h"

#include "idebuffer/IDEBufferUnit.h"
#include "idebuffer/TIDEStream.h"
#include "platform/runtime/HostRuntime.h"

namespace veltrane {

void InitializeUIDEBuffer() {
  ideBufferUnit().toolServices = ToolServices;
}

// The reader and writer were created by the editor, so they go before FreeIDEView drops the editor
// and module. The services pointer is cleared last.
void FinalizeUIDEBuffer() {
  IDEBufferUnitState& unit = ideBufferUnit();
  unit.writer.reset();
  unit.reader.reset();
  FreeIDEView();
  unit.toolServices = nullptr;
}

LineList GetIDEBuffer() {
  TIToolServices* services = ideBufferUnit().toolServices;
  if (!services) return {};
  return GetIDENamedBuffer(services->GetCurrentFile());
}

LineList GetIDENamedBuffer(const std::string& FileName) {
  // A failed read drops what it read; the caller sees an unopened file.
  return ReadIDENamedBuffer(FileName).value_or({});
}

Result<LineList> ReadIDENamedBuffer(const std::string& FileName) {
  LineList lines;
  TIDEStream stream(FileName, &lines);
  // On success the result points to the local list itself, so only the failure matters here.
  if (Result<LineList*> read = stream.GetLines(); !read) return read.error();
  return lines;
}

TextLines GetIDEBufferLines() {
  TIToolServices* services = ideBufferUnit().toolServices;
  if (!services) return {};
  // The stream's constructor insists on a list, though LoadFromIDE does no more than clear it.
  LineList unused;
  TIDEStream stream(services->GetCurrentFile(), &unused);
  // As GetIDENamedBuffer: a failed read drops what it read.
  const Result<std::string_view> text = stream.LoadFromIDE();
  // The view points into the stream's bytes, so the text is copied before the stream goes.
  return text ? TextLines(std::string(*text)) : TextLines();
}

Status SetIDEBuffer(const LineList& Lines) {
  const Result<TIToolServices*> services = UnitToolServices();
  if (!services) return services.error();
  // The stream gets a list of its own, so the caller's stays untouched.
  LineList copy;
  TIDEStream stream((*services)->GetCurrentFile(), &copy);
  return stream.SaveToIDE(stream.SetLines(Lines));
}

bool IDEHasBuffer(const std::string& FileName) {
  IDEBufferUnitState& unit = ideBufferUnit();
  if (!unit.toolServices) return false;
  // This takes over the shared module slot and empties it again, so it must not run while a view
  // is held.
  unit.module = unit.toolServices->GetModuleInterface(FileName);
  const bool open = unit.module != nullptr;
  unit.module.reset();
  return open;
}

TIEditView* GetIDEView(const std::string& FileName) {
  IDEBufferUnitState& unit = ideBufferUnit();
  if (!unit.toolServices) return nullptr;
  unit.module = unit.toolServices->GetModuleInterface(FileName);
  if (!unit.module) return nullptr;
  unit.module->ShowSource();
  unit.editor = unit.module->GetEditorInterface();
  unit.view = unit.editor ? unit.editor->GetView(0) : nullptr;
  // Also covers a missing editor; the module taken above is released, and the return below then
  // gives null.
  if (!unit.view) FreeIDEView();
  // The slot keeps ownership, so the caller must not delete the pointer.
  return unit.view.get();
}

TIEditView* GetIDECurrentView() {
  TIToolServices* services = ideBufferUnit().toolServices;
  if (!services) return nullptr;
  return GetIDEView(services->GetCurrentFile());
}

void FreeIDEView() {
  IDEBufferUnitState& unit = ideBufferUnit();
  unit.view.reset();
  unit.editor.reset();
  unit.module.reset();
}

std::string GetIDEProjectName() {
  TIToolServices* services = ideBufferUnit().toolServices;
  return services ? services->GetProjectName() : std::string();
}

std::string GetIDECurrentFileName() {
  TIToolServices* services = ideBufferUnit().toolServices;
  return services ? services->GetCurrentFile() : std::string();
}

TIToolServices* IDEToolServices() {
  return ideBufferUnit().toolServices;
}

}  // namespace veltrane
