#include "platform/LargeTextTurns.h"

#include <malloc.h>

#include <chrono>

namespace veltrane {

LargeTextTurns::Turn::~Turn() {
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

LargeTextTurns::Turn LargeTextTurns::Take(std::size_t textSize,
                                          const std::function<bool()>& stopped) {
  if (textSize < kLargeText) return Turn(nullptr);
  std::unique_lock lock(mutex_);
  // A stop sets no condition variable: look at it now and then while waiting.
  while (busy_) {
    if (stopped && stopped()) return Turn(nullptr);
    free_.wait_for(lock, std::chrono::milliseconds(20));
  }
  busy_ = true;
  return Turn(this);
}

}  // namespace veltrane
