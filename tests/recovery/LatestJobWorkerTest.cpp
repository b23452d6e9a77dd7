// The background thread that writes recovery copies: one job at a time, and only the newest of
// those waiting.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <vector>

#include "recovery/LatestJobWorker.h"

namespace {

TEST(LatestJobWorker, RunsOneJobAtATimeAndOnlyTheNewestOfThoseWaiting) {
  std::atomic<int> running{0}, mostAtOnce{0};
  std::vector<int> ran;  // touched by the jobs only, which never overlap
  const auto job = [&](int id, std::shared_future<void> hold = {}) {
    return [&, id, hold] {
      const int now = ++running;
      if (now > mostAtOnce) mostAtOnce = now;
      if (hold.valid()) hold.wait();
      ran.push_back(id);
      --running;
    };
  };

  std::promise<void> release;
  std::promise<void> started;
  TLatestJobWorker worker;
  const std::shared_future<void> hold = release.get_future().share();
  worker.Post([&, first = job(1, hold)] {
    started.set_value();
    first();
  });
  started.get_future().wait();
  // Posted while job 1 runs: each replaces the one before it.
  for (int id = 2; id <= 5; ++id) worker.Post(job(id));
  release.set_value();
  worker.WaitIdle();
  EXPECT_EQ(ran, (std::vector<int>{1, 5}));
  EXPECT_EQ(mostAtOnce, 1);

  worker.Post(job(6));
  worker.WaitIdle();
  EXPECT_EQ(ran.back(), 6);
}

}  // namespace
