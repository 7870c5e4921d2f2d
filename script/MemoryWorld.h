#pragma once
// The world of veltrane-script: the memory host and the scripted toolkit, with the scenario's
// screen, clock and view size, and the add-in's windows acted on through their components.

#include <memory>

#include "script/Session.h"

namespace veltrane::script {

std::unique_ptr<ScriptWorld> NewMemoryWorld(Session& session);

}  // namespace veltrane::script
