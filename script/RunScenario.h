#pragma once
// Runs a scenario file against a world to its end, and ends the process as the scenario
// language says: 0 when it ran through, 2 when it could not be read or understood.

#include "script/Session.h"

namespace veltrane::script {

[[noreturn]] void RunScenarioFile(const char* path, const WorldFactory& makeWorld);

}  // namespace veltrane::script
