#include "platform/WorkGroup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tovik {
namespace {

TEST(WorkGroup, EveryShareIsTakenOnceEveryRunOnAsManyThreadsAsAsked) {
  for (const unsigned threads : {1u, 2u, 4u}) {
    SCOPED_TRACE(threads);
    WorkGroup group(threads);
    std::set<std::thread::id> seen;
    std::mutex seen_mutex;
    // Runs one after another on the same threads, of fewer and more shares
    // than threads, none at all among them.
    // More than 0xFFFF shares go out in blocks.
    for (const std::size_t count : {0u, 1u, 3u, 1000u, 2u, 0u, 64u, 0x10002u}) {
      SCOPED_TRACE(count);
      std::vector<std::atomic<int>> taken(count);
      group.Run(count, [&](std::size_t k) {
        taken[k].fetch_add(1);
        const std::lock_guard<std::mutex> lock(seen_mutex);
        seen.insert(std::this_thread::get_id());
      });
      for (std::size_t k = 0; k < count; ++k) EXPECT_EQ(taken[k].load(), 1) << k;
    }
    EXPECT_LE(seen.size(), threads);
    EXPECT_TRUE(seen.count(std::this_thread::get_id()) == 1 || threads > 1);
  }
}

// Runs that follow each other closely, as the reports' parts do: a helper
// that comes late to one Run may find it over and the next begun, and must
// take only shares of the Run it sees, each once.
TEST(WorkGroup, RunsInQuickSuccessionTakeEachShareOnceAndOnlyTheirOwn) {
  WorkGroup group(4);
  std::vector<std::atomic<int>> taken(5 * 3000);
  for (std::size_t run = 0; run < 3000; ++run) {
    const std::size_t count = 2 + run % 4;
    group.Run(count, [&](std::size_t k) {
      ASSERT_LT(k, count);
      taken[run * 5 + k].fetch_add(1);
    });
    for (std::size_t k = 0; k < 5; ++k) {
      ASSERT_EQ(taken[run * 5 + k].load(), k < count ? 1 : 0) << "run " << run << ", share " << k;
    }
  }
}

TEST(WorkGroup, OneShareRunsOnTheCallersThread) {
  WorkGroup group(4);
  std::thread::id ran_on;
  group.Run(1, [&](std::size_t) { ran_on = std::this_thread::get_id(); });
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

TEST(WorkGroup, AShareThatThrowsIsThrownAgainOnceAllHaveEnded) {
  // One thread alone, and several.
  for (const unsigned threads : {1u, 3u}) {
    SCOPED_TRACE(threads);
    WorkGroup group(threads);
    std::atomic<int> ended{0};
    EXPECT_THROW(group.Run(50,
                           [&](std::size_t k) {
                             if (k % 7 == 3) {
                               ended.fetch_add(1);
                               throw std::runtime_error("share failed");
                             }
                             // Slower than the failing shares, so that a Run
                             // that gave up early would leave them running.
                             std::this_thread::sleep_for(std::chrono::microseconds(200));
                             ended.fetch_add(1);
                           }),
                 std::runtime_error);
    EXPECT_EQ(ended.load(), 50);
    // The group serves the next run as before.
    std::atomic<int> taken{0};
    group.Run(20, [&](std::size_t) { taken.fetch_add(1); });
    EXPECT_EQ(taken.load(), 20);
  }
}

TEST(WorkGroup, AvailableThreadsAreOneToTheMost) {
  EXPECT_GE(WorkGroup::Available(), 1u);
  EXPECT_LE(WorkGroup::Available(), WorkGroup::kMostThreads);
}

}  // namespace
}  // namespace tovik
