#include "lsp/OutlineTurns.h"

#include <malloc.h>

#include <chrono>

namespace veltrane::lsp {

OutlineTurns::Turn::~Turn() {
  if (!turns_) return;
  // What a large outline freed goes back to the system. Left to the allocator, it would stay
  // with the heap of the thread that made it, and the next outline, on another thread's heap,
  // would be added to it.
  ::malloc_trim(0);
  {
    std::lock_guard lock(turns_->mutex_);
    turns_->busy_ = false;
  }
  turns_->free_.notify_one();
}

OutlineTurns::Turn OutlineTurns::Take(std::size_t textSize, const Cancellation* cancel) {
  if (textSize < kLargeText) return Turn(nullptr);
  std::unique_lock lock(mutex_);
  // A cancellation sets no condition variable: look at it now and then while waiting.
  while (busy_) {
    if (cancel && cancel->Cancelled()) return Turn(nullptr);
    free_.wait_for(lock, std::chrono::milliseconds(20));
  }
  busy_ = true;
  return Turn(this);
}

}  // namespace veltrane::lsp
