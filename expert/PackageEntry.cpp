// The package's entry points: the units' initialization in order and their finalization in
// reverse, each once however often the host calls.
#include "expert/AboutVeltrane.h"
#include "expert/VeltraneExpert.h"
#include "idebuffer/UIDEBuffer.h"
#include "navigator/FVeltrane.h"
#include "settings/FVeltraneOptions.h"

namespace veltrane {

namespace {

int initCount = 0;

}  // namespace

extern "C" void Initialize() {
  if (initCount++ > 0) return;
  InitializeUIDEBuffer();
  InitializeFVeltrane();
  InitializeAboutVeltrane();
  InitializeVeltraneExpert();
}

extern "C" void Finalize() {
  if (initCount == 0 || --initCount > 0) return;
  // The add-in's windows go first, while the options unit's globals still exist.
  FinalizeVeltraneExpert();
  FinalizeFVeltraneOptions();
  FinalizeFVeltrane();
  FinalizeUIDEBuffer();
}

}  // namespace veltrane
