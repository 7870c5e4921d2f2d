#pragma once
// Editor buffers as line lists, and the edit view, through the host's add-in interface.
//
// The operations share one slot each for a module, an editor, a view, a reader and a writer, so
// they are not reentrant: a view obtained here is held until FreeIDEView, and must be released
// before any other operation of this unit runs. Nothing here throws: failures are Results.

#include <string>

#include "platform/LineList.h"
#include "platform/Result.h"
#include "platform/ToolsAPI.h"

namespace veltrane {

// At package load: takes the unit's copy of the process's ToolServices.
void InitializeUIDEBuffer();
// At package unload: releases whatever is still held and drops the copy.
void FinalizeUIDEBuffer();

// The active unit's buffer, unsaved changes included.
LineList GetIDEBuffer();
// That file's buffer; empty, without a message, when the file is not open or reading fails.
LineList GetIDENamedBuffer(const std::string& FileName);
// The same, telling a failed read (as TIDEStream reads fail) from a file that is not open,
// which reads as an empty list.
Result<LineList> ReadIDENamedBuffer(const std::string& FileName);
// The active unit's buffer as GetIDEBuffer reads it, held as one text with views of its lines.
TextLines GetIDEBufferLines();

// Replaces the active unit's buffer with exactly these lines, as one undoable change. A failure
// (no tool services, no buffer for the current file, the host refusing to read or write) is told
// after every interface taken has been released.
Status SetIDEBuffer(const LineList& Lines);

// Whether the host has the file open.
bool IDEHasBuffer(const std::string& FileName);

// Brings the file's source to front and returns its first edit view, held until FreeIDEView;
// none when the file is not open or the host gives no view (nothing is then held).
TIEditView* GetIDEView(const std::string& FileName);
// The same for the active unit.
TIEditView* GetIDECurrentView();
// Releases the held view, its editor and its module, in that order.
void FreeIDEView();

// The project's file name as the host gives it; empty without tool services.
std::string GetIDEProjectName();
// The active unit's file name as the host gives it; empty without tool services.
std::string GetIDECurrentFileName();

// The unit's copy of the host's tool services, through which the add-in reaches the host; none
// when the host offers none.
TIToolServices* IDEToolServices();

}  // namespace veltrane
