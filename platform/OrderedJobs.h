#pragma once
// Jobs done on several threads, their results handed over one by one in the order of the jobs, so
// that what a program writes does not depend on how many threads did the work.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace veltrane {

// Runs job(k, alone) for each k in [0, count) on up to `threads` threads and hands each result to
// deliver(k, result) on the calling thread, in order of k; deliver returns false to stop, and jobs
// not begun by then never begin. A job gives its result, or none when it could not be done beside
// other jobs (memory ran out, say): it then runs again with alone set, on the calling thread,
// while no other job runs, and that result stands (none stops the run). With one thread, or when no
// other thread can be started, every job runs alone on the calling thread. At most `ahead` results
// wait beyond the next one to deliver, which bounds what they hold. job must not throw beside
// others; what the calling thread's jobs and deliver throw reaches the caller, once the other
// threads have stopped. Returns whether every result was delivered.
template <typename Result, typename Job, typename Deliver>
bool RunInOrder(std::size_t count, unsigned threads, std::size_t ahead, const Job& job,
                const Deliver& deliver) {
  enum class State : unsigned char { Waiting, Done, Retry };
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // Each side is woken only when the other has something for it, so that a thread that
  // finishes a job wakes no one else.
  struct Shared {
    std::mutex mutex;
    std::condition_variable callerWakes;
    std::condition_variable helpersWake;
    std::vector<State> states;
    std::vector<std::optional<Result>> results;
    std::size_t next = 0;         // the first job no thread has taken
    std::size_t delivered = 0;    // jobs handed to deliver
    std::size_t awaited = kNone;  // the job the caller waits for
    unsigned running = 0;         // jobs that other threads are doing now
    unsigned idle = 0;            // other threads waiting for a job they may take
    bool paused = false;          // a job runs alone: take no new one
    bool stopped = false;
  } shared;
  shared.states.assign(count, State::Waiting);
  shared.results.resize(count);

  const auto work = [&shared, &job, count, ahead] {
    std::unique_lock lock(shared.mutex);
    for (;;) {
      while (!shared.stopped && shared.next < count &&
             (shared.paused || shared.next > shared.delivered + ahead)) {
        ++shared.idle;
        shared.helpersWake.wait(lock);
        --shared.idle;
      }
      if (shared.stopped || shared.next >= count) return;
      const std::size_t k = shared.next++;
      ++shared.running;
      lock.unlock();
      std::optional<Result> result = job(k, false);
      lock.lock();
      --shared.running;
      shared.states[k] = result ? State::Done : State::Retry;
      shared.results[k] = std::move(result);
      if (shared.awaited == k || (shared.paused && shared.running == 0))
        shared.callerWakes.notify_one();
    }
  };

  // Stops and joins the other threads on every way out, an exception's too.
  struct Helpers {
    Shared& shared;
    std::vector<std::thread> threads;
    ~Helpers() {
      {
        std::lock_guard lock(shared.mutex);
        shared.stopped = true;
      }
      shared.helpersWake.notify_all();
      for (std::thread& thread : threads) thread.join();
    }
  } helpers{shared, {}};
  if (threads > 1 && count > 1) {
    helpers.threads.reserve(threads);
    for (unsigned t = 0; t < threads; ++t) {
      try {
        helpers.threads.emplace_back(work);
      } catch (const std::system_error&) {
        break;  // fewer threads do the same jobs
      }
    }
  }
  const bool alone = helpers.threads.empty();

  for (std::size_t k = 0; k < count; ++k) {
    std::unique_lock lock(shared.mutex);
    std::optional<Result> result;
    if (shared.next == k) {
      // No other thread has taken it: the calling thread does it instead of waiting.
      shared.next = k + 1;
      lock.unlock();
      result = job(k, alone);
      lock.lock();
    } else {
      shared.awaited = k;
      shared.callerWakes.wait(lock, [&] { return shared.states[k] != State::Waiting; });
      shared.awaited = kNone;
      result = std::move(shared.results[k]);
    }
    if (!result && !alone) {
      shared.paused = true;
      shared.callerWakes.wait(lock, [&] { return shared.running == 0; });
      lock.unlock();
      result = job(k, true);
      lock.lock();
      shared.paused = false;
      if (shared.idle > 0) shared.helpersWake.notify_all();
    }
    shared.delivered = k + 1;
    // One more job may begin now.
    if (shared.idle > 0) shared.helpersWake.notify_one();
    lock.unlock();
    if (!result || !deliver(k, *result)) return false;
  }
  return true;
}

}  // namespace veltrane
