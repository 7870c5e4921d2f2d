#pragma once
// What the add-in meets around it in a test or a benchmark: registry stores of its own in a
// temporary directory, a scripted toolkit, and a memory host offered as the host. Everything is
// put back when the world goes, also when a test fails half-way.

#include "memhost/MemoryHost.h"
#include "platform/Registry.h"
#include "platform/ScriptedToolkit.h"
#include "testing/InstalledToolkit.h"
#include "testing/TempDir.h"

namespace veltrane::support {

class AddinWorld {
 public:
  AddinWorld() {
    SetRegistryStore(HKEY_CURRENT_USER, dir / "user.reg");
    SetRegistryStore(HKEY_LOCAL_MACHINE, dir / "machine.reg", false);
    host.Install();
  }
  ~AddinWorld() { ResetRegistryStores(); }
  AddinWorld(const AddinWorld&) = delete;
  AddinWorld& operator=(const AddinWorld&) = delete;

  TempDir dir;
  ScriptedToolkit toolkit;
  MemoryHost host;

 private:
  InstalledToolkit installed_{toolkit};
};

}  // namespace veltrane::support
