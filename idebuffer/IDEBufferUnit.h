#pragma once
// The state of the unit UIDEBuffer: its copy of the host's tool services and one slot each for
// the interfaces its operations hold, shared by all of them (so they are not reentrant).

#include <memory>

#include "platform/Result.h"
#include "platform/ToolsAPI.h"

namespace veltrane {

struct IDEBufferUnitState {
  TIToolServices* toolServices = nullptr;
  std::unique_ptr<TIModuleInterface> module;
  std::unique_ptr<TIEditorInterface> editor;
  std::unique_ptr<TIEditView> view;
  std::unique_ptr<TIEditReader> reader;
  std::unique_ptr<TIEditWriter> writer;
};

IDEBufferUnitState& ideBufferUnit();

// The unit's copy of the tool services; NotFound when the host offers none.
Result<TIToolServices*> UnitToolServices();

}  // namespace veltrane
