// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/draw_count.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "draw_counters.h"
#include "draw_test_seed.h"
#include "model/draw_count_halves.h"
#include "model/draw_count_lanes.h"
#include "model/draw_count_worker.h"
#include "model/draw_counter_choice.h"
#include "model/draw_reference.h"
#include "model/generator_jump.h"

namespace lumaq {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The draw RandomBelow(1000) made when the generator has just reached `seed`.
std::int32_t DrawAt(std::uint32_t seed) {
  return static_cast<std::int32_t>((std::uint64_t{seed} * 1000u) >> 32);
}

// The reference count of seeds at or above a threshold among the next `draws` states.
std::uint32_t ReferenceAtOrAbove(std::uint32_t seed, std::uint32_t draws, std::uint32_t threshold) {
  std::uint32_t count = 0;
  for (std::uint32_t i = 0; i < draws; ++i) {
    seed = seed * 134775813u + 1u;
    if (seed >= threshold) ++count;
  }
  return count;
}

// ceil(d × 2^32 / 1000), worked out with Python's integers: -(-d * 2**32 // 1000).
TEST(DrawThresholdTest, KnownThresholds) {
  const struct {
    std::int32_t per_mille;
    std::uint32_t threshold;
  } cases[] = {
      {1, 4294968u}, {2, 8589935u}, {250, 1073741824u}, {500, 2147483648u}, {999, 4290672329u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.per_mille);
    EXPECT_EQ(DrawThreshold(c.per_mille), c.threshold);
  }
}

// A draw grows with the seed, so the threshold is right for a rate exactly when the seed just
// below it draws less than the rate and the threshold itself draws at least the rate.
TEST(DrawThresholdTest, DrawAtLeastRateExactlyFromTheThresholdOnForEveryRate) {
  std::uint32_t previous = 0;
  for (std::int32_t d = 1; d <= 999; ++d) {
    SCOPED_TRACE(d);
    const std::uint32_t t = DrawThreshold(d);
    ASSERT_GT(t, previous);
    EXPECT_LT(DrawAt(t - 1), d);
    EXPECT_GE(DrawAt(t), d);
    EXPECT_LT(DrawAt(t - 2), d);
    EXPECT_GE(DrawAt(t + 1), d);
    EXPECT_EQ(DrawAt(t), d);  // no rate is skipped: the first seed drawing d or more draws d
    previous = t;
  }
  EXPECT_EQ(DrawAt(0), 0);
  EXPECT_EQ(DrawAt(DrawThreshold(1) - 1), 0);
  EXPECT_EQ(DrawAt(0xFFFFFFFFu), 999);  // no seed draws 1000: a risk of 1000 kills every female
}

// A counting loop and the counter it needs from the processor.
struct CountingLoop {
  const char* Name;
  CountLoop Loop;
  DrawCounter Needs;
};

// Every counter, run where the processor has it, and the plain twin of the AVX-512 counter's
// counting by high halves, run everywhere; a counter the processor lacks is reported as not run.
class CountLoopTest : public testing::TestWithParam<CountingLoop> {
 protected:
  void SetUp() override {
    if (!CounterAvailable(GetParam().Needs))
      GTEST_SKIP() << "the " << GetParam().Name
                   << " counter was NOT run: this processor (or build) lacks it";
    std::printf("running the %s counter\n", GetParam().Name);
  }
  std::uint32_t Count(std::uint32_t seed, std::uint32_t draws, std::uint32_t threshold) const {
    return GetParam().Loop(seed, draws, threshold);
  }
};

TEST_P(CountLoopTest, EveryCountUpToThreeHundredAndAroundTheBlockSizes) {
  std::vector<std::uint32_t> sizes;
  for (std::uint32_t n = 0; n <= 300; ++n) sizes.push_back(n);
  for (std::uint32_t n : {383u, 384u, 385u, 511u, 512u, 513u, 1023u, 1024u, 1025u, 2047u, 2048u,
                          2049u, 2303u, 2304u, 2305u, 4095u, 100003u})
    sizes.push_back(n);
  const std::uint32_t thresholds[] = {
      0,           1,           DrawThreshold(1), DrawThreshold(100),
      0x7FFFFFFFu, 0x80000000u, 0x80000001u,      DrawThreshold(999),
      0xFFFEFFFFu, 0xFFFF0000u, 0xFFFFFFFFu};
  for (std::uint32_t seed : {0u, 1u, 0x80000000u, 0xFFFFFFFFu, 3141592653u})
    for (std::uint32_t threshold : thresholds)
      for (std::uint32_t n : sizes)
        ASSERT_EQ(Count(seed, n, threshold), ReferenceAtOrAbove(seed, n, threshold))
            << "seed " << seed << ", threshold " << threshold << ", " << n << " draws";
}

// Thresholds at, just above and just below the seed of one draw, so that the draw's high 16
// bits equal the threshold's and only its low 16 bits decide; the draws lie in every part of a
// count long enough to be counted by halves.
TEST_P(CountLoopTest, ThresholdsSharingTheHighHalfOfADrawsSeed) {
  const std::uint32_t seed = 2718281828u;
  const std::uint32_t draws = 5000;
  for (std::uint32_t draw : {1u, 2u, 255u, 256u, 257u, 2048u, 4863u, 4864u, 4999u, 5000u}) {
    const std::uint32_t at = JumpSeed(seed, draw);
    for (std::uint32_t threshold : {at - 1, at, at + 1})
      ASSERT_EQ(Count(seed, draws, threshold), ReferenceAtOrAbove(seed, draws, threshold))
          << "draw " << draw << ", threshold " << threshold;
  }
}

TEST_P(CountLoopTest, RandomSeedsCountsAndThresholds) {
  const unsigned test_seed = DrawTestSeed();
  SCOPED_TRACE(testing::Message() << "random test seed " << test_seed);
  std::mt19937 random(test_seed);
  for (int i = 0; i < 3000; ++i) {
    const std::uint32_t seed = random();
    const std::uint32_t threshold = random();
    const std::uint32_t n = i % 10 == 0 ? random() % 20000 : random() % 300;
    ASSERT_EQ(Count(seed, n, threshold), ReferenceAtOrAbove(seed, n, threshold))
        << "seed " << seed << ", threshold " << threshold << ", " << n << " draws";
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryCounter, CountLoopTest,
    testing::Values(CountingLoop{"portable", CountAtOrAbovePortable, DrawCounter::Portable},
                    CountingLoop{"plain high-halves", CountAtOrAboveByHalves,
                                 DrawCounter::Portable},
                    CountingLoop{"AVX2", CountAtOrAboveAvx2, DrawCounter::Avx2},
                    CountingLoop{"AVX-512", CountAtOrAboveAvx512, DrawCounter::Avx512}),
    [](const testing::TestParamInfo<CountingLoop>& info) {
      const std::string name = info.param.Name;
      return name == "portable"            ? std::string("Portable")
             : name == "plain high-halves" ? std::string("PlainHighHalves")
             : name == "AVX2"              ? std::string("Avx2")
                                           : std::string("Avx512");
    });

// The AVX-512 counter and its plain twin count by high halves in the same steps: long counts,
// with thresholds all over and at draws' high halves, give the same counts.
TEST(HighHalvesTest, TheAvx512CounterCountsAsItsPlainTwin) {
  if (!CounterAvailable(DrawCounter::Avx512))
    GTEST_SKIP() << "the AVX-512 counter was NOT compared with its plain twin: this processor (or "
                    "build) lacks it";
  const unsigned test_seed = DrawTestSeed();
  SCOPED_TRACE(testing::Message() << "random test seed " << test_seed);
  std::mt19937 random(test_seed);
  for (int i = 0; i < 400; ++i) {
    const std::uint32_t seed = random();
    const std::uint32_t draws = 2048 + random() % 300000;
    // Every fourth threshold is the seed of one of the draws, so that its high half comes up.
    const std::uint32_t threshold =
        i % 4 == 0 ? JumpSeed(seed, 1 + random() % draws) + (random() % 3) - 1 : random();
    ASSERT_EQ(CountAtOrAboveAvx512(seed, draws, threshold),
              CountAtOrAboveByHalves(seed, draws, threshold))
        << "seed " << seed << ", threshold " << threshold << ", " << draws << " draws";
  }
}

// The twin against the single draws on counts of many steps, where a lane of the vector counter
// would overflow 16 bits, and with many draws sharing the threshold's high half.
TEST(HighHalvesTest, ThePlainTwinCountsLongRunsAsTheSingleDraws) {
  const std::uint32_t n = 40961u * 256u + 77u;
  for (std::uint32_t threshold : {DrawThreshold(1), DrawThreshold(500), DrawThreshold(999),
                                  0xFFFEFFFFu, 0x00010000u, 0x0000FFFFu}) {
    SCOPED_TRACE(threshold);
    EXPECT_EQ(CountAtOrAboveByHalves(55555u, n, threshold),
              ReferenceAtOrAbove(55555u, n, threshold));
  }
}

TEST(CounterChoiceTest, TheBestCounterTheProcessorHasRuns) {
  const DrawCounter best = BestCounter();
  std::printf("the program counts with the %s counter\n", CounterName(best));
  EXPECT_TRUE(CounterAvailable(best));
  if (const char* forced = std::getenv(kCounterVariable); forced && *forced) {
    std::printf("the fastest counter was NOT checked: %s=%s forces one\n", kCounterVariable,
                forced);
    EXPECT_EQ(best, CounterChoiceOfEnvironment().Counter);
    return;
  }
  EXPECT_TRUE(CounterAvailable(DrawCounter::Portable));
  if (CounterAvailable(DrawCounter::Avx512))
    EXPECT_EQ(best, DrawCounter::Avx512);
  else if (CounterAvailable(DrawCounter::Avx2))
    EXPECT_EQ(best, DrawCounter::Avx2);
  else
    EXPECT_EQ(best, DrawCounter::Portable);
}

TEST(CountSeedsAtOrAboveTest, LargeCountsMatchTheSingleDraws) {
  for (std::uint32_t n : {(1u << 22) - 1, (1u << 22) + 1001}) {
    SCOPED_TRACE(n);
    const std::uint32_t threshold = DrawThreshold(437);
    EXPECT_EQ(CountSeedsAtOrAbove(987654321u, n, threshold),
              ReferenceAtOrAbove(987654321u, n, threshold));
  }
  // 40,961 steps of 256 draws nearly all at or above: more than a 16-bit lane of the halves
  // counter holds, so it must count in parts.
  const std::uint32_t n = 40961u * 256u + 77u;
  EXPECT_EQ(CountSeedsAtOrAbove(55555u, n, DrawThreshold(1)),
            ReferenceAtOrAbove(55555u, n, DrawThreshold(1)));
}

// One class's draws through the counters and through the per-female loops; the counts and the
// seeds afterwards must be the same.
void ExpectSameAsReference(std::uint32_t seed, std::int32_t n, std::int32_t rate) {
  std::uint32_t fast_seed = seed;
  std::uint32_t reference_seed = seed;
  ASSERT_EQ(CountSurvivors(fast_seed, n, rate), reference::Survivors(reference_seed, n, rate))
      << "survivors: seed " << seed << ", " << n << " females, risk " << rate;
  ASSERT_EQ(fast_seed, reference_seed) << "seed after survivors of " << n << ", risk " << rate;
  ASSERT_EQ(CountBirths(fast_seed, n, rate), reference::Births(reference_seed, n, rate))
      << "births: seed " << seed << ", " << n << " mothers, chance " << rate;
  ASSERT_EQ(fast_seed, reference_seed) << "seed after births of " << n << ", chance " << rate;
}

TEST(CountSurvivorsAndBirthsTest, EdgeCountsAndRates) {
  const std::int32_t counts[] = {kMin, -1000, -1, 0, 1, 7, 8, 9, 63, 64, 65, 1000};
  const std::int32_t rates[] = {kMin, -100, -1, 0, 1, 500, 999, 1000, 1001, 1500, kMax};
  for (std::int32_t n : counts)
    for (std::int32_t rate : rates)
      for (std::uint32_t seed : {0u, 0xFFFFFFFFu, 55555u}) ExpectSameAsReference(seed, n, rate);
}

TEST(CountSurvivorsAndBirthsTest, NoDrawsForNoFemales) {
  for (std::int32_t n : {kMin, -5, 0}) {
    SCOPED_TRACE(n);
    std::uint32_t seed = 42;
    EXPECT_EQ(CountSurvivors(seed, n, 100), 0);
    EXPECT_EQ(CountBirths(seed, n, 2000), 0);
    EXPECT_EQ(seed, 42u);
  }
}

TEST(CountSurvivorsAndBirthsTest, CertainOutcomesStillConsumeTheDraws) {
  std::uint32_t seed = 9;
  std::uint32_t reference_seed = 9;
  EXPECT_EQ(CountSurvivors(seed, 50, 0), 50);
  EXPECT_EQ(CountSurvivors(seed, 30, 1000), 0);
  EXPECT_EQ(CountBirths(seed, 20, 1000), 20);
  EXPECT_EQ(CountBirths(seed, 10, 0), 0);
  for (int i = 0; i < 110; ++i) reference::Draw(reference_seed);
  EXPECT_EQ(seed, reference_seed);
}

TEST(CountSurvivorsAndBirthsTest, RandomClassesMatchThePerFemaleLoops) {
  const unsigned test_seed = DrawTestSeed();
  SCOPED_TRACE(testing::Message() << "random test seed " << test_seed);
  std::mt19937 random(test_seed);
  std::uniform_int_distribution<std::int32_t> small_count(0, 70);
  std::uniform_int_distribution<std::int32_t> large_count(71, 200000);
  std::uniform_int_distribution<std::int32_t> negative_count(kMin, -1);
  std::uniform_int_distribution<std::int32_t> usual_rate(0, 1000);
  std::uniform_int_distribution<std::int32_t> wide_rate(-3000, 4000);
  std::uniform_int_distribution<std::int32_t> any_rate(kMin, kMax);
  for (int i = 0; i < 4000; ++i) {
    const std::uint32_t seed = random();
    const int kind = i % 10;
    const std::int32_t n = kind < 6   ? small_count(random)
                           : kind < 9 ? large_count(random) / (kind == 6 ? 100 : 1)
                                      : negative_count(random);
    const int rate_kind = (i / 10) % 4;
    const std::int32_t rate = rate_kind < 2   ? usual_rate(random)
                              : rate_kind < 3 ? wide_rate(random)
                                              : any_rate(random);
    ExpectSameAsReference(seed, n, rate);
    if (HasFatalFailure()) return;
  }
}

TEST(CountSurvivorsAndBirthsTest, ClassLargeEnoughToSplitMatchesThePerFemaleLoops) {
  ExpectSameAsReference(123u, static_cast<std::int32_t>(kSplitDraws + 77), 103);
}

// Runs of classes drawn one after the other, counted by every counter the processor has, on
// this thread alone and split by position with the worker at many points (inside classes, on
// their borders, in empty and uncounted classes): the counts of the per-class reference loops
// and the seed after all the draws.
TEST(CountClassesTest, EverySplitOfRandomRunsMatchesTheReference) {
  if (DrawWorker::Shared() == nullptr)
    std::printf("the split was NOT run with the worker: this process has one processor\n");
  const unsigned test_seed = DrawTestSeed();
  SCOPED_TRACE(testing::Message() << "random test seed " << test_seed);
  std::mt19937 random(test_seed);
  for (DrawCounter counter : CountersToRun()) {
    SCOPED_TRACE(CounterName(counter));
    for (int run = 0; run < 300; ++run) {
      SCOPED_TRACE(testing::Message() << "run " << run);
      std::vector<ClassDraws> classes(1 + random() % 16);
      for (ClassDraws& c : classes) {
        const unsigned kind = random() % 8;
        c.Draws = kind == 0 ? 0 : kind < 4 ? random() % 40 : kind < 7 ? random() % 3000 : 20000;
        c.Counted = random() % 5 != 0;
        c.Threshold = c.Counted ? static_cast<std::uint32_t>(random()) : 0;
      }
      std::uint64_t draws = 0;
      for (const ClassDraws& c : classes) draws += c.Draws;
      const std::uint32_t seed = random();
      std::vector<std::uint32_t> expected;
      std::uint32_t expected_seed = seed;
      for (const ClassDraws& c : classes) {
        expected.push_back(c.Counted ? ReferenceAtOrAbove(expected_seed, c.Draws, c.Threshold) : 0);
        for (std::uint32_t i = 0; i < c.Draws; ++i) reference::Draw(expected_seed);
      }
      const std::uint64_t never = ~std::uint64_t{0};
      for (std::uint64_t split_from :
           {never, std::uint64_t{0}, draws, draws + 1, std::uint64_t{random() % (draws + 2)}}) {
        SCOPED_TRACE(testing::Message() << "split from " << split_from << " of " << draws);
        std::vector<std::uint32_t> counts(classes.size(), 12345u);  // overwritten
        EXPECT_EQ(CountClasses(seed, classes, counts, {counter, split_from}), expected_seed);
        EXPECT_EQ(counts, expected);
      }
      if (HasFailure()) return;
    }
  }
}

struct WorkerTask {
  std::atomic<int> runs{0};
  std::thread::id ran_on;
  static void Run(void* task) {
    auto& t = *static_cast<WorkerTask*>(task);
    t.ran_on = std::this_thread::get_id();
    t.runs.fetch_add(1, std::memory_order_release);
  }
};

DrawWorker* WorkerOrSay() {
  DrawWorker* worker = DrawWorker::Shared();
  if (worker == nullptr) std::printf("the worker was NOT tested: this process has one processor\n");
  return worker;
}

TEST(DrawWorkerTest, RunsTheTaskOnAnotherThreadAndServesOneCallerAtATime) {
  DrawWorker* worker = WorkerOrSay();
  if (worker == nullptr) GTEST_SKIP() << "no worker on one processor";
  for (int i = 0; i < 20; ++i) {
    WorkerTask task;
    ASSERT_TRUE(worker->TryStart(WorkerTask::Run, &task));
    WorkerTask other;
    EXPECT_FALSE(worker->TryStart(WorkerTask::Run, &other)) << "the worker is taken";
    // Give the worker its time, however busy the machine, before finishing.
    for (int wait = 0; wait < 10000 && task.runs.load(std::memory_order_acquire) == 0; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(worker->Finish());
    EXPECT_EQ(task.runs.load(std::memory_order_acquire), 1);
    EXPECT_NE(task.ran_on, std::this_thread::get_id());
    EXPECT_EQ(other.runs.load(), 0);
  }
}

// Finishing at once either waits for the task or takes it back, and a task taken back is
// never run afterwards.
TEST(DrawWorkerTest, ATaskIsRunOnceOrTakenBackUnrun) {
  DrawWorker* worker = WorkerOrSay();
  if (worker == nullptr) GTEST_SKIP() << "no worker on one processor";
  int ran = 0;
  int taken_back = 0;
  for (int i = 0; i < 2000; ++i) {
    WorkerTask task;
    ASSERT_TRUE(worker->TryStart(WorkerTask::Run, &task));
    if (worker->Finish()) {
      ++ran;
      EXPECT_EQ(task.runs.load(std::memory_order_acquire), 1);
    } else {
      ++taken_back;
      std::this_thread::yield();
      EXPECT_EQ(task.runs.load(std::memory_order_acquire), 0);
    }
    if (HasFailure()) return;
  }
  std::printf("%d tasks ran on the worker, %d were taken back\n", ran, taken_back);
}

// Counts from several threads at once: those that find the worker taken count alone, with the
// same results.
TEST(DrawWorkerTest, ConcurrentCallersGetTheReferenceCounts) {
  const ClassDraws classes[] = {{70000, true, DrawThreshold(100)},
                                {0, false, 0},
                                {50001, true, DrawThreshold(750)},
                                {9, false, 0}};
  std::uint32_t expected[4];
  std::uint32_t expected_seed = 77u;
  for (int i = 0; i < 4; ++i) {
    expected[i] = classes[i].Counted
                      ? ReferenceAtOrAbove(expected_seed, classes[i].Draws, classes[i].Threshold)
                      : 0;
    for (std::uint32_t d = 0; d < classes[i].Draws; ++d) reference::Draw(expected_seed);
  }
  std::vector<std::thread> callers;
  int failures[4] = {};
  for (int t = 0; t < 4; ++t)
    callers.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        std::uint32_t counts[4];
        if (CountClasses(77u, classes, counts, {BestCounter(), 2}) != expected_seed ||
            !std::equal(counts, counts + 4, expected))
          ++failures[t];
      }
    });
  for (std::thread& caller : callers) caller.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

}  // namespace
}  // namespace lumaq
