#pragma once
// The world of veltrane-host --script: the host editor's own window, with files named as the
// scenario names them and edit views of the scenario's size, its tool services as the add-in
// sees them (saying what the add-in opens and brings to front, with the scenario's faults), the
// Qt toolkit answering with the scenario's screen and clock, and the add-in's real windows.

#include <memory>

#include "script/Session.h"

namespace veltrane::hosteditor {

std::unique_ptr<script::ScriptWorld> NewEditorWorld(script::Session& session);

}  // namespace veltrane::hosteditor
