#pragma once
// The add-in package as the host loads it: dlopen, its Initialize and its Register; at the end its
// Finalize, the release of the add-in objects, whose code is the package's, and dlclose.

#include <functional>
#include <string>
#include <vector>

#include "platform/Result.h"

namespace veltrane::hosteditor {

class AddinPackage final {
 public:
  AddinPackage() = default;
  ~AddinPackage();
  AddinPackage(const AddinPackage&) = delete;
  AddinPackage& operator=(const AddinPackage&) = delete;

  // The host's ToolServices must be set first. Fails, with "PATH: why", when the file is no sound
  // shared object (checked before it is mapped, failing as CheckPackageFile does); and as
  // Corrupt when the package cannot be loaded, lacks an entry point, fails in Initialize or
  // Register, or registers no add-in object; it is then unloaded again.
  Status Load(const std::string& path);
  // Does nothing when no package is loaded.
  void Unload();
  bool Loaded() const { return handle_ != nullptr; }
  // Runs after the package's Finalize, right before it is unloaded: the last moment to let go
  // of anything whose code is the package's.
  void SetBeforeUnload(std::function<void()> beforeUnload) {
    beforeUnload_ = std::move(beforeUnload);
  }

 private:
  void* handle_ = nullptr;
  void (*finalize_)() = nullptr;
  std::function<void()> beforeUnload_;
};

// Where the host looks for the package when it is not told: beside the program, then in ../lib.
std::vector<std::string> PackageCandidates(const std::string& programDir);

}  // namespace veltrane::hosteditor
