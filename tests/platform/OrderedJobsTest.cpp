#include "platform/OrderedJobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace veltrane {
namespace {

// A pause that differs from job to job, so that later jobs often finish first.
void Pause(std::size_t k) {
  std::this_thread::sleep_for(std::chrono::microseconds((k * 7919) % 300));
}

TEST(OrderedJobsTest, resultsComeInJobOrder_whateverTheThreadCount) {
  const std::size_t count = 200;
  for (const unsigned threads : {1u, 2u, 8u}) {
    std::vector<std::size_t> order;
    std::atomic<unsigned> busy{0};
    unsigned mostBusy = 0;
    const bool all = RunInOrder<std::string>(
        count, threads, 4,
        [&](std::size_t k, bool) {
          const unsigned now = ++busy;
          Pause(k);
          --busy;
          return std::optional<std::string>(std::to_string(k) + ":" + std::to_string(now));
        },
        [&](std::size_t k, const std::string& result) {
          order.push_back(k);
          EXPECT_EQ(result.substr(0, result.find(':')), std::to_string(k));
          mostBusy = std::max(
              mostBusy, static_cast<unsigned>(std::stoul(result.substr(result.find(':') + 1))));
          return true;
        });
    EXPECT_TRUE(all) << threads;
    ASSERT_EQ(order.size(), count) << threads;
    for (std::size_t k = 0; k < count; ++k) EXPECT_EQ(order[k], k) << threads;
    EXPECT_LE(mostBusy, threads + 1) << threads;  // the helpers, and the caller filling in
    if (threads == 1) {
      EXPECT_EQ(mostBusy, 1u);
    } else {
      EXPECT_GT(mostBusy, 1u) << threads;  // the pauses overlap on any number of cores
    }
  }
}

TEST(OrderedJobsTest, resultsWaitingAhead_stayWithinTheBound) {
  const std::size_t ahead = 3;
  std::atomic<std::size_t> delivered{0};
  std::atomic<std::size_t> furthest{0};  // the most jobs begun beyond the next one to deliver
  RunInOrder<int>(
      100, 8, ahead,
      [&](std::size_t k, bool) {
        const std::size_t beyond = k - delivered.load();
        std::size_t seen = furthest.load();
        while (beyond > seen && !furthest.compare_exchange_weak(seen, beyond)) {
        }
        Pause(k);
        return std::optional<int>(0);
      },
      [&](std::size_t k, int) {
        delivered = k + 1;
        return true;
      });
  // One more while a result is being handed over: the counter here moves after the runner's.
  EXPECT_LE(furthest.load(), ahead + 1);
}

TEST(OrderedJobsTest, deliverSaysStop_noJobBeginsAfterIt) {
  std::atomic<std::size_t> begun{0};
  std::vector<std::size_t> delivered;
  const bool all = RunInOrder<std::size_t>(
      1000, 4, 2,
      [&](std::size_t k, bool) {
        ++begun;
        return std::optional<std::size_t>(k);
      },
      [&](std::size_t k, std::size_t) {
        delivered.push_back(k);
        return k < 10;
      });
  EXPECT_FALSE(all);
  EXPECT_EQ(delivered.size(), 11u);
  EXPECT_LE(begun.load(), 11u + 2u + 4u);  // the window ahead, and one at most a thread
}

// A job that could not be done beside others runs again while no other job runs, and only that
// second result is delivered.
TEST(OrderedJobsTest, jobThatFailsBesideOthers_runsAgainAlone) {
  std::atomic<unsigned> busy{0};
  std::vector<std::string> results;
  const bool all = RunInOrder<std::string>(
      60, 8, 8,
      [&](std::size_t k, bool alone) -> std::optional<std::string> {
        const unsigned others = busy++;
        Pause(k);
        --busy;
        if (k % 20 == 5 && !alone) return std::nullopt;
        return std::to_string(k) + (alone ? " alone, beside " + std::to_string(others) : "");
      },
      [&](std::size_t, const std::string& result) {
        results.push_back(result);
        return true;
      });
  EXPECT_TRUE(all);
  ASSERT_EQ(results.size(), 60u);
  for (const std::size_t k : {5u, 25u, 45u})
    EXPECT_EQ(results[k], std::to_string(k) + " alone, beside 0");
  EXPECT_EQ(results[6], "6");
}

// The threads are stopped and joined before the exception leaves, and take no job beyond the
// window after it.
TEST(OrderedJobsTest, throwFromDeliver_reachesTheCallerOnceTheThreadsStop) {
  std::atomic<std::size_t> begun{0};
  EXPECT_THROW(RunInOrder<int>(
                   500, 8, 16,
                   [&](std::size_t k, bool) {
                     ++begun;
                     Pause(k);
                     return std::optional<int>(0);
                   },
                   [&](std::size_t k, int) {
                     if (k == 30) throw std::runtime_error("stop");
                     return true;
                   }),
               std::runtime_error);
  EXPECT_LE(begun.load(), 31u + 16u + 8u);
}

}  // namespace
}  // namespace veltrane
