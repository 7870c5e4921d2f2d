#include "platform/runtime/HostRuntime.h"

namespace veltrane {

TIToolServices* ToolServices = nullptr;

namespace {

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

}  // namespace veltrane
