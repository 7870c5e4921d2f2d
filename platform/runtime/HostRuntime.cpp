/*
 * Keeps the process-wide objects: the tool services pointer, the registered experts, owned here
 * until ReleaseLibraryExperts destroys them, and the registry store overrides.
 */
#include "platform/runtime/HostRuntime.h"

namespace veltrane {

TIToolServices* ToolServices = nullptr;

namespace {

// A function-local static, so registering works even during static initialisation.
std::vector<std::unique_ptr<TIExpert>>& experts() {
  static std::vector<std::unique_ptr<TIExpert>> list;
  return list;
}

}  // namespace

bool RegisterLibraryExpert(std::unique_ptr<TIExpert> Expert) {
  if (!Expert) return false;
  experts().push_back(std::move(Expert));
  return true;
}

const std::vector<std::unique_ptr<TIExpert>>& RegisteredExperts() {
  return experts();
}

void ReleaseLibraryExperts() {
  experts().clear();
}

std::optional<RegistryStoreLocation>& RegistryStoreOverride(RegistryRoot root) {
  // Slot 0 is HKEY_CURRENT_USER; every other root shares slot 1.
  static std::optional<RegistryStoreLocation> overrides[2];
  return overrides[root == HKEY_CURRENT_USER ? 0 : 1];
}

}  // namespace veltrane
