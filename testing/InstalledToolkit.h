#pragma once
// Installs a toolkit, most often a test's ScriptedToolkit, as the one the add-in talks to, for
// as long as this object lives: a test that fails half-way leaves no destroyed toolkit behind.

#include "platform/ToolkitServices.h"

namespace veltrane::support {

class InstalledToolkit final {
 public:
  explicit InstalledToolkit(ToolkitServices& toolkit) { SetToolkit(&toolkit); }
  ~InstalledToolkit() { SetToolkit(nullptr); }
  InstalledToolkit(const InstalledToolkit&) = delete;
  InstalledToolkit& operator=(const InstalledToolkit&) = delete;
};

}  // namespace veltrane::support
