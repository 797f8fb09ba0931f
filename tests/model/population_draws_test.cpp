// SPDX-FileCopyrightText: 2026 The Lumaq developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/population_draws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include "draw_counters.h"
#include "draw_reference.h"
#include "draw_test_seed.h"
#include "model/draw_count.h"
#include "model/draw_count_worker.h"
#include "model/memory_surface.h"
#include "model/yearly_step.h"

namespace lumaq {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr YearDraws kReferenceDraws{reference::MortalityAndAgeing, reference::Births};

// A random table: mostly small classes, around the counters' lane and block widths, some large,
// zero or negative; rates mostly within 0..1000, some outside and some extreme.
ModelState RandomState(std::mt19937& random) {
  std::uniform_int_distribution<int> percent(0, 99);
  const std::int32_t lane_sizes[] = {7, 8, 9, 15, 16, 17, 63, 64, 65, 127, 128, 129, 512};
  auto count = [&]() -> std::int32_t {
    const int kind = percent(random);
    if (kind < 55) return std::uniform_int_distribution<std::int32_t>(0, 70)(random);
    if (kind < 75) return lane_sizes[random() % std::size(lane_sizes)];
    if (kind < 83) return std::uniform_int_distribution<std::int32_t>(1000, 60000)(random);
    if (kind < 93) return 0;
    if (kind < 99) return std::uniform_int_distribution<std::int32_t>(-1000, -1)(random);
    return kMin;
  };
  auto rate = [&]() -> std::int32_t {
    const int kind = percent(random);
    if (kind < 70) return std::uniform_int_distribution<std::int32_t>(0, 1000)(random);
    if (kind < 90) return std::uniform_int_distribution<std::int32_t>(-2000, 3000)(random);
    const std::int32_t extremes[] = {kMin, -1, 999, 1000, 1001, kMax};
    return extremes[random() % std::size(extremes)];
  };
  ModelState m;
  m.Year = 1;
  for (int a = 0; a < kAgeClasses; ++a) m.Pop[a] = count();
  for (int a = 0; a < kAgeClasses - 1; ++a) m.DeathRisk[a] = rate();
  // A reset always makes class 15 die; now and then it does not, which sends survivors into
  // slot 16.
  m.DeathRisk[15] = percent(random) < 90 ? 1000 : rate();
  for (int k = 1; k < kAgeClasses; ++k) m.BirthChance[k] = rate();
  m.GeneratorSeed = random();
  return m;
}

// What a year did, beyond the state: its end flag, or the failure it raised.
std::string RunYear(ModelState& m, WindowSurface& ui, const YearDraws* draws) {
  try {
    const bool ends = draws ? YearlyStep(m, ui, *draws) : YearlyStep(m, ui);
    return ends ? "trial ends" : "goes on";
  } catch (const std::exception& e) {
    return e.what();
  }
}

void ExpectSameState(const ModelState& fast, const ModelState& slow) {
  EXPECT_EQ(fast.Pop, slow.Pop);
  EXPECT_EQ(fast.GeneratorSeed, slow.GeneratorSeed);
  EXPECT_EQ(fast.OldTotal, slow.OldTotal);
  EXPECT_EQ(fast.NewTotal, slow.NewTotal);
  EXPECT_EQ(fast.Year, slow.Year);
  EXPECT_EQ(fast.Extinctions, slow.Extinctions);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(fast.GrowthSum),
            std::bit_cast<std::uint32_t>(slow.GrowthSum));
  EXPECT_EQ(std::bit_cast<std::uint32_t>(fast.GrowthSumSq),
            std::bit_cast<std::uint32_t>(slow.GrowthSumSq));
}

// The counter and split the years of CountedYearTest draw with.
CountOptions counted_options;
void CountedMortalityAndAgeing(ModelState& m) { MortalityAndAgeing(m, counted_options); }
void CountedBirths(ModelState& m) { Births(m, counted_options); }

struct Counting {
  DrawCounter counter;
  std::uint64_t split_from;
  const char* name;
  // Draws per class below which a run is drawn one by one; 0 so that the counter counts all.
  std::uint64_t step_per_class = 0;
};

void PrintTo(const Counting& c, std::ostream* os) { *os << c.name; }

class CountedYearTest : public testing::TestWithParam<Counting> {
 protected:
  void SetUp() override {
    if (!CounterAvailable(GetParam().counter))
      GTEST_SKIP() << "the " << CounterName(GetParam().counter)
                   << " counter was NOT run: this processor (or build) lacks it";
    if (GetParam().split_from < kSplitDraws && DrawWorker::Shared() == nullptr)
      std::printf("the split runs on this thread alone: this process has one processor\n");
    std::printf("running the %s counter, split from %llu draws\n", CounterName(GetParam().counter),
                static_cast<unsigned long long>(GetParam().split_from));
    counted_options = {GetParam().counter, GetParam().split_from, GetParam().step_per_class};
  }
};

// Whole years through the counted draws and through the per-female loops, from the same random
// tables: the same populations, totals, seeds, sums and texts after every year.
TEST_P(CountedYearTest, RandomTablesGiveTheSameYearsAsThePerFemaleLoops) {
  const unsigned test_seed = DrawTestSeed();
  SCOPED_TRACE(testing::Message() << "random test seed " << test_seed);
  std::mt19937 random(test_seed);
  const YearDraws counted{CountedMortalityAndAgeing, CountedBirths};
  for (int table = 0; table < 400; ++table) {
    SCOPED_TRACE(testing::Message() << "table " << table);
    ModelState fast = RandomState(random);
    ModelState slow = fast;
    MemorySurface fast_ui;
    MemorySurface slow_ui;
    for (int year = 1; year <= 5; ++year) {
      SCOPED_TRACE(testing::Message() << "year " << year);
      const std::string fast_outcome = RunYear(fast, fast_ui, &counted);
      const std::string slow_outcome = RunYear(slow, slow_ui, &kReferenceDraws);
      ASSERT_EQ(fast_outcome, slow_outcome);
      ExpectSameState(fast, slow);
      for (Control box : {Control::NewPopBox, Control::YearGrowthBox})
        EXPECT_EQ(fast_ui.Text(box), slow_ui.Text(box)) << ControlName(box);
      EXPECT_EQ(fast_ui.Cell(0, 4), slow_ui.Cell(0, 4));
      if (HasFailure()) return;
      // As the run driver does, no year after a failure, and the work stays bounded.
      if (fast_outcome != "goes on") break;
    }
  }
}

// Never split, split at every size, split at a size the random tables' years cross, and as the
// program counts.
INSTANTIATE_TEST_SUITE_P(
    EveryCounterAndSplit, CountedYearTest,
    testing::Values(Counting{DrawCounter::Portable, ~std::uint64_t{0}, "Portable"},
                    Counting{DrawCounter::Portable, 2, "PortableSplit"},
                    Counting{DrawCounter::Avx2, ~std::uint64_t{0}, "Avx2"},
                    Counting{DrawCounter::Avx2, 2, "Avx2Split"},
                    Counting{DrawCounter::Avx512, ~std::uint64_t{0}, "Avx512"},
                    Counting{DrawCounter::Avx512, 2, "Avx512Split"},
                    Counting{DrawCounter::Avx512, 30000, "Avx512SplitFrom30000"},
                    Counting{DrawCounter::Avx512, ~std::uint64_t{0}, "Avx512StepBelow64", 64},
                    Counting{BestCounter(), kSplitDraws, "AsShipped",
                             StepPerClassOf(BestCounter())}),
    [](const testing::TestParamInfo<Counting>& info) { return std::string(info.param.name); });

// The program's own year, without options, as the window runs it.
TEST(PopulationDrawsTest, TheShippedYearGivesTheSameYearsAsThePerFemaleLoops) {
  const unsigned test_seed = DrawTestSeed();
  SCOPED_TRACE(testing::Message() << "random test seed " << test_seed);
  std::mt19937 random(test_seed);
  for (int table = 0; table < 100; ++table) {
    SCOPED_TRACE(testing::Message() << "table " << table);
    ModelState fast = RandomState(random);
    ModelState slow = fast;
    MemorySurface ui;
    for (int year = 1; year <= 3; ++year) {
      const std::string fast_outcome = RunYear(fast, ui, nullptr);
      ASSERT_EQ(fast_outcome, RunYear(slow, ui, &kReferenceDraws));
      ExpectSameState(fast, slow);
      if (HasFailure() || fast_outcome != "goes on") break;
    }
  }
}

// Years of small herds, at most 1,024 draws of deaths or of births and so counted as one short
// run by the AVX-512 counter, and just above: every counter the processor has, against the
// per-female loops, with every kind of rate.
TEST(PopulationDrawsTest, SmallHerdsGiveTheSameYearsWithEveryCounter) {
  const unsigned test_seed = DrawTestSeed();
  SCOPED_TRACE(testing::Message() << "random test seed " << test_seed);
  for (DrawCounter counter : CountersToRun()) {
    SCOPED_TRACE(CounterName(counter));
    std::mt19937 random(test_seed);
    for (int table = 0; table < 2000; ++table) {
      SCOPED_TRACE(testing::Message() << "table " << table);
      ModelState fast = RandomState(random);
      // Counts of 0 to 90 and some negative, a few classes large enough to pass 1,024 draws.
      for (std::int32_t& females : fast.Pop)
        females = random() % 20 == 0   ? -static_cast<std::int32_t>(random() % 50)
                  : random() % 40 == 0 ? static_cast<std::int32_t>(600 + random() % 500)
                                       : static_cast<std::int32_t>(random() % 91);
      fast.Pop[kAgeClasses] = 0;
      ModelState slow = fast;
      MortalityAndAgeing(fast, {counter});
      reference::MortalityAndAgeing(slow);
      ASSERT_EQ(fast.Pop, slow.Pop) << "deaths";
      ASSERT_EQ(fast.GeneratorSeed, slow.GeneratorSeed) << "deaths";
      Births(fast, {counter});
      reference::Births(slow);
      ASSERT_EQ(fast.Pop, slow.Pop) << "births";
      ASSERT_EQ(fast.GeneratorSeed, slow.GeneratorSeed) << "births";
    }
  }
}

// Years at the short run's limit: one class alone of 1,024, 1,025 or 600,000 females (or mothers),
// and classes that together just reach or pass 1,024 draws.
TEST(PopulationDrawsTest, YearsAtTheShortRunsLimitGiveTheSameYears) {
  const std::int32_t alone[] = {1023, 1024, 1025, 600000};
  for (DrawCounter counter : CountersToRun()) {
    for (int layout = 0; layout < 6; ++layout) {
      SCOPED_TRACE(testing::Message() << CounterName(counter) << ", layout " << layout);
      ModelState fast;
      fast.Year = 1;
      fast.DeathRisk = {100, 100, 100, 100, 100, 100, 100, 100,
                        100, 100, 100, 100, 100, 100, 100, 1000};
      fast.BirthChance = {0,   300, 300, 300, 300, 300, 300, 300,
                          300, 300, 300, 300, 300, 300, 300, 300};
      if (layout < 4) {
        fast.Pop[layout == 3 ? 7 : 0] = alone[layout];
      } else {
        for (int a = 0; a < kAgeClasses; ++a) fast.Pop[a] = 64;  // 1,024 deaths
        if (layout == 5) fast.Pop[3] = 65;
      }
      fast.GeneratorSeed = 31337u;
      for (int year = 1; year <= 3; ++year) {
        ModelState slow = fast;
        MortalityAndAgeing(fast, {counter});
        Births(fast, {counter});
        reference::MortalityAndAgeing(slow);
        reference::Births(slow);
        ASSERT_EQ(fast.Pop, slow.Pop) << "year " << year;
        ASSERT_EQ(fast.GeneratorSeed, slow.GeneratorSeed) << "year " << year;
      }
    }
  }
}

TEST(PopulationDrawsTest, AClassLargeEnoughToSplitGivesTheSameYear) {
  ModelState fast;
  fast.Year = 1;
  fast.Pop[6] = (1 << 22) + 5;  // more than 1,000,000 survive
  fast.Pop[7] = 100;
  fast.DeathRisk = {0, 0, 0, 0, 0, 0, 137, 500, 0, 0, 0, 0, 0, 0, 0, 1000};
  fast.BirthChance[7] = 301;
  fast.BirthChance[8] = 999;
  fast.GeneratorSeed = 4000000000u;
  ModelState slow = fast;
  MemorySurface ui;
  EXPECT_EQ(RunYear(fast, ui, nullptr), "trial ends");
  EXPECT_EQ(RunYear(slow, ui, &kReferenceDraws), "trial ends");
  ExpectSameState(fast, slow);
}

TEST(PopulationDrawsTest, EachLoopLeavesTheSameStateAsItsReference) {
  const unsigned test_seed = DrawTestSeed();
  SCOPED_TRACE(testing::Message() << "random test seed " << test_seed);
  std::mt19937 random(test_seed);
  for (int table = 0; table < 200; ++table) {
    SCOPED_TRACE(testing::Message() << "table " << table);
    ModelState fast = RandomState(random);
    ModelState slow = fast;
    MortalityAndAgeing(fast);
    reference::MortalityAndAgeing(slow);
    ExpectSameState(fast, slow);
    // Births only where the calves fit, as the yearly step makes sure.
    std::int64_t mothers = 0;
    for (int k = 1; k < kAgeClasses; ++k) mothers += fast.Pop[k] > 0 ? fast.Pop[k] : 0;
    if (mothers > kMax) continue;
    Births(fast);
    reference::Births(slow);
    ExpectSameState(fast, slow);
    if (HasFailure()) return;
  }
}

// Births count neighbouring slots of one chance as one run of draws; the calves and the seed
// are those of counting each slot on its own (CountBirths, tested against the per-female
// loop): across empty slots, next to certain outcomes, and for slots whose draws together do
// not fit one 32-bit count.
TEST(PopulationDrawsTest, SlotsSharingAChanceGiveTheCalvesOfEachSlotCountedAlone) {
  struct Slots {
    const char* name;
    std::array<std::int32_t, kAgeClasses> mothers;  // slots 0..15; slot 0 is not drawn
    std::array<std::int32_t, kAgeClasses> chance;
  };
  const Slots cases[] = {
      {"one chance everywhere",
       {0, 900, 901, 902, 903, 904, 905, 906, 907, 908, 909, 910, 911, 912, 913, 914},
       {0, 250, 250, 250, 250, 250, 250, 250, 250, 250, 250, 250, 250, 250, 250, 250}},
      {"empty, negative and certain slots between",
       {0, 5000, 0, 7000, -3, 6000, 6000, 6000, 6000, 9000, 100, 100, 0, 2000, 2000, 2000},
       {0, 300, 300, 300, 300, 300, 1000, 300, 0, -5, 300, 301, 301, 1000, 1000, 2000}},
      {"runs longer than 2^32 - 1 draws",
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, kMax, kMax},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}},
  };
  for (const Slots& c : cases) {
    SCOPED_TRACE(c.name);
    ModelState m;
    std::copy(c.mothers.begin(), c.mothers.end(), m.Pop.begin());
    std::copy(c.chance.begin(), c.chance.end(), m.BirthChance.begin());
    m.GeneratorSeed = 987654321u;
    std::uint32_t seed = m.GeneratorSeed;
    std::int64_t calves = 0;
    for (int k = kAgeClasses - 1; k >= 1; --k)
      calves += CountBirths(seed, m.Pop[k], m.BirthChance[k]);
    Births(m);
    EXPECT_EQ(m.Pop[0], calves);
    EXPECT_EQ(m.GeneratorSeed, seed);
  }
}

// A table large enough for next year's deaths to be counted ahead, year after year: every
// class some thousands of females, rates that keep the total within bounds for a few years,
// and now and then one outside 0..1000.
ModelState LargeState(std::mt19937& random) {
  ModelState m;
  m.Year = 1;
  for (int a = 0; a < kAgeClasses; ++a)
    m.Pop[a] = std::uniform_int_distribution<std::int32_t>(1500, 9000)(random);
  auto rate = [&](std::int32_t low, std::int32_t high) {
    return random() % 10 == 0 ? std::uniform_int_distribution<std::int32_t>(-50, 1050)(random)
                              : std::uniform_int_distribution<std::int32_t>(low, high)(random);
  };
  for (int a = 0; a < kAgeClasses - 1; ++a) m.DeathRisk[a] = rate(0, 300);
  m.DeathRisk[15] = random() % 4 == 0 ? rate(0, 1000) : 1000;
  for (int k = 1; k < kAgeClasses; ++k) m.BirthChance[k] = rate(100, 500);
  m.GeneratorSeed = random();
  return m;
}

bool WorkerTaken() {
  struct NoTask {
    static void Run(void*) {}
  };
  DrawWorker* worker = DrawWorker::Shared();
  if (!worker->TryStart(NoTask::Run, nullptr)) return true;
  worker->Finish();
  return false;
}

// Years whose deaths were counted a year ahead, while the births were drawn, give the years of
// the per-female loops, and the worker holds next year's deaths after each year's.
TEST(DeathsAheadTest, YearsCountedAheadGiveTheSameYearsAsThePerFemaleLoops) {
  if (DrawWorker::Shared() == nullptr) {
    std::printf("counting ahead was NOT tested: this process has one processor\n");
    GTEST_SKIP() << "no worker on one processor";
  }
  const unsigned test_seed = DrawTestSeed();
  SCOPED_TRACE(testing::Message() << "random test seed " << test_seed);
  std::mt19937 random(test_seed);
  int counted_ahead = 0;
  std::int64_t joined = 0;
  for (int table = 0; table < 20; ++table) {
    SCOPED_TRACE(testing::Message() << "table " << table);
    ModelState fast = LargeState(random);
    ModelState slow = fast;
    DeathsAhead ahead;
    for (int year = 1; year <= 6; ++year) {
      SCOPED_TRACE(testing::Message() << "year " << year);
      ahead.MortalityAndAgeing(fast);
      if (WorkerTaken()) ++counted_ahead;
      ahead.Births(fast);
      reference::MortalityAndAgeing(slow);
      reference::Births(slow);
      ASSERT_EQ(fast.Pop, slow.Pop);
      ASSERT_EQ(fast.GeneratorSeed, slow.GeneratorSeed);
    }
    joined += ahead.YearsCountedAhead();
  }
  std::printf("%d of 120 years counted their successor's deaths ahead, %lld of 100 used them\n",
              counted_ahead, static_cast<long long>(joined));
  EXPECT_GT(counted_ahead, 60) << "of 120 years";
  EXPECT_GT(joined, 50) << "of 100 years";
}

// A count ahead serves only the draws it was made for: births or a year that start from other
// classes or another seed (a new trial, a stop) draw their own, and the last year of a trial
// counts nothing ahead.
TEST(DeathsAheadTest, DrawsThatStartOtherwiseAreDrawnAfresh) {
  if (DrawWorker::Shared() == nullptr) {
    std::printf("counting ahead was NOT tested: this process has one processor\n");
    GTEST_SKIP() << "no worker on one processor";
  }
  std::mt19937 random(2024);
  for (const char* change : {"mothers", "births seed", "chance", "class", "seed", "rate", "none"}) {
    SCOPED_TRACE(change);
    const std::string what = change;
    ModelState fast = LargeState(random);
    DeathsAhead ahead;
    ahead.MortalityAndAgeing(fast);
    ASSERT_TRUE(WorkerTaken());
    if (what == "mothers") fast.Pop[7] += 1;
    if (what == "births seed") fast.GeneratorSeed ^= 1u;
    if (what == "chance") fast.BirthChance[15] += 1;
    ModelState slow = fast;
    ahead.Births(fast);
    reference::Births(slow);
    EXPECT_EQ(fast.Pop, slow.Pop);
    EXPECT_EQ(fast.GeneratorSeed, slow.GeneratorSeed);
    if (what == "class") fast.Pop[7] += 1;
    if (what == "seed") fast.GeneratorSeed ^= 1u;
    if (what == "rate") fast.DeathRisk[0] += 1;
    slow = fast;
    ahead.SetMoreYears(false);
    ahead.MortalityAndAgeing(fast);
    EXPECT_FALSE(WorkerTaken()) << "nothing counted ahead of a last year";
    EXPECT_EQ(ahead.YearsCountedAhead(), what == "none" ? 1 : 0);
    reference::MortalityAndAgeing(slow);
    EXPECT_EQ(fast.Pop, slow.Pop);
    EXPECT_EQ(fast.GeneratorSeed, slow.GeneratorSeed);
  }
}

}  // namespace
}  // namespace lumaq
