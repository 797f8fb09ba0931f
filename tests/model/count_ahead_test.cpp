// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/count_ahead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "draw_counters.h"
#include "draw_reference.h"
#include "draw_test_seed.h"
#include "model/draw_count_worker.h"

namespace lumaq {
namespace {

// The per-class counts of states at or above each threshold, and the seed after, drawn one by
// one.
struct Expected {
  // One entry per class, in the order of the classes given, counting the draws whose seed reached
  // that class's Threshold; classes not Counted stay at 0.
  std::vector<std::uint32_t> counts;
  std::uint32_t seed;
};

// Builds the reference answer by calling reference::Draw once per draw, class after class, and
// testing the seed after each draw against the threshold, so CountAhead's results must match
// drawing in plain order.
Expected DrawOneByOne(std::uint32_t seed, const std::vector<ClassDraws>& classes) {
  Expected e{{}, seed};
  for (const ClassDraws& c : classes) {
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < c.Draws; ++i) {
      reference::Draw(e.seed);
      if (c.Counted && e.seed >= c.Threshold) ++count;
    }
    e.counts.push_back(count);
  }
  return e;
}

// Mixes sizes so runs cover empty classes, short ones and long ones. For example, kind 0 (one time
// in six) gives 0 draws, kinds 1 and 2 give under 300, and kinds 3 to 5 give under 40000. One
// class in five is uncounted, with threshold 0.
std::vector<ClassDraws> RandomClasses(std::mt19937& random, std::size_t size) {
  std::vector<ClassDraws> classes(size);
  for (ClassDraws& c : classes) {
    const unsigned kind = random() % 6;
    c.Draws = kind == 0 ? 0 : kind < 3 ? random() % 300 : random() % 40000;
    c.Counted = random() % 5 != 0;
    c.Threshold = c.Counted ? static_cast<std::uint32_t>(random()) : 0;
  }
  return classes;
}

// Returns null when no shared worker exists, and prints a line so a skipped test is not mistaken
// for a pass.
DrawWorker* WorkerOrSay() {
  DrawWorker* worker = DrawWorker::Shared();
  if (worker == nullptr)
    std::printf("counting ahead was NOT tested: this process has one processor\n");
  return worker;
}

// An early run of up to 15 classes and a late one of up to 15 and one appended, counted by
// every counter the processor has: the early run counted at once or after the worker has
// counted all it could of the late run, which is then joined at once, while the worker counts,
// or after it has counted all it could.
TEST(CountAheadTest, CountedRunsGiveTheCountsAndTheSeedsOfDrawingOneByOne) {
  if (WorkerOrSay() == nullptr) GTEST_SKIP() << "no worker on one processor";
  const unsigned test_seed = DrawTestSeed();
  SCOPED_TRACE(testing::Message() << "random test seed " << test_seed);
  std::mt19937 random(test_seed);
  for (DrawCounter counter : CountersToRun()) {
    SCOPED_TRACE(CounterName(counter));
    for (int run = 0; run < 90; ++run) {
      SCOPED_TRACE(testing::Message() << "run " << run);
      // The early run may be empty, since random() % 16 can be 0. The late run always has at least
      // one class before last is appended.
      const std::vector<ClassDraws> early = RandomClasses(random, random() % 16);
      const std::vector<ClassDraws> late = RandomClasses(random, 1 + random() % 15);
      const ClassDraws last = RandomClasses(random, 1)[0];
      std::vector<ClassDraws> all_late = late;
      all_late.push_back(last);
      const std::uint32_t seed = random();
      const Expected expected_early = DrawOneByOne(seed, early);
      // The late run starts from the seed the early run leaves behind, as if all classes were
      // drawn in one sequence.
      const Expected expected_late = DrawOneByOne(expected_early.seed, all_late);
      // Sleeps 1 ms at one of three points, chosen by run % 3. Run 0 sleeps after Start, run 1
      // after CountEarly, and run 2 after AppendAndSeal, so the worker is caught at different
      // stages across runs.
      const auto wait = [&](int when) {
        if (run % 3 == when) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      };

      CountAhead ahead;
      ASSERT_TRUE(ahead.Start(seed, early, late, counter));
      wait(0);
      ASSERT_TRUE(ahead.EarlyIs(seed, early));
      // The sentinel 12345 makes any slot that CountEarly leaves unwritten show up as a mismatch.
      std::vector<std::uint32_t> early_counts(early.size(), 12345u);  // overwritten
      EXPECT_EQ(ahead.CountEarly(early_counts), expected_early.seed);
      EXPECT_EQ(early_counts, expected_early.counts);
      wait(1);
      ahead.AppendAndSeal(last);
      wait(2);
      ASSERT_TRUE(ahead.LateIs(expected_early.seed, all_late, counter));
      std::vector<std::uint32_t> late_counts(all_late.size(), 12345u);
      EXPECT_EQ(ahead.Join(late_counts), expected_late.seed);
      EXPECT_EQ(late_counts, expected_late.counts);
      EXPECT_FALSE(ahead.Going());
      // Stops at the first failing run, so one fault does not repeat across all 90 runs and every
      // counter.
      if (HasFailure()) return;
    }
  }
}

TEST(CountAheadTest, CountsOnlyTheRunsItWasGiven) {
  if (WorkerOrSay() == nullptr) GTEST_SKIP() << "no worker on one processor";
  const std::vector<ClassDraws> early = {{40, true, 7}, {900, false, 0}};
  const std::vector<ClassDraws> late = {{3000, true, 1u << 31}, {500, false, 0}};
  const ClassDraws last{700, true, 12345};
  std::vector<ClassDraws> all = late;
  all.push_back(last);
  // Each variant below differs from the started run in a single field. LateIs must reject every
  // one of them.
  std::vector<ClassDraws> other_threshold = all;
  other_threshold[2].Threshold += 1;
  std::vector<ClassDraws> other_draws = all;
  other_draws[0].Draws -= 1;
  std::vector<ClassDraws> other_early = early;
  other_early[1].Draws += 1;
  // The seed that the late run starts from, found by drawing the early run one by one from seed 9.
  const std::uint32_t late_seed = DrawOneByOne(9, early).seed;

  CountAhead ahead;
  EXPECT_FALSE(ahead.EarlyIs(9, early)) << "nothing started";
  ASSERT_TRUE(ahead.Start(9, early, late, DrawCounter::Portable));
  EXPECT_TRUE(ahead.EarlyIs(9, early));
  EXPECT_FALSE(ahead.EarlyIs(10, early));
  EXPECT_FALSE(ahead.EarlyIs(9, other_early));
  // LateIs matches only after CountEarly and AppendAndSeal, and only for the same seed, the exact
  // classes including the appended one, and the counter it was started with.
  EXPECT_FALSE(ahead.LateIs(late_seed, late, DrawCounter::Portable)) << "early not counted";
  std::uint32_t early_counts[2];
  ahead.CountEarly(early_counts);
  EXPECT_FALSE(ahead.EarlyIs(9, early)) << "counted already";
  EXPECT_FALSE(ahead.LateIs(late_seed, late, DrawCounter::Portable)) << "not sealed";
  ahead.AppendAndSeal(last);
  EXPECT_TRUE(ahead.LateIs(late_seed, all, DrawCounter::Portable));
  EXPECT_FALSE(ahead.LateIs(late_seed + 1, all, DrawCounter::Portable));
  EXPECT_FALSE(ahead.LateIs(late_seed, late, DrawCounter::Portable));
  EXPECT_FALSE(ahead.LateIs(late_seed, other_threshold, DrawCounter::Portable));
  EXPECT_FALSE(ahead.LateIs(late_seed, other_draws, DrawCounter::Portable));
  EXPECT_FALSE(ahead.LateIs(late_seed, all, DrawCounter::Avx2));
  ahead.Cancel();
  EXPECT_FALSE(ahead.Going());
  EXPECT_FALSE(ahead.LateIs(late_seed, all, DrawCounter::Portable)) << "cancelled";
}

// Does nothing, and is used only to probe whether the worker accepts a new start.
struct NoTask {
  static void Run(void*) {}
};

// The worker serves one caller at a time: a run counted ahead holds it until joined, cancelled
// or destroyed, sealed or not, however far the worker got.
TEST(CountAheadTest, TheWorkerIsFreeAgainOnceTheRunEnds) {
  DrawWorker* worker = WorkerOrSay();
  if (worker == nullptr) GTEST_SKIP() << "no worker on one processor";
  // Large draw counts, so the worker may still be counting when each way of ending the run
  // happens.
  const std::vector<ClassDraws> early = {{100000, true, 99}};
  const std::vector<ClassDraws> classes = {{200000, true, 77}, {100, true, 5}};
  // TryStart succeeds only while no run holds the worker. Finish then releases it, so the probe
  // leaves the worker free.
  auto worker_is_free = [&] {
    if (!worker->TryStart(NoTask::Run, nullptr)) return false;
    worker->Finish();
    return true;
  };
  for (const char* end : {"cancelled unsealed", "cancelled sealed", "destroyed unsealed",
                          "destroyed sealed", "destroyed before the early run", "joined"}) {
    SCOPED_TRACE(end);
    const std::string how = end;
    {
      CountAhead ahead;
      ASSERT_TRUE(ahead.Start(1, early, classes, DrawCounter::Portable));
      EXPECT_FALSE(worker_is_free());
      CountAhead second;
      EXPECT_FALSE(second.Start(2, early, classes, DrawCounter::Portable)) << "the worker is taken";
      EXPECT_FALSE(second.Going());
      if (how != "destroyed before the early run") {
        std::uint32_t early_counts[1];
        ahead.CountEarly(early_counts);
      }
      if (how == "cancelled sealed" || how == "destroyed sealed" || how == "joined")
        ahead.AppendAndSeal({10, true, 3});
      if (how.starts_with("cancelled")) ahead.Cancel();
      if (how == "joined") {
        std::uint32_t counts[3];
        ahead.Join(counts);
      }
    }
    // Whichever way the run ended, the worker must take a new task once ahead is gone.
    EXPECT_TRUE(worker_is_free());
  }
}

}  // namespace
}  // namespace lumaq
