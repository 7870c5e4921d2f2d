#pragma once
// What the benchmarks of the navigator share: the add-in loaded into a memory host with a unit in
// the current buffer and the navigator created, and a generated unit of a chosen size.

#include <memory>
#include <string>

#include "expert/VeltraneExpert.h"
#include "navigator/FVeltrane.h"
#include "testing/AddinWorld.h"

namespace veltrane::bench {

class NavigatorWorld {
 public:
  explicit NavigatorWorld(std::string text) {
    world_.host.SetBuffer("unit.pas", std::move(text));
    Initialize();
    VeltraneForm = std::make_unique<TVeltraneForm>();
  }
  ~NavigatorWorld() {
    VeltraneForm.reset();
    Finalize();
  }
  NavigatorWorld(const NavigatorWorld&) = delete;
  NavigatorWorld& operator=(const NavigatorWorld&) = delete;

  TVeltraneForm& Form() { return *VeltraneForm; }
  support::AddinWorld& Addin() { return world_; }

 private:
  support::AddinWorld world_;
};

// Functions declared in the interface and defined in the implementation: two outline nodes
// each.
inline std::string GeneratedUnit(int functions) {
  std::string text = "unit Big;\r\ninterface\r\n";
  for (int k = 0; k < functions; ++k) text += "function F" + std::to_string(k) + ": Integer;\r\n";
  text += "implementation\r\n";
  for (int k = 0; k < functions; ++k)
    text += "function F" + std::to_string(k) + ": Integer;\r\nbegin\r\nend;\r\n";
  text += "end.\r\n";
  return text;
}

}  // namespace veltrane::bench
