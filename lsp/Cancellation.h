#pragma once
// A request's cancellation: set by the thread that reads the client's messages, looked at by the
// request's work between its steps, which then gives up.

#include <atomic>

namespace veltrane::lsp {

class Cancellation final {
 public:
  void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }
  bool Cancelled() const { return cancelled_.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> cancelled_{false};
};

}  // namespace veltrane::lsp
