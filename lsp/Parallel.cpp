#include "lsp/Parallel.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace veltrane::lsp {

unsigned CoreCount() {
  return std::max(1u, std::thread::hardware_concurrency());
}

void ParallelFor(std::size_t count, unsigned workers, const std::function<void(std::size_t)>& job) {
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t k = next++; k < count; k = next++) job(k);
  };
  // The caller takes jobs too, so one job or one worker needs no thread.
  const std::size_t helpers =
      std::min<std::size_t>(std::max(workers, 1u) - 1, count > 0 ? count - 1 : 0);
  std::vector<std::jthread> threads;  // joined when they go out of scope
  threads.reserve(helpers);
  for (std::size_t t = 0; t < helpers; ++t) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads do the same jobs
    }
  }
  work();
}

}  // namespace veltrane::lsp
