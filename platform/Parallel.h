#pragma once
// Spreading independent jobs over threads.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace veltrane {

// The cores of the machine; at least 1.
unsigned CoreCount();

// Runs job(k) once for each k in [0, count), on up to workers threads, the caller's among them,
// and returns when all are done. Jobs are taken in order of k as threads become free.
void ParallelFor(std::size_t count, unsigned workers, const std::function<void(std::size_t)>& job);

// Threads that take jobs in the order they were posted, each job as a thread becomes free.
class WorkerPool final {
 public:
  explicit WorkerPool(unsigned threads);
  // Runs the jobs posted already, then joins the threads.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // When no thread could be started, the job runs on the caller's thread.
  void Post(std::function<void()> job);

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace veltrane
